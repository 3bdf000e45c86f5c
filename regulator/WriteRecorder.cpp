/*
 * Builds write orders stamped with the user, source, address and regulator type, and appends a
 * finished write's records to the change journal.
 */
#include "WriteRecorder.h"

#include "ChangeJournal.h"
#include "Dialogs.h"
#include "JobResults.h"

WriteRecorder::WriteRecorder(ChangeJournal& journal, Dialogs& dialogs)
    : journal_(&journal), dialogs_(dialogs) {}

WriteOrder WriteRecorder::Order(const QList<int>& tables, const RegulatorImage& sent,
                                const HeldValues& before, int address) const {
    // The records' old values come from before, so build the order ahead of updating the held
    // values.
    WriteOrder order = WriteOrder::Whole(tables, sent, before.image, before.tables);
    order.common.source = QStringLiteral("gui");
    order.common.who = ChangeJournal::UserName();
    order.common.address = address;
    order.common.type = type_;
    return order;
}

void WriteRecorder::Record(const TablesWritten& result) {
    QString error;
    // A failed append only warns; result is left untouched.
    if (!journal_->Append(result.records, &error)) {
        dialogs_.MessageBox(
            tr("Změny zapsané do regulátoru nelze zaznamenat do historie změn:\n%1").arg(error),
            tr("Historie změn"), MsgIcon::Warning);
    }
}
