/*
 * Turns a regulator image and a report header into a list of rich-text sections, then draws such a
 * list onto a printer. ReportSections builds the text and takes the page, label and value of the
 * settings from ShowField, so the report words them as the rest of the program does. It touches
 * neither the bus nor the printer: the clock reading and the list of fields not held arrive ready
 * in the header. PrintReport knows nothing of the contents and treats each list entry as one
 * block, so what goes into one entry decides what stays together on paper.
 */
#include "ServiceReport.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QLocale>
#include <QPainter>
#include <QPrinter>
#include <QTextDocument>

#include "NumberFormat.h"
#include "PagePrinter.h"
#include "SettingsFields.h"
#include "TableCodec.h"

namespace {

// After a value the regulator is not known to hold.
QString NotHeldMark() { return QCoreApplication::translate("ServiceReport", "[nezapsáno]"); }

QString Escaped(const QString& text) { return text.toHtmlEscaped(); }

// Label and value are escaped here, so callers pass plain text. Both go into a single arg call,
// which keeps a "%1" inside a label or value from being taken for a place marker.
QString Row(const QString& label, const QString& value) {
    return QStringLiteral("<tr><td>%1</td><td style=\"padding-left: 12px\"><b>%2</b></td></tr>")
        .arg(Escaped(label), Escaped(value));
}

// Only the title is escaped; the rows must already be markup made by Row, or their tags would be
// printed as text.
QString Section(const QString& title, const QString& rows) {
    return QStringLiteral("<h3>%1</h3><table cellspacing=\"0\" cellpadding=\"2\">%2</table>")
        .arg(Escaped(title), rows);
}

// The weekly programme, as its rows name their page.
QString WeekCaption(const Catalog& catalog) {
    for (const SettingRow& row : catalog.rows)
        if (row.table == kFirstDayTable) return SettingText(row.page);
    // With no row for the first day's table the caption is empty, and the week is printed under an
    // empty heading.
    return {};
}

// Pads to at least two digits and never cuts: 5 gives "05", 123 stays "123".
QString TwoDigits(int value) { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); }

// Hour, minute, second and year are padded, while day and month are not. The casts to int have
// them written as numbers whatever small integer type the clock uses.
QString ClockText(const ClockData& clock) {
    //: hour, minute, second, day, month, the year's last two digits
    return QCoreApplication::translate("ServiceReport", "%1:%2:%3, %4. %5. 20%6")
        .arg(TwoDigits(clock.Hour), TwoDigits(clock.Minute), TwoDigits(clock.Second))
        .arg(int(clock.Day))
        .arg(int(clock.Month))
        .arg(TwoDigits(clock.Year));
}

// Expects a length of zero or more, so the caller passes the size of the difference without its
// sign. Hours are not folded into days: 3725 gives "1:02:05" and 90000 gives "25:00:00".
QString Span(qint64 seconds) {
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600)
        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

}  // namespace

QString ClockComparison(const ClockData& regulator, const QDateTime& computer) {
    // The regulator keeps only the last two digits of the year, so 24 becomes 2024.
    const QDate date(2000 + regulator.Year, regulator.Month, regulator.Day);
    const QTime time(regulator.Hour, regulator.Minute, regulator.Second);
    // A reading such as month 13 or hour 24 yields an invalid date or time, and no difference can
    // be counted from it.
    if (!date.isValid() || !time.isValid())
        return QCoreApplication::translate("ServiceReport", "hodiny regulátoru neukazují platné datum a čas");
    // Both on the computer's local time: the regulator keeps the local time it was set to.
    const qint64 ahead = computer.secsTo(QDateTime(date, time, computer.timeSpec()));
    // The sign tells the direction: with the computer at 12:00:00 and the regulator at 12:01:05,
    // ahead is 65 and the text says 0:01:05 "napřed". At 11:58:55 it is -65, printed as the same
    // span with "pozadu".
    if (ahead == 0) return QCoreApplication::translate("ServiceReport", "shodné s počítačem");
    //: how far the regulator's clock is ahead of the computer's, h:mm:ss
    if (ahead > 0)
        return QCoreApplication::translate("ServiceReport", "regulátor jde o %1 napřed").arg(Span(ahead));
    //: how far the regulator's clock is behind the computer's, h:mm:ss
    return QCoreApplication::translate("ServiceReport", "regulátor jde o %1 pozadu").arg(Span(-ahead));
}

