/*
 * Prints one scaled picture of a widget in the middle of a page. Print creates a high-resolution
 * printer, lets the user set it up and hands it to PrintOn. PrintOn paints through PagePrinter, so
 * a failure at the start or the end reaches the caller as false with error filled in.
 */
#include "WidgetPrinter.h"

#include <QPainter>
#include <QPrinter>
#include <algorithm>

#include "Dialogs.h"
#include "PagePrinter.h"

bool WidgetPrinter::Print(Dialogs& dialogs, QWidget& widget, QPageLayout::Orientation orientation,
                          QWidget::RenderFlags flags, QString& error) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(orientation);
    if (!dialogs.PrinterSetup(printer)) return true;
    return PrintOn(printer, widget, flags, error);
}

bool WidgetPrinter::PrintOn(QPrinter& printer, QWidget& widget, QWidget::RenderFlags flags, QString& error) {
    PagePrinter pages(printer);
    QPainter painter;
    if (!pages.Begin(painter, error)) return false;
    const QRect page = pages.PageRect();
    const QRect frame = page.adjusted(page.width() * 15 / 100, page.height() * 15 / 100,
                                      -page.width() * 15 / 100, -page.height() * 15 / 100);
    const QSize shown = widget.size();
    // The smaller ratio fits both sides: 400 by 300 in a frame of 2800 by 2400 gives min(7, 8) =
    // 7, so 2800 by 2100.
    const double scale =
        std::min(double(frame.width()) / shown.width(), double(frame.height()) / shown.height());
    const QSize target(int(shown.width() * scale), int(shown.height() * scale));
    // The painter's origin is already the paintable corner, hence the subtraction of page.left()
    // and page.top(). Translating before scaling keeps the offset in device pixels.
    painter.translate(frame.left() + (frame.width() - target.width()) / 2.0 - page.left(),
                      frame.top() + (frame.height() - target.height()) / 2.0 - page.top());
    painter.scale(scale, scale);
    widget.render(&painter, QPoint(), QRegion(), flags);
    return pages.End(painter, error);
}
