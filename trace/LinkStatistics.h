#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <array>
#include <map>

#include "TrafficEntry.h"

// Counts of the transactions per kind, fed with the traffic tap's lines.
class LinkStatistics {
    Q_DECLARE_TR_FUNCTIONS(LinkStatistics)

public:
    struct Counts {
        int count = 0;
        int successes = 0;
        int timeOuts = 0;
        int portFailures = 0;  // transactions the port refused: gone, or not open
        int badAnswers = 0;
        int resends = 0;
        int otherStations = 0;  // telegrams read from a station or to a master not asked
        int refused = 0;
        int answered = 0;  // answers with a time
        int maxMs = -1;
        std::map<int, int> times;  // answer time in ms -> how many; bounded by the read time-outs

        [[nodiscard]] int MedianMs() const;  // -1 before the first answer; the lower middle of an even count
    };

    void Add(const TrafficEntry& entry);
    void Reset();
    [[nodiscard]] const Counts& Of(TransactionKind kind) const { return counts_[static_cast<int>(kind)]; }

    // "čtení tabulky", "zápis tabulky" …, in Czech as the command line's report prints them.
    static QString KindName(TransactionKind kind);
    static QStringList ColumnNames();
    // One row of texts per kind that has been seen, in the order of ColumnNames().
    [[nodiscard]] QList<QStringList> Rows() const;
    // The rows as an aligned plain-text table with its heading.
    [[nodiscard]] QString Report() const;

    // The same in the program's language, for the traffic window.
    static QString ShownKindName(TransactionKind kind);
    static QStringList ShownColumnNames();
    [[nodiscard]] QList<QStringList> ShownRows() const;

private:
    [[nodiscard]] QList<QStringList> Rows(QString (*kindName)(TransactionKind)) const;

    std::array<Counts, kTransactionKinds> counts_{};
};
