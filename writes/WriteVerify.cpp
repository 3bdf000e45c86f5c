/*
 * Writes one table, reads it back and judges field by field whether the regulator holds what was
 * sent; ChangeRecords then turns that result into journal entries. The link's image is both the
 * source of the write and the target of the read-back, so a copy of what was sent is kept for the
 * comparison. Table 7 gets its own handling because writing it can change the address the
 * regulator answers at.
 */
#include "WriteVerify.h"

#include <cstring>

#include "FieldValues.h"
#include "Link.h"
#include "TableCodec.h"

namespace {
constexpr int kAddressTable = 7;
constexpr int kClockTable = 15;

bool Compared(int table, const FieldDesc& field) {
    return !(table == kClockTable && std::strcmp(field.name, "Second") == 0);
}

bool IsAddress(int table, const FieldDesc& field) {
    return table == kAddressTable && std::strcmp(field.name, "Address") == 0;
}
}  // namespace

// Asked at 3 with 9 sent, an answer at 3 means it stayed. Without a read-back answeredAt is -1 and
// proves nothing either way.
bool VerifiedWrite::StayedAtOldAddress() const {
    return table == kAddressTable && addressSent != askedAt && acknowledged && readBack &&
           answeredAt == askedAt;
}

QList<FieldMismatch> Mismatches(int table, const RegulatorImage& sent, const RegulatorImage& readBack) {
    QList<FieldMismatch> mismatches;
    for (const FieldDesc& field : TableFields(static_cast<unsigned>(table))) {
        if (!Compared(table, field) || SameValue(field, sent, readBack)) continue;
        // The descriptor's address is kept, and ChangeRecords matches mismatches to fields by that
        // pointer, so TableFields has to yield the same descriptors on each call.
        mismatches.append({table, &field, FieldJson(sent, field), FieldJson(readBack, field)});
    }
    return mismatches;
}

VerifiedWrite WriteAndVerify(Link& link, int table) {
    VerifiedWrite v;
    v.table = table;
    const RegulatorImage sent = link.Image();
    const int oldAddress = link.GetDestAddress();
    v.askedAt = oldAddress;
    if (table == kAddressTable) v.addressSent = sent.BusAddress.Address;
    const int newAddress = sent.BusAddress.Address;
    // A new address above kHighestStation is not tried; the read-back then goes to the old address
    // alone.
    const bool moves =
        table == kAddressTable && newAddress != oldAddress && newAddress <= Link::kHighestStation;

    const auto readAt = [&](int address) {
        link.SetDestAddress(address);
        if (link.ReadTable(table) == 0) return false;
        v.answeredAt = address;
        return true;
    };
    // Reads the table back where the regulator answers; true when it holds what was sent.
    const auto readBack = [&] {
        v.answeredAt = -1;
        v.mismatches.clear();
        // The new address goes first and the old one is asked only if it stays silent. Each try
        // moves the link's destination, so it ends where the answer came from.
        v.readBack = moves ? readAt(newAddress) || readAt(oldAddress) : readAt(oldAddress);
        if (!v.readBack) {
            link.SetDestAddress(oldAddress);
            return false;
        }
        v.mismatches = Mismatches(table, sent, link.Image());
        // Matching fields are not enough for a move: the table may hold the new address while the
        // regulator still answers at the old one.
        return v.mismatches.isEmpty() && (!moves || v.answeredAt == newAddress);
    };

    // A code left by an earlier transaction must not pass for this write's answer.
    link.ClearAckStatus();
    v.acknowledged = link.WriteTable(table) != 0;
    v.ackStatus = link.AckStatus();
    // Refused: the regulator said it took nothing.
    if (!v.acknowledged && v.ackStatus != 0) return v;
    // Without a valid acknowledgement the regulator may have taken it all the same: the read-back
    // says, and nothing is sent after it.
    const bool held = readBack();
    // This does not make Verified() true, so WriteVerified still ends its sequence here, but it
    // lets ChangeRecords journal the change.
    if (!v.acknowledged) v.heldWithoutAck = held;
    if (!v.readBack) link.Image() = sent;
    return v;
}

QList<JournalRecord> ChangeRecords(const VerifiedWrite& write, const RegulatorImage* before,
                                   const RegulatorImage& sent, const JournalRecord& common) {
    QList<JournalRecord> records;
    if (!write.acknowledged && !write.heldWithoutAck) return records;
    for (const FieldDesc& field : TableFields(static_cast<unsigned>(write.table))) {
        if (before && SameValue(field, *before, sent)) continue;
        if (!Compared(write.table, field)) continue;
        JournalRecord r = common;
        r.table = write.table;
        r.field = QLatin1String(field.name);
        // A null JSON value marks an old value that is not known, as distinct from a field that
        // held zero.
        r.oldValue = before ? FieldJson(*before, field) : QJsonValue();
        r.newValue = FieldJson(sent, field);
        // Starts from the read-back as a whole; a mismatch on this very field then clears it,
        // leaving the table's other records verified.
        r.verified = write.readBack;
        r.acknowledged = write.acknowledged;
        for (const FieldMismatch& m : write.mismatches)
            if (m.field == &field) r.verified = false;
        // The address field can match in the read-back although the regulator did not move, so the
        // mismatch loop alone would let it pass.
        if (IsAddress(write.table, field) && write.StayedAtOldAddress()) r.verified = false;
        records.append(r);
    }
    return records;
}
