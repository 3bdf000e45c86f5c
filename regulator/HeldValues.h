#pragma once

#include <QSet>

#include "JobResults.h"
#include "RegulatorImage.h"
#include "TableCodec.h"

// What the regulator is known to hold: each table as last read from it, or as read back after
// a write. A table never read is not known.
struct HeldValues {
    RegulatorImage image{};
    QSet<int> tables;

    void Take(int table, const RegulatorImage& from) {
        CopyTableGroup(static_cast<unsigned>(table), from, image);
        tables.insert(table);
    }
    [[nodiscard]] bool Knows(int table) const { return tables.contains(table); }
    // The tables a write sequence read back, as the regulator holds them now.
    void TakeReadBack(const TablesWritten& result) {
        for (const VerifiedWrite& write : result.writes)
            if (write.readBack) Take(write.table, result.image);
    }
};
