#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

#include "Catalog.h"
#include "RegulatorImage.h"

class QPrinter;

// The service report: what the regulator is set to, as the configuration window's pages and
// weekly programme show it, under the regulator's own texts, its address and the time.
struct ReportHeader {
    QString typeText;
    QString versionText;
    int address = 0;
    QDateTime time;
    // Fields whose values the regulator is not known to hold, as "table 0 WaterAt0": marked in
    // the report.
    QStringList notHeld;
    // The regulator's clock as read for the report, and the computer's time when it answered;
    // none when it could not be read.
    std::optional<ClockData> regulatorClock;
    QDateTime clockReadAt;
};

// The regulator's clock against the computer's: how far it is ahead or behind, to the second.
QString ClockComparison(const ClockData& regulator, const QDateTime& computer);

// The report's sections as rich text: the header, one section a page, the clock, the weekly
// programme.
QStringList ReportSections(const ReportHeader& header, const RegulatorImage& image,
                           const Catalog& catalog = Catalog::BuiltIn());

// Prints the sections one under another; a section that no longer fits on the page starts the
// next one. False with the reason when printing could not start or its file not be written.
bool PrintReport(QPrinter& printer, const QStringList& sections, QString& error);
