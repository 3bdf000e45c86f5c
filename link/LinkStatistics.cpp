/*
 * Tallies bus traffic by transaction kind and lays the tallies out as a text table. Add() files an
 * entry under its kind in counts_, Rows() turns the kinds with traffic into strings, and Report()
 * sets ColumnNames() above them and pads the columns. Answer times are kept as a histogram, from
 * which the median is worked out on request.
 */
#include "LinkStatistics.h"

#include <algorithm>

// Lower median: walks the histogram until the running count passes the middle index, so times must
// iterate in ascending order. With 10 ms twice and 30 ms twice, answered is 4 and middle is 1;
// seen reaches 2 at the first step and the result is 10, not an average. -1 means no timed answer.
int LinkStatistics::Counts::MedianMs() const {
    if (answered == 0) return -1;
    const int middle = (answered - 1) / 2;
    int seen = 0;
    for (const auto& [ms, n] : times) {
        seen += n;
        if (seen > middle) return ms;
    }
    return -1;
}

void LinkStatistics::Add(const TrafficEntry& entry) {
    Counts& c = counts_[static_cast<int>(entry.kind)];
    // Starts and outcomes are counted independently of each other; an Open outcome adds to no
    // outcome tally.
    if (entry.starts) ++c.count;
    if (entry.verdict == Verdict::Resent) ++c.resends;
    if (entry.verdict == Verdict::OtherStation) ++c.otherStations;
    switch (entry.outcome) {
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
    // A success with a negative answerMs has no time: it counts as a success but stays out of the
    // median and maximum, so answered can be below successes.
    if (entry.outcome == Outcome::Success && entry.answerMs >= 0) {
        ++c.answered;
        ++c.times[entry.answerMs];
        c.maxMs = std::max(c.maxMs, entry.answerMs);
    }
}

void LinkStatistics::Reset() { counts_ = {}; }

QString LinkStatistics::KindName(TransactionKind kind) {
    switch (kind) {
        case TransactionKind::ReadTable:
            return QStringLiteral("čtení tabulky");
        case TransactionKind::WriteTable:
            return QStringLiteral("zápis tabulky");
        case TransactionKind::Eeprom:
            return QStringLiteral("uložení do EEPROM");
        case TransactionKind::Text:
            return QStringLiteral("text typu/verze");
        case TransactionKind::Probe:
            return QStringLiteral("dotaz na stanici");
        case TransactionKind::Other:
            return QStringLiteral("jiné");
    }
    return {};
}

QStringList LinkStatistics::ColumnNames() {
    return {QStringLiteral("druh"),
            QStringLiteral("počet"),
            QStringLiteral("úspěšné"),
            QStringLiteral("bez odpovědi"),
            QStringLiteral("port nedostupný"),
            QStringLiteral("chybné odpovědi"),
            QStringLiteral("opakování"),
            QStringLiteral("odmítnuté zápisy"),
            QStringLiteral("odpovědi jiné stanice"),
            QStringLiteral("medián [ms]"),
            QStringLiteral("max. [ms]")};
}

QList<QStringList> LinkStatistics::Rows() const {
    QList<QStringList> rows;
    const auto ms = [](int value) { return value < 0 ? QStringLiteral("–") : QString::number(value); };
    for (int k = 0; k < kTransactionKinds; ++k) {
        const Counts& c = counts_[k];
        if (c.count == 0 && c.resends == 0) continue;
        // Cells match ColumnNames() by position alone, so a column added or moved there must be
        // added or moved here too.
        rows.append({KindName(static_cast<TransactionKind>(k)), QString::number(c.count),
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
    // Sized by the header, so no row may have more cells than it has titles.
    QList<int> widths(ColumnNames().size(), 0);
    for (const QStringList& row : table)
        for (int i = 0; i < row.size(); ++i) widths[i] = std::max(widths[i], static_cast<int>(row[i].size()));
    QString text;
    for (const QStringList& row : table) {
        QStringList cells;
        for (int i = 0; i < row.size(); ++i)
            cells << (i == 0 ? row[i].leftJustified(widths[i]) : row[i].rightJustified(widths[i]));
        text += cells.join(QStringLiteral("  ")) + QLatin1Char('\n');
    }
    return text;
}
