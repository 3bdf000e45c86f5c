#pragma once

#include <QBuffer>
#include <QCoreApplication>
#include <QRect>
#include <QString>
#include <memory>

class QPagedPaintDevice;
class QPainter;
class QPdfWriter;
class QPrinter;

// Paints pages for a printer set up through the dialog seam. A printer that prints to a PDF
// file paints into memory, and the file is written whole through QSaveFile at the end: a full
// disk leaves an earlier file as it was and says why, never a file cut short.
class PagePrinter {
    Q_DECLARE_TR_FUNCTIONS(PagePrinter)

public:
    explicit PagePrinter(QPrinter& printer);
    ~PagePrinter();

    // False with the reason when painting cannot start.
    bool Begin(QPainter& painter, QString& error);
    // Ends painting and writes the file of a printer that prints to one; false with the reason.
    bool End(QPainter& painter, QString& error);

    // The page's paintable rectangle in device pixels, and a new page.
    [[nodiscard]] QRect PageRect() const;
    void NewPage();
    [[nodiscard]] int Resolution() const;

private:
    [[nodiscard]] QPagedPaintDevice& Device() const;

    QPrinter& printer_;
    QString path_;  // the PDF file to write, empty when the printer prints itself
    QBuffer buffer_;
    std::unique_ptr<QPdfWriter> pdf_;
};
