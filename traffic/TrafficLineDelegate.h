#pragma once

#include <QHash>
#include <QStaticText>
#include <QStyledItemDelegate>

// Paints the traffic window's rows from text laid out once per line: a full ring moves every row
// in view at each new line, and laying out a screenful of long lines again at every showing
// costs more than the rest of the window's work.
class TrafficLineDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

private:
    mutable QHash<qint64, QStaticText> laidOut_;  // by line number
};
