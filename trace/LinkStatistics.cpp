/*
 * Tallies traffic lines per kind of transaction and turns the tallies into rows and an aligned
 * text report. Add takes one line at a time; a transaction spans several, so its start, its
 * resends and its outcome are counted from different lines. Rows makes one row per kind seen, and
 * Report pads those rows under the column names. Names come from one set of Czech literals, used
 * as they are for the report or translated for display.
 */
#include "LinkStatistics.h"

#include <algorithm>

// Walks the histogram in rising order of ms until more than middle answers are passed. With two
// answers of 10 ms and two of 40 ms, middle is (4 - 1) / 2 = 1; the first entry brings seen to 2,
// so the result is 10.
int LinkStatistics::Counts::MedianMs() const {
    if (answered == 0) return -1;
    const int middle = (answered - 1) / 2;
    int seen = 0;
    for (const auto& [ms, n] : times) {
        seen += n;
        if (seen > middle) return ms;
    }
    // Not reached as long as answered equals the sum of the counts in times, which Add keeps by
    // raising both together.
    return -1;
}

void LinkStatistics::Add(const TrafficEntry& entry) {
    Counts& c = counts_[static_cast<int>(entry.kind)];
    if (entry.starts) ++c.count;
    if (entry.verdict == Verdict::Resent) ++c.resends;
    if (entry.verdict == Verdict::OtherStation) ++c.otherStations;
    switch (entry.outcome) {
        // The line does not settle its transaction, so count can run ahead of the sum of the
        // outcomes while one is under way.
        case Outcome::Open:
            break;
        case Outcome::Success:
            ++c.successes;
            break;
        case Outcome::TimeOut:
            ++c.timeOuts;
            break;
        case Outcome::BadAnswer:
            ++c.badAnswers;
            break;
        case Outcome::Refused:
            ++c.refused;
            break;
        case Outcome::PortFailed:
            ++c.portFailures;
            break;
    }
    // A success settled without reading an answer has answerMs -1 and stays out of the median and
    // maximum. An answer in 0 ms is counted.
    if (entry.outcome == Outcome::Success && entry.answerMs >= 0) {
        ++c.answered;
        ++c.times[entry.answerMs];
        c.maxMs = std::max(c.maxMs, entry.answerMs);
    }
}

// Fresh Counts put maxMs back to -1, not 0, so the row shows a dash again.
void LinkStatistics::Reset() { counts_ = {}; }

namespace {
// In the order of TransactionKind.
const char* const kKindNames[kTransactionKinds] = {QT_TRANSLATE_NOOP("LinkStatistics", "čtení tabulky"),
                                                   QT_TRANSLATE_NOOP("LinkStatistics", "zápis tabulky"),
                                                   QT_TRANSLATE_NOOP("LinkStatistics", "uložení do EEPROM"),
                                                   QT_TRANSLATE_NOOP("LinkStatistics", "text typu/verze"),
                                                   QT_TRANSLATE_NOOP("LinkStatistics", "dotaz na stanici"),
                                                   QT_TRANSLATE_NOOP("LinkStatistics", "jiné")};

// The order must match the cells appended in Rows, and the number too: Report sizes its widths
// from this list and indexes them by cell.
const char* const kColumnNames[] = {QT_TRANSLATE_NOOP("LinkStatistics", "druh"),
                                    QT_TRANSLATE_NOOP("LinkStatistics", "počet"),
                                    QT_TRANSLATE_NOOP("LinkStatistics", "úspěšné"),
                                    QT_TRANSLATE_NOOP("LinkStatistics", "bez odpovědi"),
                                    QT_TRANSLATE_NOOP("LinkStatistics", "port nedostupný"),
                                    QT_TRANSLATE_NOOP("LinkStatistics", "chybné odpovědi"),
                                    QT_TRANSLATE_NOOP("LinkStatistics", "opakování"),
                                    QT_TRANSLATE_NOOP("LinkStatistics", "odmítnuté zápisy"),
                                    QT_TRANSLATE_NOOP("LinkStatistics", "odpovědi jiné stanice"),
                                    QT_TRANSLATE_NOOP("LinkStatistics", "medián [ms]"),
                                    QT_TRANSLATE_NOOP("LinkStatistics", "max. [ms]")};

// Gives the untranslated literal, which is also the key tr() looks up. A value outside the
// enumeration gives an empty text instead of reading past the array.
const char* KindSource(TransactionKind kind) {
    const int k = static_cast<int>(kind);
    return k >= 0 && k < kTransactionKinds ? kKindNames[k] : "";
}
}  // namespace

QString LinkStatistics::KindName(TransactionKind kind) { return QString::fromUtf8(KindSource(kind)); }

QString LinkStatistics::ShownKindName(TransactionKind kind) { return tr(KindSource(kind)); }

QStringList LinkStatistics::ColumnNames() {
    QStringList names;
    for (const char* name : kColumnNames) names.append(QString::fromUtf8(name));
    return names;
}

QStringList LinkStatistics::ShownColumnNames() {
    QStringList names;
    for (const char* name : kColumnNames) names.append(tr(name));
    return names;
}

QList<QStringList> LinkStatistics::Rows() const { return Rows(&LinkStatistics::KindName); }

QList<QStringList> LinkStatistics::ShownRows() const { return Rows(&LinkStatistics::ShownKindName); }

// Both public variants end here; the function passed in decides only the wording of the first
// cell, so the numbers cannot differ between report and window.
QList<QStringList> LinkStatistics::Rows(QString (*kindName)(TransactionKind)) const {
    QList<QStringList> rows;
    const auto ms = [](int value) { return value < 0 ? QStringLiteral("–") : QString::number(value); };
    for (int k = 0; k < kTransactionKinds; ++k) {
        const Counts& c = counts_[k];
        // Resends are tested as well because a Reset in the middle of a transaction can leave a
        // kind with a resend but no counted start.
        if (c.count == 0 && c.resends == 0) continue;
        rows.append({kindName(static_cast<TransactionKind>(k)), QString::number(c.count),
                     QString::number(c.successes), QString::number(c.timeOuts),
                     QString::number(c.portFailures), QString::number(c.badAnswers),
                     QString::number(c.resends), QString::number(c.refused), QString::number(c.otherStations),
                     ms(c.MedianMs()), ms(c.maxMs)});
    }
    return rows;
}

QString LinkStatistics::Report() const {
    QList<QStringList> table{ColumnNames()};
    table += Rows();
    // Starting from 0 is enough because the heading is a row of the table too, so no column gets
    // narrower than its name.
    QList<int> widths(ColumnNames().size(), 0);
    for (const QStringList& row : table)
        for (int i = 0; i < row.size(); ++i) widths[i] = std::max(widths[i], static_cast<int>(row[i].size()));
    QString text;
    for (const QStringList& row : table) {
        QStringList cells;
        // Names line up on the left and numbers on the right. Widths count UTF-16 units, so "č"
        // takes one place although it is two bytes in UTF-8.
        for (int i = 0; i < row.size(); ++i)
            cells << (i == 0 ? row[i].leftJustified(widths[i]) : row[i].rightJustified(widths[i]));
        text += cells.join(QStringLiteral("  ")) + QLatin1Char('\n');
    }
    return text;
}
