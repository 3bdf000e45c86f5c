/*
 * Draws the readings of a TrendHistory as coloured lines on a time axis and lets the mouse and
 * keys change the span shown. The span is held in from_ and to_; zooming and panning go through
 * ApplyRange(), which limits it, while FollowNewest() only slides it to the latest reading.
 * Layout() works out the plot area whenever the size, font or legend changes, and XAt(), TimeAtX()
 * and the painting all rely on that one rectangle. paintEvent() first reduces each stretch of
 * readings to pixel columns, then sets the value range low_ to high_ that the value axis and the
 * lines share, and paints the lines last, clipped to the area.
 */
#include "TrendPlot.h"

#include <QDateTime>
#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QRubberBand>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "AxisSteps.h"
#include "NumberFormat.h"

namespace {
constexpr int kMargin = 8;
constexpr int kLegendLine = 18;  // the legend's sample of a line

// Steps of the time axis that fall on whole seconds, minutes and hours of the clock.
constexpr qint64 kTimeSteps[] = {1000,    2000,    5000,     10000,    15000,    30000,
                                 60000,   120000,  300000,   600000,   900000,   1800000,
                                 3600000, 7200000, 10800000, 21600000, 43200000, 86400000};

// Enough decimals to tell neighbouring ticks apart: a step of 0.5 gives one, 0.02 gives two, never
// more than three. The 1e-9 keeps a step of 0.1 at one decimal when its logarithm comes out a hair
// above 1.
int Decimals(double step) { return step >= 1 ? 0 : std::min(3, int(std::ceil(-std::log10(step) - 1e-9))); }
}  // namespace

// The lines, the legend and the check boxes of TrendWindow all take their colour here, so they
// agree. Any number without a case of its own gets the orange.
QColor TrendPlot::SeriesColor(int series) {
    switch (series) {
        case TrendHistory::Water:
            return QColor(0xD6, 0x27, 0x28);
        case TrendHistory::Outdoor:
            return QColor(0x1F, 0x77, 0xB4);
        case TrendHistory::Demanded:
            return QColor(0x2C, 0xA0, 0x2C);
        case TrendHistory::Attenuation:
            return QColor(0x94, 0x67, 0xBD);
        default:
            return QColor(0xFF, 0x7F, 0x0E);
    }
}

TrendPlot::TrendPlot(const TrendHistory& history, QWidget* parent) : QWidget(parent), history_(history) {
    // shown_ has no initial value in the class, and Layout() below reads it through
    // LegendHeight(), so it must be filled first.
    shown_.fill(true);
    // Takes the focus by Tab as well as by click; without it keyPressEvent() would not be reached.
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(true);
    // Black on white whatever the desktop's theme, on screen as in a saved picture. The axis
    // labels and the legend's text take their colour from this palette.
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    setPalette(white);
    band_ = new QRubberBand(QRubberBand::Rectangle, this);
    Layout();
    FollowNewest();
}

void TrendPlot::HistoryChanged() {
    // A plot the user has moved keeps its span, but is repainted all the same, since the new
    // reading may lie within it. The span slides here without rangeChanged().
    if (following_) FollowNewest();
    update();
}

void TrendPlot::FollowNewest() {
    // The span is taken before either end moves, so its length survives. With no reading yet it
    // ends at the present moment.
    const qint64 span = to_ - from_;
    const qint64 newest = history_.Empty() ? QDateTime::currentMSecsSinceEpoch() : history_.LastTime();
    from_ = newest - span;
    to_ = newest;
}

void TrendPlot::SetRange(qint64 from, qint64 to) {
    // Following is switched off before the span changes; otherwise the next HistoryChanged() would
    // drag the plot back to the newest reading.
    SetFollowing(false);
    ApplyRange(from, to);
}

void TrendPlot::ApplyRange(qint64 from, qint64 to) {
    // The ends may come in either order. A span outside the limits is widened or cut around its
    // middle: 0 to 4000 ms has its middle at 2000 and becomes -3000 to 7000, the 10 s of
    // kMinSpanMs. The span is therefore never zero, and the divisions by to_ - from_ depend on
    // that.
    if (to < from) std::swap(from, to);
    qint64 span = std::clamp(to - from, kMinSpanMs, kMaxSpanMs);
    const qint64 middle = from + (to - from) / 2;
    from_ = middle - span / 2;
    to_ = from_ + span;
    emit rangeChanged();
    update();
}

