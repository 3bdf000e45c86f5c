#include "WholeList.h"

WholeList::WholeList(QWidget* parent) : QListWidget(parent) {
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Minimum);
}

QSize WholeList::sizeHint() const { return minimumSizeHint(); }

QSize WholeList::minimumSizeHint() const {
    int height = 0;
    for (int row = 0; row < count(); ++row) height += sizeHintForRow(row);
    const int frame = 2 * frameWidth();
    // A little room either side of the widest text, as a tab has.
    const int padding = fontMetrics().averageCharWidth() * 2;
    return {sizeHintForColumn(0) + padding + frame, height + frame};
}
