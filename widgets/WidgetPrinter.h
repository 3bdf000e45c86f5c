#pragma once

#include <QPageLayout>
#include <QString>
#include <QStringList>
#include <QWidget>

class Dialogs;
class QPrinter;

// A widget as shown, printed on one page: scaled with its proportions kept into the page less
// 15 % margins, below the heading's lines where there are any. The main window's chart and the
// trend window's plots print this way.
class WidgetPrinter {
public:
    // The printer set up through the dialog seam, starting in orientation. False with the reason
    // when printing failed; true when it printed, and when the user cancelled.
    static bool Print(Dialogs& dialogs, QWidget& widget, QPageLayout::Orientation orientation,
                      QWidget::RenderFlags flags, QString& error, const QStringList& heading = {});
    // On a printer already set up; false with the reason.
    static bool PrintOn(QPrinter& printer, QWidget& widget, QWidget::RenderFlags flags, QString& error,
                        const QStringList& heading = {});
};
