/*
 * Paints straight onto the QPrinter, or, when it prints to a named PDF file, through a QPdfWriter
 * into buffer_. Device() makes that choice for painting, page size and page breaks. Begin() must
 * come before the painting and End() after it, because the buffer holds a whole PDF only once the
 * painter has ended.
 */
#include "PagePrinter.h"

#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

#include "WrittenFile.h"

PagePrinter::PagePrinter(QPrinter& printer) : printer_(printer) {
    // A PDF printer without a file name stays with the QPrinter too: path_ is empty, so End()
    // writes nothing.
    if (printer.outputFormat() != QPrinter::PdfFormat || printer.outputFileName().isEmpty()) return;
    path_ = printer.outputFileName();
    buffer_.open(QIODevice::WriteOnly);
    pdf_ = std::make_unique<QPdfWriter>(&buffer_);
    pdf_->setResolution(printer.resolution());
    pdf_->setPageLayout(printer.pageLayout());
    pdf_->setTitle(printer.docName());
    pdf_->setCreator(printer.creator());
}

// Defined here, where QPdfWriter is complete: unique_ptr cannot delete a type the header only
// declares.
PagePrinter::~PagePrinter() = default;

QPagedPaintDevice& PagePrinter::Device() const {
    if (pdf_) return *pdf_;
    return printer_;
}

int PagePrinter::Resolution() const { return pdf_ ? pdf_->resolution() : printer_.resolution(); }

QRect PagePrinter::PageRect() const { return Device().pageLayout().paintRectPixels(Resolution()); }

void PagePrinter::NewPage() { Device().newPage(); }

bool PagePrinter::Begin(QPainter& painter, QString& error) {
    if (painter.begin(&Device())) return true;
    error = tr("tisk nelze zahájit");
    return false;
}

bool PagePrinter::End(QPainter& painter, QString& error) {
    if (!painter.end()) {
        error = tr("tisk nelze dokončit");
        return false;
    }
    if (path_.isEmpty()) return true;
    WrittenFile file(path_);
    const QByteArray& bytes = buffer_.data();
    // commit() alone does not report a failing final flush.
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush() &&
        file.error() == QFileDevice::NoError && file.commit())
        return true;
    error = tr("soubor %1 nelze uložit: %2").arg(path_, file.errorString());
    return false;
}
