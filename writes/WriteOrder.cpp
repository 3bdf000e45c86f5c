/*
 * Carries out a write order table by table and collects the results and journal records in one
 * outcome. A whole order puts its groups into the link's image before the loop, while a named one
 * reads each table and sets its fields on top. WriteAndVerify then sends from that image, and the
 * loop ends at the first stop, failed read or unverified write.
 */
#include "WriteOrder.h"

#include <QDateTime>

#include "FieldValues.h"
#include "Link.h"
#include "TableCodec.h"

WriteOrder WriteOrder::Whole(const QList<int>& tables, const RegulatorImage& values,
                             const RegulatorImage& before, const QSet<int>& beforeKnown) {
    WriteOrder order;
    order.tables = tables;
    order.values = values;
    order.before = before;
    order.beforeKnown = beforeKnown;
    return order;
}

WriteOrder WriteOrder::Named(int table, const BackupFile::Fields& fields) {
    WriteOrder order;
    order.tables = {table};
    order.readFirst = true;
    order.named.insert(table, fields);
    return order;
}

WriteOutcome WriteVerified(Link& link, const WriteOrder& order) {
    WriteOutcome outcome;
    outcome.before = order.before;
    outcome.sent = order.values;
    if (!order.readFirst)
        for (int table : order.tables)
            CopyTableGroup(static_cast<unsigned>(table), order.values, link.Image());
    for (int table : order.tables) {
        // Asked only between tables, so a table already being written still gets its read-back and
        // its records.
        if (order.stop && order.stop()) {
            outcome.stopped = true;
            break;
        }
        const auto group = static_cast<unsigned>(table);
        if (order.readFirst) {
            // Fields not named keep what the regulator holds now.
            if (!link.ReadTable(table)) {
                outcome.unreadTable = table;
                break;
            }
            // Copied before SetField touches the image; afterwards old and new values would be
            // equal and ChangeRecords would find no change.
            CopyTableGroup(group, link.Image(), outcome.before);
            if (order.betweenReadAndWrite) {
                // The callback may point the link at another station, so the address is put back
                // for the write to reach the regulator just read.
                const int address = link.GetDestAddress();
                order.betweenReadAndWrite();
                link.SetDestAddress(address);
            }
            for (const auto& [field, value] : order.named.value(table)) SetField(link.Image(), *field, value);
            // Taken now because WriteAndVerify replaces the image with what it reads back.
            CopyTableGroup(group, link.Image(), outcome.sent);
        }
        const VerifiedWrite write = WriteAndVerify(link, table);
        outcome.writes.append(write);
        JournalRecord common = order.common;
        common.time = QDateTime::currentDateTime();
        // With tables 3 and 5 in a whole order and only 3 in beforeKnown, table 5 is passed a null
        // before, and its records carry no old values.
        const bool known = order.readFirst || order.beforeKnown.contains(table);
        // Added before the check below, so a write that was taken but not verified is still
        // journalled.
        outcome.records += ChangeRecords(write, known ? &outcome.before : nullptr, outcome.sent, common);
        if (write.acknowledged && order.acknowledged) order.acknowledged();
        if (!write.Verified()) {
            outcome.failedTable = table;
            break;
        }
    }
    // Both tests are needed: a stop before the third of three tables leaves two writes, while a
    // failure on the third leaves three but sets failedTable.
    outcome.verified = outcome.writes.size() == order.tables.size() && outcome.failedTable < 0;
    return outcome;
}
