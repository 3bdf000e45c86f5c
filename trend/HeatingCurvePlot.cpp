/*
 * Plots demanded water temperature against outdoor temperature: the controller's curve as a
 * straight line, the same line moved by the newest attenuation, and the readings of the last hour.
 * The setters only store values and ask for a repaint; paintEvent reads the history anew each
 * time. It first fits the axis ranges to what will be drawn and stores them in xLow_, xHigh_,
 * yLow_ and yHigh_. ToPixel depends on those four, so nothing may be placed through it before they
 * are set.
 */
#include "HeatingCurvePlot.h"

#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "AxisSteps.h"
#include "NumberFormat.h"
#include "TrendHistory.h"

namespace {
constexpr int kMargin = 8;
const QColor kCurveColor(0x55, 0x55, 0x55);
const QColor kMovedColor(0x2C, 0xA0, 0x2C);  // the demanded temperature's colour in the trend
const QColor kPointColor(0xD6, 0x27, 0x28);
}  // namespace

HeatingCurvePlot::HeatingCurvePlot(const TrendHistory& history, QWidget* parent)
    : QWidget(parent), history_(history), unknown_(tr("Topná křivka zatím nebyla přečtena z regulátoru.")) {
    // Has Qt fill the widget with the Window colour, made white below; black text then stays
    // readable whatever the desktop's palette.
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    setPalette(white);
}

void HeatingCurvePlot::SetCurve(float waterAt0, float waterAt20) {
    // One value that is NaN or infinite makes the whole curve unknown. The values are stored
    // regardless, so known_ must be checked before CurveAt is used.
    known_ = std::isfinite(waterAt0) && std::isfinite(waterAt20);
    at0_ = waterAt0;
    at20_ = waterAt20;
    if (!known_) unknown_ = tr("Regulátor vrátil topnou křivku, která není číslem.");
    update();
}

void HeatingCurvePlot::SetUnknown(const QString& why) {
    known_ = false;
    unknown_ = why;
    update();
}

double HeatingCurvePlot::CurveAt(double outdoor, double shift) const {
    // A line through the two given points, extended beyond them: with 40 at 0 and 20 at 20, an
    // outdoor -20 gives 60 and 10 gives 30; a shift of -5 lowers the latter to 25.
    return at0_ + (at20_ - at0_) * outdoor / 20.0 + shift;
}

std::optional<double> HeatingCurvePlot::Attenuation() const {
    // The empty check comes first, since the index of the newest record would otherwise be -1.
    if (history_.Empty() || history_.IsGap(history_.Size() - 1)) return std::nullopt;
    const float a = history_.ValueAt(TrendHistory::Attenuation, history_.Size() - 1);
    if (std::isnan(a)) return std::nullopt;
    return a;
}

std::optional<QPointF> HeatingCurvePlot::OperatingPoint() const {
    if (history_.Empty()) return std::nullopt;
    const int last = history_.Size() - 1;
    const float outdoor = history_.ValueAt(TrendHistory::Outdoor, last);
    const float demanded = history_.ValueAt(TrendHistory::Demanded, last);
    // A point needs both coordinates from the same record; an older value is not borrowed for a
    // missing one.
    if (std::isnan(outdoor) || std::isnan(demanded)) return std::nullopt;
    return QPointF(outdoor, demanded);
}

QList<HeatingCurvePlot::Reading> HeatingCurvePlot::HourReadings() const {
    QList<Reading> readings;
    if (history_.Empty()) return readings;
    // Ages count from the newest record, not from the present time, so the readings do not fade
    // while no new records come.
    const qint64 newest = history_.LastTime();
    for (int i = history_.LowerBound(newest - kHourMs); i < history_.Size(); ++i) {
        const float outdoor = history_.ValueAt(TrendHistory::Outdoor, i);
        const float demanded = history_.ValueAt(TrendHistory::Demanded, i);
        if (std::isnan(outdoor) || std::isnan(demanded)) continue;
        readings.append({QPointF(outdoor, demanded), newest - history_.TimeAt(i)});
    }
    return readings;
}

QRect HeatingCurvePlot::PlotArea() const {
    const QFontMetrics fm(font());
    // Room from the left edge: the turned axis title, a gap, the widest expected label and another
    // gap. The top keeps three legend rows, the bottom the tick labels and the axis title.
    const int left = kMargin + fm.height() + 4 + fm.horizontalAdvance(QStringLiteral("-000,0")) + 6;
    const int top = kMargin + 3 * fm.height() + 8;
    const int bottom = height() - (2 * fm.height() + kMargin + 6);
    const int right = width() - 2 * kMargin;
    // However small the widget, the area keeps a positive size, which the scaling and the tick
    // steps rely on.
    return QRect(QPoint(left, top), QPoint(std::max(left + 10, right), std::max(top + 10, bottom)));
}