void TrendPlot::Follow() {
    // followingChanged() goes out before the span moves, rangeChanged() after it, so a receiver of
    // the latter reads the new From() and To().
    SetFollowing(true);
    FollowNewest();
    emit rangeChanged();
    update();
}

void TrendPlot::SetFollowing(bool following) {
    // Each move of a pan and each turn of the wheel comes through here; the signal goes out only
    // when the state really changes.
    if (following_ == following) return;
    following_ = following;
    emit followingChanged(following_);
}

void TrendPlot::SetSeriesShown(int series, bool shown) {
    // The index is not checked: series must be from 0 to SeriesCount - 1.
    shown_[series] = shown;
    Layout();  // the legend may take a row less or more
    update();
}

void TrendPlot::SetLegendShown(bool shown) {
    legend_ = shown;
    Layout();
    update();
}

// The height to keep free above the plot, found by setting out the entries exactly as
// PaintLegend() does. The two must wrap by the same rule and widths, or the legend would run into
// the plot or leave an empty row.
int TrendPlot::LegendHeight(int width) const {
    if (!legend_) return 0;
    const QFontMetrics fm(font());
    int x = kMargin;
    int rows = 1;
    for (int s = 0; s < TrendHistory::SeriesCount; ++s) {
        if (!shown_[s]) continue;
        const int item = kLegendLine + 6 + fm.horizontalAdvance(TrendHistory::ShownTitle(s)) + 16;
        // An entry wraps only when something already stands in its row, so one wider than the
        // whole widget still takes a single row and leaves no blank one before it.
        if (x > kMargin && x + item > width - kMargin) {
            ++rows;
            x = kMargin;
        }
        x += item;
    }
    return rows * fm.height() + kMargin;
}

void TrendPlot::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Layout();
}

void TrendPlot::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Text heights and widths enter the plot area, so a new font needs it measured again.
    if (event->type() == QEvent::FontChange) Layout();
}

void TrendPlot::Layout() {
    const QFontMetrics fm(font());
    // The left margin is set by a sample of the widest label expected, not by the labels drawn, so
    // the plot does not shift sideways when the value range changes.
    const int left = kMargin + fm.horizontalAdvance(QStringLiteral("-000,00")) + 6;
    const int top = kMargin + LegendHeight(width()) + fm.height();
    // Two lines of text below the area: the time and, under it, the date.
    const int bottom = height() - (2 * fm.height() + kMargin + 4);
    const int right = width() - 2 * kMargin;
    // A widget too small for its margins still gets an area 11 pixels wide and high, as both
    // corners belong to a QRect. Its width and height can thus be divided by.
    area_ = QRect(QPoint(left, top), QPoint(std::max(left + 10, right), std::max(top + 10, bottom)));
}

int TrendPlot::XAt(qint64 ms) const {
    const QRect area = PlotArea();
    // from_ falls on the left edge and to_ one pixel past area.right(), because the span is spread
    // over the full width. TimeAtX() is the inverse, up to rounding. Times outside the span give
    // an x outside the area.
    return area.left() +
           int(std::lround(double(ms - from_) * area.width() / double(std::max<qint64>(1, to_ - from_))));
}

qint64 TrendPlot::TimeAtX(double x) const {
    const QRect area = PlotArea();
    return from_ + qint64(std::llround((x - area.left()) * double(to_ - from_) / area.width()));
}

