#pragma once

#include <QCoreApplication>
#include <QString>
#include <functional>

#include "HeldValues.h"
#include "WriteOrder.h"

class ChangeJournal;
class Dialogs;
struct TablesWritten;

// Puts what a write of the configuration window changed in the regulator into the change
// journal, one record a field; a journal that cannot be written is reported and the write's own
// result stays as it was.
class WriteRecorder {
    Q_DECLARE_TR_FUNCTIONS(WriteRecorder)

public:
    WriteRecorder(ChangeJournal& journal, Dialogs& dialogs);

    void SetJournal(ChangeJournal& journal) { journal_ = &journal; }
    [[nodiscard]] ChangeJournal& Journal() const { return *journal_; }
    // The regulator's type text, once known.
    void SetTypeText(const QString& text) { type_ = text; }

    // The window's write of the tables' groups from sent, to the regulator at address; before:
    // what the regulator is known to hold, for the records' old values.
    [[nodiscard]] WriteOrder Order(const QList<int>& tables, const RegulatorImage& sent,
                                   const HeldValues& before, int address) const;
    void Record(const TablesWritten& result);

private:
    ChangeJournal* journal_;
    Dialogs& dialogs_;
    QString type_;
};
