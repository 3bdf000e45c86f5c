/*
 * Add places a widget and records its designed rectangle; Apply derives each new geometry from
 * that record, not from the current one, so repeated resizes add up no error.
 */
#include "Anchors.h"

#include <QWidget>

void Anchors::Add(QWidget* widget, QRect designed, int edges) {
    entries_.append({widget, designed, edges});
    widget->setGeometry(designed);
}

void Anchors::Apply(QSize parent) const {
    // With a parent designed 400 wide and now 500, dx is 100: a Left and Right widget grows by
    // 100, a Right one moves by 100.
    const int dx = parent.width() - designed_.width();
    const int dy = parent.height() - designed_.height();
    for (const Entry& e : entries_) {
        QRect r = e.designed;
        // Anchored on both sides: stretch; on the far side only: move.
        if (e.edges & Right) {
            if (e.edges & Left)
                r.setWidth(std::max(0, r.width() + dx));
            else
                r.moveLeft(r.left() + dx);
        }
        if (e.edges & Bottom) {
            if (e.edges & Top)
                r.setHeight(std::max(0, r.height() + dy));
            else
                r.moveTop(r.top() + dy);
        }
        e.widget->setGeometry(r);
    }
}
