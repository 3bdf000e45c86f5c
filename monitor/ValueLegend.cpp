/*
 * Keeps a list of texts with colours and paints as many of them, from firstValue_ on, as the
 * height holds. Append, RemoveFirst and SetFirstValue change the state and only schedule a
 * repaint. paintEvent then notes how many rows it drew, so RowsShown can lag behind a change until
 * the next painting.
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

void ValueLegend::Append(const QString& text, const QColor& color) {
    rows_.append({text, color});
    update();
}

void ValueLegend::RemoveFirst() {
    if (rows_.isEmpty()) return;
    rows_.removeFirst();
    // The remaining rows move down one index, so the start moves with them and the same values
    // stay in view.
    if (firstValue_ > 0) --firstValue_;
    update();
}

void ValueLegend::SetFirstValue(int first) {
    // Only the lower end is clamped: a start past the last row paints no rows, and RowsShown then
    // gives 0.
    firstValue_ = std::max(0, first);
    update();
}

int ValueLegend::RowHeight() const { return fontMetrics().height() + 2; }

int ValueLegend::RowsThatFit() const { return std::max(1, (height() - 2 * kPadding) / RowHeight()); }

int ValueLegend::RowsShown() const { return rowsShown_ >= 0 ? rowsShown_ : RowsThatFit(); }

QSize ValueLegend::sizeHint() const {
    return QSize(kPadding * 3 + kMark + fontMetrics().horizontalAdvance(QStringLiteral("-000,0")), 100);
}

void ValueLegend::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Mid));
    // A one-pixel outline reaches one pixel past the rectangle's width and height, so it is shrunk
    // to stay inside the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    const int fit = RowsThatFit();
    int shown = 0;
    int y = kPadding;
    for (int i = firstValue_; i < rows_.size() && shown < fit; ++i, ++shown, y += RowHeight()) {
        const Row& row = rows_[i];
        painter.fillRect(kPadding, y + (RowHeight() - kMark) / 2, kMark, kMark, row.color);
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(QRect(2 * kPadding + kMark, y, width() - 3 * kPadding - kMark, RowHeight()),
                         Qt::AlignRight | Qt::AlignVCenter, row.text);
    }
    rowsShown_ = shown;
}
