/*
 * Draws a row in two passes: the style paints the item with its text emptied, then the text goes
 * on top from a layout kept by line number. Keying by number rather than by row lets a layout
 * follow its line as the rows shift. The store is emptied whole at its limit and refills from the
 * rows painted next.
 */
#include "TrafficLineDelegate.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>

#include "TrafficLines.h"

namespace {
// The rows in view and those just scrolled past.
constexpr qsizetype kLaidOutKept = 1024;
}  // namespace

void TrafficLineDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    const QString text = item.text;
    item.text.clear();  // the style paints the row's background, selection and focus; the text is ours
    const QWidget* view = item.widget;
    QStyle* style = view ? view->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &item, painter, view);

    const qint64 number = index.data(TrafficLines::kNumberRole).toLongLong();
    auto found = laidOut_.find(number);
    // A kept layout serves only while its text still matches; otherwise insert puts a new one in
    // its place.
    if (found == laidOut_.end() || found->text() != text) {
        if (laidOut_.size() >= kLaidOutKept) laidOut_.clear();
        QStaticText laid(text);
        laid.setTextFormat(Qt::PlainText);
        laid.prepare(QTransform(), item.font);
        found = laidOut_.insert(number, laid);
    }
    const QRect room = style->subElementRect(QStyle::SE_ItemViewItemText, &item, view);
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
    const bool selected = (item.state & QStyle::State_Selected) != 0;
    painter->save();
    painter->setClipRect(room);
    painter->setFont(item.font);
    painter->setPen(
        item.palette.color(item.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled,
                           selected ? QPalette::HighlightedText : QPalette::Text));
    // Centres the text: 16 high in a room of 20, it starts 2 below the top.
    const qreal top = room.top() + (room.height() - found->size().height()) / 2;
    painter->drawStaticText(QPointF(room.left() + margin, top), *found);
    painter->restore();
}
