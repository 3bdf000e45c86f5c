#pragma once

#include <QCoreApplication>
#include <QString>
#include <functional>

#include "HeldValues.h"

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

    // before: what the regulator held before the write; sent: the image the job was given.
    void Record(const TablesWritten& result, const HeldValues& before, const RegulatorImage& sent,
                const QString& port, int address);

private:
    ChangeJournal* journal_;
    Dialogs& dialogs_;
    QString type_;
};
