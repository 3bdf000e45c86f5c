/*
 * Turns a regulator image into a list of rich-text sections and prints such a list. ReportSections
 * needs no printer: it takes page names, labels and values from ShowField and writes the clock and
 * the week itself. PrintReport knows nothing of the contents and lays out each string as a
 * document of its own, so a section is also the unit that moves whole to a new page. What ties the
 * values to the header is the list of names in notHeld, matched as exact text.
 */
#include "ServiceReport.h"

#include <QAbstractTextDocumentLayout>
#include <QLocale>
#include <QPainter>
#include <QPrinter>
#include <QTextDocument>

#include "NumberFormat.h"
#include "PagePrinter.h"
#include "SettingsFields.h"
#include "TableCodec.h"

namespace {

// The parameter pages' tables, in the order the pages stand.
constexpr int kPageTables[] = {0, 1, 2, 4, 5, 6, 7, 17};

// After a value the regulator is not known to hold.
const QString kNotHeldMark = QStringLiteral("[nezapsáno]");

QString Escaped(const QString& text) { return text.toHtmlEscaped(); }

// Takes plain text for both cells and escapes it, so markup passed in would be printed as
// characters. One arg call fills both places at once; with two chained calls a "%2" inside the
// label would be replaced by the value.
QString Row(const QString& label, const QString& value) {
    return QStringLiteral("<tr><td>%1</td><td style=\"padding-left: 12px\"><b>%2</b></td></tr>")
        .arg(Escaped(label), Escaped(value));
}

// Only the title is escaped. The rows must already be markup, as Row returns it.
QString Section(const QString& title, const QString& rows) {
    return QStringLiteral("<h3>%1</h3><table cellspacing=\"0\" cellpadding=\"2\">%2</table>")
        .arg(Escaped(title), rows);
}

// Pads with a zero on the left: 7 gives "07", while 123 stays "123".
QString TwoDigits(int value) { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); }

}  // namespace

