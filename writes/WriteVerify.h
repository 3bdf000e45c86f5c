#pragma once

#include <QJsonValue>
#include <QList>
#include <cstdint>

#include "ChangeJournal.h"
#include "RegulatorImage.h"

class Link;
struct FieldDesc;

// A field the regulator holds otherwise than it was written.
struct FieldMismatch {
    int table = 0;
    const FieldDesc* field = nullptr;
    QJsonValue sent;
    QJsonValue held;
};

// What became of one table written and read back.
struct VerifiedWrite {
    int table = -1;
    bool acknowledged = false;   // the regulator took the write
    std::uint8_t ackStatus = 0;  // FC of its acknowledgement; 2 when it refused the data
    bool readBack = false;       // the table was read back after it
    // No valid acknowledgement came, but the read-back shows the regulator holds what was sent.
    bool heldWithoutAck = false;
    QList<FieldMismatch> mismatches;
    int answeredAt = -1;   // the bus address the read-back was answered at
    int askedAt = -1;      // the bus address the write went to
    int addressSent = -1;  // table 7: the bus address written

    // Table 7 was written with an address other than the one asked at, acknowledged and read
    // back, and the regulator answered at the old address: it did not move, whatever its table says.
    [[nodiscard]] bool StayedAtOldAddress() const;
    [[nodiscard]] bool Verified() const {
        return acknowledged && readBack && mismatches.isEmpty() && !StayedAtOldAddress();
    }
};

// The fields of table that differ between what was sent and what was read back. The clock runs
// on: it is compared to the minute, its seconds left out.
QList<FieldMismatch> Mismatches(int table, const RegulatorImage& sent, const RegulatorImage& readBack);

// Writes the table from the link's image, then reads it back and compares. The bus address
// (table 7) is read back at the new address, and where nobody answers there, at the old one:
// the link's destination stays where the regulator answered, the old one when it answered
// nowhere. Only an answer at the new address verifies a new address. A write without a valid
// acknowledgement (and not refused) is read back too, and never sent again after it. Afterwards the link's
// image holds what was read back (what was sent where the read-back failed).
VerifiedWrite WriteAndVerify(Link& link, int table);

// A record for each field of the write's table whose sent value differs from before (each of
// them when before is not known), filled from common; nothing for a write neither acknowledged nor
// held. A
// field is verified when the read-back holds it; a new bus address only when the regulator
// answered there.
QList<JournalRecord> ChangeRecords(const VerifiedWrite& write, const RegulatorImage* before,
                                   const RegulatorImage& sent, const JournalRecord& common);