void TrendPlot::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect area = PlotArea();
    const int columns = area.width();

    // Each stretch of readings in the span on its own: after the clock was set back, the hour
    // read again lies over the one read before, each line whole.
    struct Drawn {
        TrendHistory::Stretch stretch;
        std::array<std::vector<TrendHistory::Column>, TrendHistory::SeriesCount> columnsOf;
    };
    std::vector<Drawn> drawn;
    bool any = false;
    double low = 0;
    double high = 0;
    for (int k = 0; k < history_.StretchCount(); ++k) {
        const TrendHistory::Stretch stretch = history_.StretchAt(k);
        // LowerBound() at to_ + 1 lets a reading exactly at to_ count as inside. Equal bounds mean
        // the stretch has no reading in the span.
        if (history_.LowerBound(from_, stretch) == history_.LowerBound(to_ + 1, stretch)) continue;
        Drawn& d = drawn.emplace_back(Drawn{stretch, {}});
        for (int s = 0; s < TrendHistory::SeriesCount; ++s) {
            // A hidden series keeps an empty vector here and takes no part in the value range. The
            // drawing loop below skips it by the same test, so that vector is never indexed.
            if (!shown_[s]) continue;
            d.columnsOf[s] = history_.Columns(s, stretch, from_, to_, columns);
            for (const TrendHistory::Column& c : d.columnsOf[s]) {
                if (!c.any) continue;
                // The first column found sets both limits; starting from the zeros would stretch
                // the axis down or up to 0 for readings that are nowhere near it.
                low = any ? std::min(low, double(c.min)) : c.min;
                high = any ? std::max(high, double(c.max)) : c.max;
                any = true;
            }
        }
    }
    if (!any) {
        low = -1;
        high = 1;
    }
    // At least half a degree is kept free above and below, so a level line still gets a range with
    // some height and the scale never divides by zero.
    const double pad = std::max(0.5, (high - low) * 0.05);
    // Asks for about one step per 40 pixels of height. Readings from 20 to 60 on 400 pixels: the
    // pad is 2 and NiceStep() is given 44 / 10 = 4.4. If it answers 5, low_ becomes 15 and high_
    // 65, both whole steps, so the grid begins and ends on the frame.
    const double step = NiceStep((high - low + 2 * pad) / std::max(1.0, area.height() / 40.0));
    low_ = std::floor((low - pad) / step) * step;
    high_ = std::ceil((high + pad) / step) * step;

    // low_ and high_ must be set by now, as PaintValueAxis() reads them. The legend and the labels
    // lie outside the area, so they are painted before the clipping is set.
    PaintLegend(painter, width());
    PaintValueAxis(painter, area, step);
    PaintTimeAxis(painter, area);
    painter.setPen(QPen(Qt::black, 1));
    // One pixel less each way, because drawRect() with a one-pixel pen covers a column and a row
    // beyond the rectangle's size.
    painter.drawRect(area.adjusted(0, 0, -1, -1));

    if (history_.Empty() || !any) {
        painter.setPen(Qt::darkGray);
        const QString text = history_.Empty()
                                 ? tr("Zatím žádné hodnoty: průběh se plní při zapnutém „aut. čtení“.")
                                 : tr("V zobrazeném úseku nejsou žádné hodnoty.");
        painter.drawText(area, Qt::AlignCenter | Qt::TextWordWrap, text);
        return;
    }

    // The lines may run to readings outside the span; the clip cuts them at the frame.
    painter.setClipRect(area);
    const double yScale = area.height() / (high_ - low_);
    // On pixel centres: a level line is one crisp row, not two faint ones.
    const auto y = [&](float v) { return std::floor(area.bottom() + 1 - (double(v) - low_) * yScale) + 0.5; };
    // One polyline for each unbroken run: through a column's first reading, its extremes and its
    // last. A one-pixel line, drawn twice a pixel apart, without antialiasing: any wider or
    // smoother and Qt's stroker costs more than all the rest.
    QPolygonF run;
    QList<QPointF> dots;
    // On paper (a printer's engine) a pixel is a hair: there the lines are drawn to scale.
    const bool screen = painter.paintEngine() && painter.paintEngine()->type() == QPaintEngine::Raster;
    painter.setRenderHint(QPainter::Antialiasing, !screen);
    for (int s = 0; s < TrendHistory::SeriesCount; ++s) {
        if (!shown_[s]) continue;
        QPen pen(SeriesColor(s), screen ? 1 : 1.5, Qt::SolidLine, Qt::FlatCap, Qt::BevelJoin);
        // A cosmetic pen keeps its one pixel under any scaling; on paper the width has to grow
        // with the painter's scale instead.
        pen.setCosmetic(screen);
        painter.setPen(pen);
        dots.clear();
        // Draws the run collected so far and empties it, so the next point starts a new line. It
        // does nothing for an empty run, which lets it be called at every break.
        const auto endRun = [&] {
            if (run.size() == 1)
                dots.append(run.first());  // a reading alone shows as a dot
            else if (run.size() > 1) {
                painter.drawPolyline(run);
                if (screen) painter.drawPolyline(run.translated(0, 1));
            }
            run.clear();
        };
        for (const Drawn& d : drawn) {
            const std::vector<TrendHistory::Column>& cols = d.columnsOf[s];
            const TrendHistory::Stretch& stretch = d.stretch;
            // The line goes on past the edges to the readings just outside, unless a gap is there.
            const auto joined = [&](int outside, int inside) {
                return outside >= stretch.begin && outside < stretch.end && inside >= stretch.begin &&
                       inside < stretch.end && !std::isnan(history_.ValueAt(s, outside)) &&
                       !std::isnan(history_.ValueAt(s, inside)) && history_.TimeAt(inside) >= from_ &&
                       history_.TimeAt(inside) <= to_;
            };
            const auto outsidePoint = [&](int row) {
                return QPointF(
                    area.left() + double(history_.TimeAt(row) - from_) * area.width() / (to_ - from_),
                    y(history_.ValueAt(s, row)));
            };
            // The rows within the span are firstInside up to, but without, afterInside; the one
            // before and the one after are the candidates for the line past the edges.
            const int firstInside = history_.LowerBound(from_, stretch);
            const int afterInside = history_.LowerBound(to_ + 1, stretch);
            bool first = true;
            for (int c = 0; c < columns; ++c) {
                const TrendHistory::Column& col = cols[c];
                if (!col.any) continue;
                // Only the first column that holds a reading can be joined to the row left of the
                // span; for it this takes precedence over brokenBefore.
                if (first && joined(firstInside - 1, firstInside))
                    run.append(outsidePoint(firstInside - 1));
                else if (col.brokenBefore)
                    endRun();
                first = false;
                const double x = area.left() + c + 0.5;
                run.append(QPointF(x, y(col.first)));
                // All four points share one x, so the extremes form a vertical stroke whatever
                // their order in time, and ending at the last reading lets the line leave at the
                // right height. Readings 20, 23, 19, 21 in one column give the points 20, 19, 23,
                // 21. A column of equal values needs only one point.
                if (col.max > col.min) {
                    run.append(QPointF(x, y(col.min)));
                    run.append(QPointF(x, y(col.max)));
                    run.append(QPointF(x, y(col.last)));
                }
            }
            // Must come before endRun(), which would draw the run without its last piece. Ending
            // the run with each stretch also keeps two stretches from being linked.
            if (!run.isEmpty() && joined(afterInside, afterInside - 1)) run.append(outsidePoint(afterInside));
            endRun();
        }
        if (!dots.isEmpty()) {
            // Single readings are drawn after the lines of their series, as squares of 4, in one
            // call.
            painter.setPen(QPen(SeriesColor(s), 4, Qt::SolidLine, Qt::SquareCap));
            painter.drawPoints(dots);
        }
    }
}

