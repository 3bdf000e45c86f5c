/*
 * Breaks a label's text into lines with a QTextLayout of its own. Measuring and painting go
 * through the same LayOut(), so the lines painted are the ones the height was computed for, as
 * long as the widget gets that width.
 */
#include "WrappedLabel.h"

#include <QPainter>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

WrappedLabel::WrappedLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
    setTextFormat(Qt::PlainText);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
}

int WrappedLabel::LayOut(QTextLayout& layout, int width) const {
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.setFont(font());
    qreal height = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // Margins can leave a width of zero or less, so a line gets at least one pixel.
        line.setLineWidth(std::max(1, width));
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    layout.endLayout();
    // An empty text keeps the height of one line.
    return std::max(static_cast<int>(std::ceil(height)), fontMetrics().height());
}

int WrappedLabel::heightForWidth(int width) const {
    QTextLayout layout(text());
    const QMargins margins = contentsMargins();
    // The lines are laid out in the width inside the margins, which is also the width paintEvent
    // takes from contentsRect().
    return LayOut(layout, width - margins.left() - margins.right()) + margins.top() + margins.bottom();
}

QSize WrappedLabel::sizeHint() const {
    const QMargins margins = contentsMargins();
    return QSize(fontMetrics().horizontalAdvance(text()), fontMetrics().height()).grownBy(margins);
}

QSize WrappedLabel::minimumSizeHint() const {
    return QSize(fontMetrics().averageCharWidth(), fontMetrics().height()).grownBy(contentsMargins());
}

void WrappedLabel::paintEvent(QPaintEvent*) {
    QTextLayout layout(text());
    const QRect area = contentsRect();
    LayOut(layout, area.width());
    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    layout.draw(&painter, area.topLeft());
}