QStringList ReportSections(const ReportHeader& header, const RegulatorImage& image, const Catalog& catalog) {
    const QLocale locale;
    QStringList sections;
    const QString notHeldMark = NotHeldMark();
    // The + binds tighter than <<, so the heading and its table enter the list as one section and
    // are not parted by a page break.
    sections << QStringLiteral("<h2>%1</h2>")
                        .arg(Escaped(QCoreApplication::translate(
                            "ServiceReport", "Servisní protokol regulátoru ZORVAN VEDU"))) +
                    QStringLiteral("<table cellspacing=\"0\" cellpadding=\"2\">%1%2%3%4</table>")
                        .arg(Row(QCoreApplication::translate("ServiceReport", "Typ zařízení"),
                                 header.typeText),
                             Row(QCoreApplication::translate("ServiceReport", "Verze zařízení"),
                                 header.versionText),
                             Row(QCoreApplication::translate("ServiceReport", "Adresa regulátoru"),
                                 QString::number(header.address)),
                             Row(QCoreApplication::translate("ServiceReport", "Datum a čas"),
                                 locale.toString(header.time, QLocale::LongFormat)));
    // The match is on the exact text, so the names built here must have the same form as those in
    // header.notHeld, including the index in brackets for the weekly fields.
    const auto notHeld = [&header](int table, const char* field) {
        return header.notHeld.contains(QStringLiteral("table %1 %2").arg(table).arg(QLatin1String(field)));
    };
    // The explanation of the mark is printed only when some field may carry it.
    if (!header.notHeld.isEmpty()) {
        sections << QStringLiteral("<p><b>%1 %2</b></p>")
                        .arg(Escaped(notHeldMark),
                             Escaped(QCoreApplication::translate(
                                 "ServiceReport",
                                 "Takto označené hodnoty regulátor nedrží: byly změněny v okně a "
                                 "dosud nezapsány, nebo nebyly z regulátoru přečteny.")));
    }

    // The pages, each under its own name, their fields in the order they stand there.
    QString page;
    QString rows;
    // Ends the section being gathered. At the first field page is still empty, so nothing is added
    // then; rows must be emptied here or the next page would repeat them.
    const auto close = [&] {
        if (!page.isEmpty()) sections << Section(page, rows);
        rows.clear();
    };
    for (int table : catalog.ReportTables()) {
        for (const FieldDesc& field : TableFields(static_cast<unsigned>(table))) {
            const ShownField shown = ShowField(table, field, image, catalog);
            // Fields the window fills in itself have no place in the report. They are skipped
            // before the page comparison, so one lying between two fields of the same page does
            // not split its section.
            if (shown.page == HiddenPage()) continue;
            // A section lasts as long as consecutive fields name the same page, so the order of
            // tables and fields decides the grouping.
            if (shown.page != page) {
                close();
                page = shown.page;
            }
            rows += Row(shown.label, notHeld(table, field.name) ? shown.value + QLatin1Char(' ') + notHeldMark
                                                                : shown.value);
        }
    }
    // The loop closes a page only when another begins, so the last one has to be closed here.
    close();

    const ClockData& clock = image.Clock;
    bool clockNotHeld = false;
    // The clock is shown as one value, so a single field not held marks the whole row.
    for (const FieldDesc& field : TableFields(kClockTable)) clockNotHeld |= notHeld(kClockTable, field.name);
    QString clockRows = Row(QCoreApplication::translate("ServiceReport", "Čas regulátoru"),
                            //: hour, minute, day, month, the year's last two digits
                            QCoreApplication::translate("ServiceReport", "%1:%2, %3. %4. 20%5")
                                    .arg(TwoDigits(clock.Hour), TwoDigits(clock.Minute))
                                    .arg(int(clock.Day))
                                    .arg(int(clock.Month))
                                    .arg(TwoDigits(clock.Year)) +
                                (clockNotHeld ? QLatin1Char(' ') + notHeldMark : QString()));
    // Unlike the row above, which comes from the image, this is the reading taken for the report.
    // The computer's time is the one noted with that reading, so the time spent preparing the
    // report does not enter the difference.
    if (header.regulatorClock) {
        clockRows += Row(QCoreApplication::translate("ServiceReport", "Hodiny regulátoru při tisku"),
                         ClockText(*header.regulatorClock)) +
                     Row(QCoreApplication::translate("ServiceReport", "Čas počítače"),
                         locale.toString(header.clockReadAt, QLocale::LongFormat)) +
                     Row(QCoreApplication::translate("ServiceReport", "Rozdíl"),
                         ClockComparison(*header.regulatorClock, header.clockReadAt));
    } else {
        clockRows += Row(QCoreApplication::translate("ServiceReport", "Hodiny regulátoru při tisku"),
                         QCoreApplication::translate("ServiceReport", "nepřečteny: regulátor neodpověděl"));
    }
    sections << Section(catalog.ShownTableName(kClockTable), clockRows);

    QString week = QStringLiteral("<tr><th></th>");
    // Each level spans two columns, the shift and the time it starts, which match the two cells
    // written per level below.
    for (int level = 1; level <= 4; ++level)
        week += QStringLiteral("<th colspan=\"2\">%1</th>")
                    .arg(QCoreApplication::translate("ServiceReport", "Úroveň %1").arg(level));
    week += QStringLiteral("</tr><tr><th></th>");
    const QString shiftHead = QStringLiteral("<th>%1</th><th>%2</th>")
                                  .arg(QCoreApplication::translate("ServiceReport", "posuv"),
                                       QCoreApplication::translate("ServiceReport", "od"));
    for (int level = 1; level <= 4; ++level) week += shiftHead;
    week += QStringLiteral("</tr>");
    for (int day = 0; day < 7; ++day) {
        const DayProgram& program = image.Week[day];
        week += QStringLiteral("<tr><td>%1</td>").arg(Escaped(DayCaption(day)));
        for (int level = 0; level < 4; ++level) {
            const int table = kFirstDayTable + day;
            const QString at = QStringLiteral("[%1]").arg(level);
            // Builds the field's name with its index: level 2 here, headed "Úroveň 3", asks for
            // "Shift[2]" in that day's table. The temporary behind qPrintable lives until notHeld
            // returns.
            const auto mark = [&](const char* name) {
                return notHeld(table, qPrintable(QLatin1String(name) + at)) ? QLatin1Char(' ') + notHeldMark
                                                                            : QString();
            };
            // Hour and minute form one cell and share one mark: the hour's if it has one,
            // otherwise the minute's, so it never appears twice. The hour is not padded, so 6 and
            // 5 give "6:05".
            week += QStringLiteral("<td align=\"right\">%1 °C%2</td><td align=\"right\">%3:%4%5</td>")
                        .arg(FormatFixed(program.Shift[level], 2), mark("Shift"),
                             QString::number(program.Hour[level]), TwoDigits(program.Minute[level]),
                             mark("Hour").isEmpty() ? mark("Minute") : mark("Hour"));
        }
        week += QStringLiteral("</tr>");
    }
    sections << QStringLiteral(
                    "<h3>%1</h3><table border=\"1\" cellspacing=\"0\" cellpadding=\"3\">%2</table>")
                    .arg(Escaped(WeekCaption(catalog)), week);
    return sections;
}

bool PrintReport(QPrinter& printer, const QStringList& sections, QString& error) {
    PagePrinter pages(printer);
    QPainter painter;
    if (!pages.Begin(painter, error)) return false;
    const QRect page = pages.PageRect();
    double y = 0;
    for (const QString& section : sections) {
        QTextDocument document;
        // The layout has to measure with the printer's resolution; with the screen's, the heights
        // and line breaks would not fit what is drawn.
        document.documentLayout()->setPaintDevice(painter.device());
        document.setHtml(section);
        // The width must be set before the height is taken, since wrapping decides how tall the
        // section is.
        document.setTextWidth(page.width());
        const double height = document.size().height();
        // On a page 1000 high with y at 700, a section of 400 would reach 1100, so it moves to a
        // new page. The test of y keeps a section taller than a page from leaving an empty page
        // before it.
        if (y > 0 && y + height > page.height()) {
            pages.NewPage();
            y = 0;
        }
        // drawContents draws from the origin, so the origin is moved down to y; restoring it keeps
        // the shifts from adding up.
        painter.save();
        painter.translate(0, y);
        document.drawContents(&painter);
        painter.restore();
        y += height;
    }
    return pages.End(painter, error);
}
