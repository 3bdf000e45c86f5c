/*
 * Prints a live widget by rendering it through a scaled painter onto one page. Print() asks for
 * the printer and hands over to PrintOn(), which goes through PagePrinter's begin and end, lays
 * out the heading first and gives the widget what is left.
 */
#include "WidgetPrinter.h"

#include <QPainter>
#include <QPrinter>
#include <algorithm>

#include "Dialogs.h"
#include "PagePrinter.h"

bool WidgetPrinter::Print(Dialogs& dialogs, QWidget& widget, QPageLayout::Orientation orientation,
                          QWidget::RenderFlags flags, QString& error, const QStringList& heading) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(orientation);
    if (!dialogs.PrinterSetup(printer)) return true;
    return PrintOn(printer, widget, flags, error, heading);
}

bool WidgetPrinter::PrintOn(QPrinter& printer, QWidget& widget, QWidget::RenderFlags flags, QString& error,
                            const QStringList& heading) {
    PagePrinter pages(printer);
    QPainter painter;
    if (!pages.Begin(painter, error)) return false;
    const QRect page = pages.PageRect();
    QRect frame = page.adjusted(page.width() * 15 / 100, page.height() * 15 / 100, -page.width() * 15 / 100,
                                -page.height() * 15 / 100);
    if (!heading.isEmpty()) {
        // The heading in the widget's font at 10 points on paper, a line each, then the widget.
        QFont font = widget.font();
        font.setPointSizeF(10);
        painter.setFont(font);
        // Measured for the painter's device, so 10 points come out in the page's own pixels.
        const QFontMetrics metrics(font, painter.device());
        const QString text = heading.join(QLatin1Char('\n'));
        const int textFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
        // The painter's origin is the printable area's corner, so the page's own offset is taken
        // off.
        const QRect lines(
            frame.left() - page.left(), frame.top() - page.top(), frame.width(),
            metrics.boundingRect(QRect(0, 0, frame.width(), frame.height()), textFlags, text).height());
        painter.drawText(lines, textFlags, text);
        frame.setTop(frame.top() + lines.height() + metrics.lineSpacing());
    }
    const QSize shown = widget.size();
    // The smaller ratio fits both ways: 800 by 400 into 2800 by 4200 gives 3.5 and 2800 by 1400,
    // centred with 1400 above.
    const double scale =
        std::min(double(frame.width()) / shown.width(), double(frame.height()) / shown.height());
    const QSize target(int(shown.width() * scale), int(shown.height() * scale));
    // Moved before scaling, so the offset counts in page pixels.
    painter.translate(frame.left() + (frame.width() - target.width()) / 2.0 - page.left(),
                      frame.top() + (frame.height() - target.height()) / 2.0 - page.top());
    painter.scale(scale, scale);
    widget.render(&painter, QPoint(), QRegion(), flags);
    return pages.End(painter, error);
}
