#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "ChangeJournal.h"

// `kalvetra-cli journal`: the change journal's records chosen by time and field, a readable line
// each.
class JournalListing {
public:
    // An ISO 8601 date (from the start of that day) or date-time, in local time unless it names
    // its zone; none when the text is neither.
    static std::optional<QDateTime> ParseSince(const QString& text);
    // Whether a table has a field of this name, as the image names it: WaterAt0, Shift[0].
    static bool KnownField(const QString& name);
    // The records from since on and of that field (each of them when empty), in their order.
    static QList<JournalRecord> Filter(const QList<JournalRecord>& records,
                                       const std::optional<QDateTime>& since, const QString& field);
    // The damaged lines skipped, a line per file in the order given: "PATH: line 7 damaged,
    // skipped", "PATH: lines 2, 7 and 9 damaged, skipped"; past ten numbers the rest are counted.
    static QStringList DamagedText(const QList<DamagedLine>& damaged);
    // 2026-12-16T14:02:11+01:00 cli:jan /dev/ttyUSB0 DA 0 table 0 WaterAt0: 80 → 61.5 verified
    static QString Text(const JournalRecord& record);
};