void TrendPlot::PaintLegend(QPainter& painter, int width) const {
    if (!legend_) return;
    const QFontMetrics fm(font());
    int x = kMargin;
    int row = 0;
    for (int s = 0; s < TrendHistory::SeriesCount; ++s) {
        if (!shown_[s]) continue;
        const QString title = TrendHistory::ShownTitle(s);
        const int item = kLegendLine + 6 + fm.horizontalAdvance(title) + 16;
        // The same test as in LegendHeight(): an entry that does not fit starts a new row, except
        // at the row's start.
        if (x > kMargin && x + item > width - kMargin) {
            ++row;
            x = kMargin;
        }
        const int top = kMargin + row * fm.height();
        const int middle = top + fm.height() / 2;
        painter.setPen(QPen(SeriesColor(s), 2.5));
        painter.drawLine(x, middle, x + kLegendLine, middle);
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(QRect(x + kLegendLine + 6, top, item, fm.height()), Qt::AlignLeft | Qt::AlignVCenter,
                         title);
        x += item;
    }
}

void TrendPlot::PaintValueAxis(QPainter& painter, const QRect& area, double step) const {
    const QFontMetrics fm(font());
    const QLocale locale;
    const int decimals = Decimals(step);
    const double yScale = area.height() / (high_ - low_);
    // Half a step of tolerance keeps the topmost line even if the repeated additions overshoot
    // high_ by a rounding error.
    for (double v = low_; v <= high_ + step / 2; v += step) {
        const int y = int(std::lround(area.bottom() + 1 - (v - low_) * yScale));
        painter.setPen(QColor(0xE4, 0xE4, 0xE4));
        painter.drawLine(area.left(), y, area.right(), y);
        painter.setPen(palette().color(QPalette::WindowText));
        // The tick at zero may come out as a tiny remainder such as -1e-16, which would be
        // labelled "-0"; anything within half a step of zero is written as 0.
        const QString label = locale.toString(std::abs(v) < step / 2 ? 0.0 : v, 'f', decimals);
        painter.drawText(QRect(0, y - fm.height() / 2, area.left() - 6, fm.height()),
                         Qt::AlignRight | Qt::AlignVCenter, label);
    }
    // The unit stands above the topmost label, in the strip Layout() leaves between the legend and
    // the plot.
    painter.drawText(QRect(0, area.top() - fm.height() - fm.height() / 2 - 1, area.left() - 6, fm.height()),
                     Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("°C"));
}

