#pragma once

#include <QSet>
#include <QString>

#include "JobResults.h"
#include "RegulatorImage.h"
#include "TableCodec.h"

// What the regulator is known to hold: each table as last read from it, or as read back after
// a write. A table never read is not known, nor one read from another device or address.
struct HeldValues {
    RegulatorImage image{};
    QSet<int> tables;
    QString port;  // the device and bus address the tables were read from
    int address = -1;

    void Take(int table, const RegulatorImage& from) {
        CopyTableGroup(static_cast<unsigned>(table), from, image);
        tables.insert(table);
    }
    [[nodiscard]] bool Knows(int table) const { return tables.contains(table); }
    // Whether the tables known were read from the regulator at this device and address.
    [[nodiscard]] bool From(const QString& device, int at) const { return device == port && at == address; }
    void Forget() {
        image = {};
        tables.clear();
    }
    // A read's tables come from this device and address: what came from others is forgotten.
    void ReadAt(const QString& device, int at) {
        if (!From(device, at)) Forget();
        port = device;
        address = at;
    }
    // The tables a write sequence read back, as the regulator holds them now.
    void TakeReadBack(const TablesWritten& result) {
        for (const VerifiedWrite& write : result.writes)
            if (write.readBack) Take(write.table, result.image);
    }
};