QPointF HeatingCurvePlot::ToPixel(const QPointF& value) const {
    // Pixels grow downwards, so y is taken from the lower edge, which is bottom() + 1 for a QRect.
    // On an axis of 0 to 100 over 200 pixels, 25 lies 50 above that edge.
    const QRect area = PlotArea();
    return QPointF(area.left() + (value.x() - xLow_) * area.width() / (xHigh_ - xLow_),
                   area.bottom() + 1 - (value.y() - yLow_) * area.height() / (yHigh_ - yLow_));
}

void HeatingCurvePlot::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QFontMetrics fm(font());
    const QLocale locale;
    const QRect area = PlotArea();
    const std::optional<double> shift = Attenuation();
    const std::optional<QPointF> current = OperatingPoint();
    const QList<Reading> hour = HourReadings();

    // The axes hold the curves over -20 to +20 °C and every reading shown.
    double xLow = kOutdoorLow, xHigh = kOutdoorHigh;
    double yLow = 0, yHigh = 0;
    bool any = false;
    const auto include = [&](double x, double y) {
        xLow = std::min(xLow, x);
        xHigh = std::max(xHigh, x);
        // The first value replaces the starting zeros instead of being compared with them: 45 and
        // 60 give a range of 45 to 60, not 0 to 60.
        yLow = any ? std::min(yLow, y) : y;
        yHigh = any ? std::max(yHigh, y) : y;
        any = true;
    };
    if (known_) {
        // The curve is straight, so its two ends already hold its extremes.
        for (double x : {kOutdoorLow, kOutdoorHigh}) {
            include(x, CurveAt(x));
            if (shift) include(x, CurveAt(x, *shift));
        }
    }
    for (const Reading& r : hour) include(r.point.x(), r.point.y());
    if (!any) {
        yLow = 0;
        yHigh = 100;
    }
    // About one tick per 60 pixels: a range of 40 over 600 pixels asks for 4 and gets 5. The ends
    // then move outwards to whole steps, so a low of -21.3 becomes -25.
    const double xStep = NiceStep((xHigh - xLow) / std::max(1.0, area.width() / 60.0));
    xLow_ = std::floor(xLow / xStep) * xStep;
    xHigh_ = std::ceil(xHigh / xStep) * xStep;
    // At least one degree each side: a single reading has yLow equal to yHigh, and without the
    // padding ToPixel could divide by zero.
    const double yPad = std::max(1.0, (yHigh - yLow) * 0.05);
    const double yStep = NiceStep((yHigh - yLow + 2 * yPad) / std::max(1.0, area.height() / 40.0));
    yLow_ = std::floor((yLow - yPad) / yStep) * yStep;
    yHigh_ = std::ceil((yHigh + yPad) / yStep) * yStep;

    // Grid and labels.
    const QColor grid(0xE4, 0xE4, 0xE4);
    const QColor text = palette().color(QPalette::WindowText);
    // Repeated adding gathers rounding errors; the extra half step keeps the last grid line from
    // being lost to them.
    for (double x = xLow_; x <= xHigh_ + xStep / 2; x += xStep) {
        const int px = int(std::lround(ToPixel({x, yLow_}).x()));
        painter.setPen(grid);
        painter.drawLine(px, area.top(), px, area.bottom());
        painter.setPen(text);
        // For the same reason a tick meant as zero may come out as a tiny negative number, which
        // would be labelled "-0"; anything within half a step of zero is written as 0.
        painter.drawText(QRect(px - 40, area.bottom() + 4, 80, fm.height()), Qt::AlignHCenter | Qt::AlignTop,
                         locale.toString(std::abs(x) < xStep / 2 ? 0.0 : x, 'f', xStep < 1 ? 1 : 0));
    }
    const int yDecimals = yStep < 1 ? 1 : 0;
    for (double y = yLow_; y <= yHigh_ + yStep / 2; y += yStep) {
        const int py = int(std::lround(ToPixel({xLow_, y}).y()));
        painter.setPen(grid);
        painter.drawLine(area.left(), py, area.right(), py);
        painter.setPen(text);
        painter.drawText(QRect(0, py - fm.height() / 2, area.left() - 6, fm.height()),
                         Qt::AlignRight | Qt::AlignVCenter,
                         locale.toString(std::abs(y) < yStep / 2 ? 0.0 : y, 'f', yDecimals));
    }
    painter.setPen(QPen(Qt::black, 1));
    painter.drawRect(area.adjusted(0, 0, -1, -1));
    painter.drawText(QRect(area.left(), height() - kMargin - fm.height(), area.width(), fm.height()),
                     Qt::AlignHCenter, tr("venkovní teplota [°C]"));
    painter.save();
    // After the turn, x runs up the screen from the middle of the plot, so a rectangle from minus
    // half to plus half the height centres the title.
    painter.translate(kMargin, area.top() + area.height() / 2.0);
    painter.rotate(-90);
    painter.drawText(QRect(-area.height() / 2, 0, area.height(), fm.height()), Qt::AlignHCenter,
                     tr("žádaná teplota vody [°C]"));
    painter.restore();

    // The legend, above the plot.
    const auto legendLine = [&](int row, const QPen& pen, const QString& label, bool dot) {
        const int y = kMargin + row * fm.height() + fm.height() / 2;
        painter.setPen(pen);
        if (dot) {
            painter.setBrush(pen.color());
            painter.drawEllipse(QPointF(area.left() + 12, y), 4, 4);
            painter.setBrush(Qt::NoBrush);
        } else {
            painter.drawLine(area.left(), y, area.left() + 24, y);
        }
        painter.setPen(text);
        painter.drawText(QRect(area.left() + 32, y - fm.height() / 2, area.width() - 32, fm.height()),
                         Qt::AlignLeft | Qt::AlignVCenter, label);
    };
    QPen curvePen(kCurveColor, 2, Qt::DashLine);
    QPen movedPen(kMovedColor, 2.5);
    if (known_) {
        legendLine(0, curvePen,
                   tr("topná křivka regulátoru: %1 °C při 0 °C, %2 °C při 20 °C venku")
                       .arg(FormatFixed(at0_, 1, locale), FormatFixed(at20_, 1, locale)),
                   false);
        if (shift)
            legendLine(1, movedPen, tr("křivka posunutá o útlum %1 °C").arg(FormatFixed(*shift, 1, locale)),
                       false);
    }
    // Legend rows are fixed: this one stays third even when the curve's rows above are blank.
    legendLine(2, QPen(kPointColor, 1), tr("provozní bod, za ním hodnoty poslední hodiny"), true);

    painter.setClipRect(area);
    // Switched on only now, so that the grid and frame keep sharp one-pixel lines.
    painter.setRenderHint(QPainter::Antialiasing, true);
    if (known_) {
        // The dashed one over the solid: with no attenuation both show, one on the other.
        if (shift) {
            painter.setPen(movedPen);
            painter.drawLine(ToPixel({kOutdoorLow, CurveAt(kOutdoorLow, *shift)}),
                             ToPixel({kOutdoorHigh, CurveAt(kOutdoorHigh, *shift)}));
        }
        painter.setPen(curvePen);
        painter.drawLine(ToPixel({kOutdoorLow, CurveAt(kOutdoorLow)}),
                         ToPixel({kOutdoorHigh, CurveAt(kOutdoorHigh)}));
    }
    painter.setPen(Qt::NoPen);
    for (const Reading& r : hour) {
        QColor faded = kPointColor;
        // Opacity falls with age: 0.6 for the newest, 0.3 at half of kHourMs, and never below
        // 0.04, so the oldest dots stay faintly visible.
        faded.setAlphaF(std::clamp(0.6 * (1.0 - double(r.ageMs) / kHourMs), 0.04, 0.6));
        painter.setBrush(faded);
        painter.drawEllipse(ToPixel(r.point), 2.5, 2.5);
    }
    // Drawn last, to lie over the faded dots, its own among them.
    if (current) {
        painter.setBrush(kPointColor);
        painter.setPen(QPen(Qt::black, 1.5));
        painter.drawEllipse(ToPixel(*current), 6, 6);
    }
    painter.setClipping(false);
    // The readings do not need the curve, so this message may share the plot with them.
    if (!known_) {
        painter.setPen(Qt::darkGray);
        painter.drawText(area.adjusted(20, 20, -20, -20), Qt::AlignCenter | Qt::TextWordWrap, unknown_);
    }
}