QStringList ReportSections(const ReportHeader& header, const RegulatorImage& image) {
    const QLocale locale;
    QStringList sections;
    sections << QStringLiteral("<h2>Servisní protokol regulátoru ZORVAN VEDU</h2>") +
                    QStringLiteral("<table cellspacing=\"0\" cellpadding=\"2\">%1%2%3%4</table>")
                        .arg(Row(QStringLiteral("Typ zařízení"), header.typeText),
                             Row(QStringLiteral("Verze zařízení"), header.versionText),
                             Row(QStringLiteral("Adresa regulátoru"), QString::number(header.address)),
                             Row(QStringLiteral("Datum a čas"),
                                 locale.toString(header.time, QLocale::LongFormat)));
    // The text built here must equal an entry letter for letter, for example "table 8 Shift[0]"
    // for Monday's first level; a name spelt otherwise leaves the value unmarked.
    const auto notHeld = [&header](int table, const char* field) {
        return header.notHeld.contains(QStringLiteral("table %1 %2").arg(table).arg(QLatin1String(field)));
    };
    // The explanation of the mark is printed only when there is at least one name in the list.
    if (!header.notHeld.isEmpty()) {
        sections << QStringLiteral("<p><b>%1 %2</b></p>")
                        .arg(kNotHeldMark,
                             Escaped(QStringLiteral(
                                 "Takto označené hodnoty regulátor nedrží: byly změněny v okně a "
                                 "dosud nezapsány, nebo nebyly z regulátoru přečteny.")));
    }

    // The pages, each under its own name, their fields in the order they stand there.
    QString page;
    QString rows;
    // Ends the section collected so far under the name still in page, so it has to run before page
    // takes the next name. The first call finds page empty and adds nothing.
    const auto close = [&] {
        if (!page.isEmpty()) sections << Section(page, rows);
        rows.clear();
    };
    // Neighbouring fields with the same page name share a section, even across two tables. A page
    // name that came back after another one would open a second section under the same title.
    for (int table : kPageTables) {
        for (const FieldDesc& field : TableFields(static_cast<unsigned>(table))) {
            const ShownField shown = ShowField(table, field, image);
            // ShowField gives this page name to fields the window does not show. The literal must
            // stay the same in both places, or those fields would appear in the report.
            if (shown.page == QStringLiteral("(neviditelné)")) continue;
            if (shown.page != page) {
                close();
                page = shown.page;
            }
            rows +=
                Row(shown.label,
                    notHeld(table, field.name) ? shown.value + QLatin1Char(' ') + kNotHeldMark : shown.value);
        }
    }
    // The loop closes a page only when the next one begins, so the last page is added here.
    close();

    const ClockData& clock = image.Clock;
    // The clock is printed as one line, so a single field of table 15 that is not held marks the
    // whole line.
    bool clockNotHeld = false;
    for (const FieldDesc& field : TableFields(15)) clockNotHeld |= notHeld(15, field.name);
    // The year is held without its century: 7 is printed as 2007. Hours, minutes and the year are
    // padded, the day and the month are not.
    sections << Section(QStringLiteral("Čas"),
                        Row(QStringLiteral("Čas regulátoru"),
                            QStringLiteral("%1:%2, %3. %4. 20%5")
                                    .arg(TwoDigits(clock.Hour), TwoDigits(clock.Minute))
                                    .arg(int(clock.Day))
                                    .arg(int(clock.Month))
                                    .arg(TwoDigits(clock.Year)) +
                                (clockNotHeld ? QLatin1Char(' ') + kNotHeldMark : QString())));

    // Two heading rows: each level spans two columns, and below it stand its shift and its
    // starting time. With the day's name in front, a row has nine columns.
    QString week = QStringLiteral("<tr><th></th>");
    for (int level = 1; level <= 4; ++level)
        week += QStringLiteral("<th colspan=\"2\">Úroveň %1</th>").arg(level);
    week += QStringLiteral("</tr><tr><th></th>");
    for (int level = 1; level <= 4; ++level) week += QStringLiteral("<th>posuv</th><th>od</th>");
    week += QStringLiteral("</tr>");
    for (int day = 0; day < 7; ++day) {
        const DayProgram& program = image.Week[day];
        week += QStringLiteral("<tr><td>%1</td>").arg(DayCaption(day));
        for (int level = 0; level < 4; ++level) {
            const int table = 8 + day;
            // Field names count levels from 0 and the headings from 1, so "Shift[0]" belongs under
            // "Úroveň 1".
            const QString at = QStringLiteral("[%1]").arg(level);
            const auto mark = [&](const char* name) {
                return notHeld(table, qPrintable(QLatin1String(name) + at)) ? QLatin1Char(' ') + kNotHeldMark
                                                                            : QString();
            };
            // Hour 6 and minute 5 are printed as "6:05". The time cell carries one mark at most,
            // even when neither the hour nor the minute is held.
            week += QStringLiteral("<td align=\"right\">%1 °C%2</td><td align=\"right\">%3:%4%5</td>")
                        .arg(FormatFixed(program.Shift[level], 2), mark("Shift"),
                             QString::number(program.Hour[level]), TwoDigits(program.Minute[level]),
                             mark("Hour").isEmpty() ? mark("Minute") : mark("Hour"));
        }
        week += QStringLiteral("</tr>");
    }
    sections
        << QStringLiteral(
               "<h3>Týdenní režim</h3><table border=\"1\" cellspacing=\"0\" cellpadding=\"3\">%1</table>")
               .arg(week);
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
        // The layout must measure fonts for the printer and not for the screen, otherwise the
        // height computed below would not match what is drawn.
        document.documentLayout()->setPaintDevice(painter.device());
        document.setHtml(section);
        // The width comes before the height is asked for, since the height depends on where the
        // lines wrap.
        document.setTextWidth(page.width());
        const double height = document.size().height();
        // On a page 1000 high, a section of 400 at y = 700 would end at 1100 and so starts a new
        // page. At y = 0 no new page is taken, as a section taller than the page would only leave
        // an empty one behind.
        if (y > 0 && y + height > page.height()) {
            pages.NewPage();
            y = 0;
        }
        // y counts from the top of the page, so each shift is undone after drawing; otherwise the
        // shifts would add up.
        painter.save();
        painter.translate(0, y);
        document.drawContents(&painter);
        painter.restore();
        y += height;
    }
    return pages.End(painter, error);
}
