#include "WriteRecorder.h"

#include <QDateTime>

#include "ChangeJournal.h"
#include "Dialogs.h"
#include "JobResults.h"

WriteRecorder::WriteRecorder(ChangeJournal& journal, Dialogs& dialogs)
    : journal_(&journal), dialogs_(dialogs) {}

void WriteRecorder::Record(const TablesWritten& result, const HeldValues& before, const RegulatorImage& sent,
                           const QString& port, int address) {
    JournalRecord common;
    common.time = QDateTime::currentDateTime();
    common.source = QStringLiteral("gui");
    common.who = ChangeJournal::UserName();
    common.port = port;
    common.address = address;
    common.type = type_;
    QList<JournalRecord> records;
    for (const VerifiedWrite& write : result.writes)
        records += ChangeRecords(write, before.Knows(write.table) ? &before.image : nullptr, sent, common);
    QString error;
    if (!journal_->Append(records, &error)) {
        dialogs_.MessageBox(
            tr("Změny zapsané do regulátoru nelze zaznamenat do historie změn:\n%1").arg(error),
            tr("Historie změn"), MsgIcon::Warning);
    }
}