void TrendPlot::PaintTimeAxis(QPainter& painter, const QRect& area) const {
    const QFontMetrics fm(font());
    const QLocale locale;
    const QDateTime first = QDateTime::fromMSecsSinceEpoch(from_);
    const QDateTime last = QDateTime::fromMSecsSinceEpoch(to_);
    // The zone's offset, when the span keeps one: then the ticks' local times come from UTC
    // arithmetic, without asking the system's zone for each (dear: it reads the zone file).
    const qint64 offset = qint64(first.offsetFromUtc()) * 1000;
    // Only the two ends of the span are compared.
    const bool oneOffset = first.offsetFromUtc() == last.offsetFromUtc();
    const auto local = [&](qint64 ms) {
        if (!oneOffset) return QDateTime::fromMSecsSinceEpoch(ms);
        // The shifted time is labelled as UTC but reads as the local clock: at an offset of two
        // hours, 10:00 UTC gives 12:00. It serves only for printing the time and date, not as a
        // point in time.
        return QDateTime::fromMSecsSinceEpoch(ms + offset, Qt::UTC);
    };
    const bool days = first.date() != last.date();
    const QString secondsFormat = TimeFormatWithoutZone(locale.timeFormat(QLocale::LongFormat));
    const QString minutesFormat = TimeFormatWithoutZone(locale.timeFormat(QLocale::ShortFormat));
    const int labelWidth = fm.horizontalAdvance(QStringLiteral("00:00:00")) + 24;
    const qint64 span = std::max<qint64>(1, to_ - from_);
    // The largest step stands if no shorter one leaves room for a label. For a span of 600000 ms
    // on 700 pixels and labels of 80, a step of 60000 gives 70 pixels, too few, and 120000 gives
    // 140, so ticks come every two minutes.
    qint64 step = kTimeSteps[std::size(kTimeSteps) - 1];
    for (qint64 candidate : kTimeSteps)
        if (double(candidate) * area.width() / span >= labelWidth) {
            step = candidate;
            break;
        }
    const QString format = step < 60000 ? secondsFormat : minutesFormat;
    // Ticks on whole steps of the local clock.
    qint64 tick = ((from_ + offset) / step) * step - offset;
    // The division rounds down to a tick at or before from_. With no offset, a step of 60000 and
    // from_ at 90000 it gives 60000, so the first tick shown is 120000. A from_ on a whole step
    // keeps its tick.
    if (tick < from_) tick += step;
    QDate shownDate;
    QList<QLine> grid;
    QList<QLine> marks;
    // Lines are gathered and drawn in two calls, one per colour; the labels follow in a second
    // pass from the same first tick.
    for (qint64 t = tick; t <= to_; t += step) {
        const int x = XAt(t);
        grid.append(QLine(x, area.top(), x, area.bottom()));
        marks.append(QLine(x, area.bottom(), x, area.bottom() + 4));
    }
    painter.setPen(QColor(0xE4, 0xE4, 0xE4));
    painter.drawLines(grid);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawLines(marks);
    for (; tick <= to_; tick += step) {
        const int x = XAt(tick);
        const QDateTime at = local(tick);
        QString label = at.time().toString(format);
        // The date goes under the first tick and then under the first tick of each new day, and
        // only when the span touches more than one day.
        if (days && at.date() != shownDate) {
            label += QLatin1Char('\n') + FormatShortDate(at.date(), locale);
            shownDate = at.date();
        }
        // A label that would run past the widget's edge is left out, never cut.
        const int half = fm.horizontalAdvance(label.section(QLatin1Char('\n'), 0, 0)) / 2 + 1;
        if (x - half < 0 || x + half > width()) continue;
        painter.drawText(QRect(x - labelWidth / 2 - 20, area.bottom() + 5, labelWidth + 40, 2 * fm.height()),
                         Qt::AlignHCenter | Qt::AlignTop, label);
    }
}

