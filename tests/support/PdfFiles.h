#pragma once

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

// What a printed PDF holds, read with poppler's tools (poppler-utils).

// The number of pages; -1 when pdfinfo cannot tell.
inline int PdfPages(const QString& pdf) {
    QProcess process;
    process.start("pdfinfo", {pdf});
    process.waitForFinished(20000);
    const QRegularExpressionMatch m =
        QRegularExpression("Pages:\\s+(\\d+)").match(QString::fromUtf8(process.readAllStandardOutput()));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// The text of one page (0: all of them), laid out as on paper.
inline QString PdfText(const QString& pdf, int page = 0) {
    QProcess process;
    QStringList args{"-layout"};
    if (page > 0) args << "-f" << QString::number(page) << "-l" << QString::number(page);
    process.start("pdftotext", args << pdf << "-");
    process.waitForFinished(20000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The first page as a picture at dpi, made in folder; null when it could not be made.
inline QImage PdfFirstPage(const QString& pdf, int dpi, const QString& folder) {
    QProcess process;
    const QString base = QDir(folder).filePath(QStringLiteral("page"));
    process.start("pdftoppm", {"-r", QString::number(dpi), "-png", "-singlefile", pdf, base});
    if (!process.waitForFinished(20000)) return {};
    return QImage(base + QStringLiteral(".png"));
}
