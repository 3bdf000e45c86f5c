#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <cstdint>

#include "BackupFile.h"
#include "ExitStatus.h"

class Link;
class SerialChannel;
struct FieldDesc;
struct JournalRecord;
struct VerifiedWrite;

// kalvetra-cli read, write and eeprom, and the verified write of one table a restore uses too.
// Every field a write changes is recorded in the change journal.
class TableCommands {
public:
    using enum Exit::Status;
    using Changes = BackupFile::Fields;
    // How far a write got when it failed.
    enum class Sent { No, Unconfirmed, HeldWithoutAck, Acknowledged };

    // The journal file the writes' changes go to, and the OS user they are recorded for; the
    // channel names the port in the journal's records.
    TableCommands(Link& link, SerialChannel* channel, QTextStream& out, QTextStream& err,
                  const QString& journalPath, const QString& user);

    // At least one table (the command's row says so).
    int PrepareRead(const QStringList& tables);
    // A table and at least one NAME=VALUE (the command's row says so). A value outside its setting's range
    // (the table of settings) is a usage error unless forced.
    int PrepareWrite(const QStringList& args, bool force = false);

    // With json, one object of the tables; table 16's live values by their keys (ShownReading).
    int Read(bool json);
    // Prints each field it changed as NAME: old → new once the read-back confirmed it.
    int Write();
    int Eeprom();

    // Reads the table, changes the named fields on top of it, writes it back, reads it back and
    // compares, and journals the fields it changed. Every failure is told on err; what was
    // acknowledged and not kept is added to notKept, a text each.
    int WriteFields(int table, const Changes& changes, bool printChanges, Sent* sent = nullptr,
                    QStringList* notKept = nullptr);

    // The first value outside the range of its row in the table of settings, as
    // "NAME=VALUE is outside LOW to HIGH"; empty when every value lies in its range (or has none).
    // Each value has been checked to fit its field.
    static QString OutsideRange(int table, const BackupFile::Fields& changes);
    // What follows a value outside its range.
    static constexpr const char* kForceHint = " (give --force to send it all the same); nothing sent";

private:
    // Parses a table number 0 to 19; false with a message when it is none.
    bool ParseTable(const QString& text, int& table);
    int WriteResult(const QString& what, std::uint8_t ackStatus);
    void TellAddress(int oldAddress, int newAddress, const VerifiedWrite& write);
    void Journal(const QList<JournalRecord>& records);

    Link& link_;
    SerialChannel* channel_;
    QTextStream& out_;
    QTextStream& err_;
    QString journalPath_;
    QString user_;

    QList<int> readTables_;
    int writeTable_ = -1;
    Changes writeChanges_;
};