void TrendPlot::ZoomAround(double x, double factor) {
    const qint64 at = TimeAtX(x);
    SetFollowing(false);
    // Both distances from the point are scaled alike, so it keeps its relative place. With 0 to
    // 600000 shown, the point at 150000 and a factor of 0.5, the span becomes 75000 to 375000, and
    // the point is still a quarter of the way in. Its time is read before the span changes, as
    // TimeAtX() depends on from_ and to_.
    ApplyRange(at - qint64(std::llround((at - from_) * factor)),
               at + qint64(std::llround((to_ - at) * factor)));
}

void TrendPlot::PanBy(qint64 ms) {
    SetFollowing(false);
    ApplyRange(from_ + ms, to_ + ms);
}

void TrendPlot::wheelEvent(QWheelEvent* event) {
    const int delta = event->angleDelta().y();
    if (delta == 0) return;
    // One notch of a common wheel is 120: forward gives 0.8 of the span, back 1.25, so the two
    // cancel out. Finer devices send smaller deltas and zoom by a matching part, 30 giving about
    // 0.95.
    ZoomAround(event->position().x(), std::pow(0.8, delta / 120.0));
    event->accept();
}

void TrendPlot::mousePressEvent(QMouseEvent* event) {
    setFocus();
    if (event->button() == Qt::LeftButton) {
        bandOrigin_ = event->pos();
        // Empties the rectangle left from the last drag before the band is shown. From here on the
        // band's visibility is what marks a left drag as under way.
        band_->setGeometry(QRect(bandOrigin_, QSize()));
        band_->show();
    } else if (event->button() == Qt::RightButton || event->button() == Qt::MiddleButton) {
        panning_ = true;
        panOrigin_ = event->pos();
        // The span at the press is kept, and each move is reckoned from it rather than from the
        // last move, so rounding does not add up and returning to the start returns the span.
        panFrom_ = from_;
        panTo_ = to_;
        setCursor(Qt::ClosedHandCursor);
    }
}

void TrendPlot::mouseMoveEvent(QMouseEvent* event) {
    if (band_->isVisible()) {
        const QRect area = PlotArea();
        // Only the horizontal extent is the user's; the band takes the full height and stops at
        // the area's edges, so the times it marks stay within the span shown.
        const int left = std::clamp(std::min(bandOrigin_.x(), event->pos().x()), area.left(), area.right());
        const int right = std::clamp(std::max(bandOrigin_.x(), event->pos().x()), area.left(), area.right());
        band_->setGeometry(QRect(QPoint(left, area.top()), QPoint(right, area.bottom())));
    } else if (panning_) {
        const QRect area = PlotArea();
        // Dragging right brings in earlier times: 70 pixels on a width of 700 with 600000 ms shown
        // shift the span by -60000.
        const qint64 shift = qint64(
            std::llround(double(panOrigin_.x() - event->pos().x()) * (panTo_ - panFrom_) / area.width()));
        SetFollowing(false);
        ApplyRange(panFrom_ + shift, panTo_ + shift);
    }
}

void TrendPlot::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && band_->isVisible()) {
        // Takes in the final position, and has to come before hide(), because the move is handled
        // as a marking only while the band is visible.
        mouseMoveEvent(event);
        band_->hide();
        const QRect marked = band_->geometry();
        // Less than 4 pixels is taken for a plain click and changes nothing. The band's right() is
        // its last pixel, hence the + 1: a band over the whole area gives exactly from_ to to_.
        if (marked.width() >= 4) SetRange(TimeAtX(marked.left()), TimeAtX(marked.right() + 1));
    } else if (panning_ && (event->button() == Qt::RightButton || event->button() == Qt::MiddleButton)) {
        mouseMoveEvent(event);
        panning_ = false;
        unsetCursor();
    }
}

void TrendPlot::keyPressEvent(QKeyEvent* event) {
    const double middle = PlotArea().center().x();
    const qint64 tenth = (to_ - from_) / 10;
    switch (event->key()) {
        case Qt::Key_Plus:
        // The + sign shares its key with = on many layouts, so it works there without Shift.
        case Qt::Key_Equal:
            ZoomAround(middle, 0.5);
            break;
        case Qt::Key_Minus:
            ZoomAround(middle, 2.0);
            break;
        case Qt::Key_Left:
            PanBy(-tenth);
            break;
        case Qt::Key_Right:
            PanBy(tenth);
            break;
        case Qt::Key_End:
            Follow();
            break;
        default:
            // Other keys go on to the base class, which passes them to the parent, so the dialog
            // still gets its own, such as Escape. They must not reach the accept() below.
            QWidget::keyPressEvent(event);
            return;
    }
    event->accept();
}
