/*
 * Keeps the legend's rows in a list and paints them from the first shown row down until the
 * widget's height is used up. Adding, removing and scrolling only change the list or that index
 * and ask for a repaint. Painting records how many rows it drew, and RowsShown reports that number
 * until the next painting.
 */
#include "ValueLegend.h"

#include <QPainter>

namespace {
constexpr int kPadding = 4;
constexpr int kMark = 10;
}  // namespace

ValueLegend::ValueLegend(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Legend"));
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
}

void ValueLegend::Append(const QString& time, const QString& value, const QColor& color) {
    rows_.append({time, value, color});
    update();
}

void ValueLegend::RemoveFirst() {
    if (rows_.isEmpty()) return;
    rows_.removeFirst();
    // The rows move up by one, so the index follows to keep the same row on top: with row 3 first,
    // that row is now row 2.
    if (firstValue_ > 0) --firstValue_;
    update();
}

void ValueLegend::SetFirstValue(int first) {
    // Only the lower end is held: an index past the last row is kept and draws no rows.
    firstValue_ = std::max(0, first);
    update();
}

QString ValueLegend::RowText(int row) const {
    return row >= 0 && row < rows_.size() ? rows_[row].time + QLatin1Char(' ') + rows_[row].value : QString();
}

int ValueLegend::RowHeight() const { return fontMetrics().height() + 2; }

// At least one, so a very low widget still draws a row. A height of 100 with rows of 16 gives (100
// - 8) / 16 = 5.
int ValueLegend::RowsThatFit() const { return std::max(1, (height() - 2 * kPadding) / RowHeight()); }

int ValueLegend::RowsShown() const { return rowsShown_ >= 0 ? rowsShown_ : RowsThatFit(); }

QSize ValueLegend::sizeHint() const {
    // The widest time of day and value the rows hold, whatever the locale's form of them.
    const int time = fontMetrics().horizontalAdvance(QStringLiteral("00:00:00 PM"));
    return QSize(kPadding * 4 + kMark + time + fontMetrics().horizontalAdvance(QStringLiteral("-000,0")),
                 100);
}

void ValueLegend::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    const int fit = RowsThatFit();
    int shown = 0;
    int y = kPadding;
    for (int i = firstValue_; i < rows_.size() && shown < fit; ++i, ++shown, y += RowHeight()) {
        const Row& row = rows_[i];
        painter.fillRect(kPadding, y + (RowHeight() - kMark) / 2, kMark, kMark, row.color);
        painter.setPen(palette().color(QPalette::WindowText));
        const QRect text(2 * kPadding + kMark, y, width() - 3 * kPadding - kMark, RowHeight());
        painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, row.time);
        painter.drawText(text, Qt::AlignRight | Qt::AlignVCenter, row.value);
    }
    // Less than the rows that fit when the list ends first, and 0 for an empty list.
    rowsShown_ = shown;
}
