/*
 * Paints a label's text cut to the room it has. ShownText is the one place the cut is made:
 * paintEvent draws it, and event compares it with text() to decide whether a tooltip is needed.
 * Its cache is mutable, so that a const call can refill it.
 */
#include "ElidedLabel.h"

#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>
#include <algorithm>

ElidedLabel::ElidedLabel(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

QSize ElidedLabel::minimumSizeHint() const {
    const QMargins margins = contentsMargins();
    // One wide letter with the ellipsis is the floor, unless sizeHint() is narrower still.
    const int least = fontMetrics().horizontalAdvance(QStringLiteral("M…"));
    return {std::min(least, sizeHint().width()) + margins.left() + margins.right(),
            QLabel::minimumSizeHint().height()};
}

QString ElidedLabel::ShownText() const {
    const int width = contentsRect().width() - 2 * margin();
    if (width != shownWidth_ || text() != shownFor_ || font() != shownFont_) {
        shown_ = fontMetrics().elidedText(text(), Qt::ElideRight, width);
        shownFor_ = text();
        shownWidth_ = width;
        shownFont_ = font();
    }
    return shown_;
}

void ElidedLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    drawFrame(&painter);
    const QRect room = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    style()->drawItemText(&painter, room, QStyle::visualAlignment(layoutDirection(), alignment()), palette(),
                          isEnabled(), ShownText(), foregroundRole());
}

bool ElidedLabel::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip && toolTip().isEmpty()) {
        if (ShownText() != text())
            QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), text(), this);
        else
            QToolTip::hideText();
        // Handled here, so QLabel does not see the event; a label with its own tooltip skips this
        // branch.
        return true;
    }
    return QLabel::event(event);
}
