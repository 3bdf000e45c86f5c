#pragma once

#include <QList>
#include <QPair>
#include <QStringList>
#include <QTextStream>
#include <memory>
#include <vector>

#include "BackupFile.h"
#include "PortReopener.h"
#include "RegulatorImage.h"

class Link;
class SerialChannel;
class QSaveFile;
struct FieldDesc;
struct JournalRecord;
struct VerifiedWrite;

// The commands of kalvetra-cli over a link. A command's arguments, and the files it reads or
// writes, are checked by its Prepare step before the port is opened; the run then uses what was
// prepared. Each step returns the exit status: 0 done, 1 no valid answer, 2 usage, 3 refused by
// the regulator, 4 a diff found differences, 5 the regulator holds another value than was
// written, 6 a restore stopped by a signal. Every field a write changes is recorded in the change journal.
class CliTool {
public:
    enum Exit {
        Done = 0,
        NoAnswer = 1,
        Usage = 2,
        Refused = 3,
        Different = 4,
        HeldOtherwise = 5,
        Interrupted = 6
    };

    CliTool(Link& link, QTextStream& out, QTextStream& err);
    ~CliTool();

    // The port under the link, for monitor to open again when the device goes and comes back.
    void SetChannel(SerialChannel* channel) {
        channel_ = channel;
        reopener_ = PortReopener(channel);
    }

    // The journal file the writes' changes go to, and the OS user they are recorded for.
    void SetJournal(const QString& path, const QString& user) {
        journalPath_ = path;
        user_ = user;
    }

    int PrepareRead(const QStringList& tables);
    // A value outside its setting's range (the table of settings) is a usage error unless forced.
    int PrepareWrite(const QStringList& args, bool force = false);
    int PrepareBackup(const QString& path);
    int PrepareRestore(const QString& path, bool force = false);

    // With json, {"address": n, "answers": true or false} on out as well.
    int Probe(bool json = false);
    // With progress, a line on err tells which address is being probed. Quick: each probe waits
    // only as long as a station takes, measured at the chosen address first (needs the channel).
    // With json, the addresses that answered as one array at the end.
    int Scan(int first, int last, bool progress, bool quick = false, bool json = false);
    // With json, {"address", "type", "version"}, null for a text not read.
    int Ident(bool json = false);
    // With json, one object of the tables; table 16's live values by their keys (ShownReading).
    int Read(bool json);
    // Prints each field it changed as NAME: old → new once the read-back confirmed it.
    int Write();
    int Eeprom();
    // A line a reading, its numbers and time the same in every locale; with json, one JSON object
    // a line, the values by their keys (ShownReading). Every failed read also gets a line on err.
    // A device that goes away is said once on err and opened again every 2 s; reading goes on
    // when it opens. Several stations are read in turn, each at the interval, each line with its
    // address (one that does not answer is asked less often, StationSchedule); count is then the
    // reads of count rounds, count times the stations.
    int Monitor(double intervalSeconds, int count, bool json, const std::vector<int>& stations);
    int Backup();
    int Restore();
    // The file prepared as for a restore against the regulator's tables: a line for each field
    // that differs, or with json an array of {"table", "field", "file", "regulator"}. Different
    // when there are any.
    int Diff(bool json = false);

private:
    using Changes = BackupFile::Fields;
    // How far a write got when it failed.
    enum class Sent { No, Unconfirmed, HeldWithoutAck, Acknowledged };

    // Parses a table number 0 to 19; false with a message when it is none.
    bool ParseTable(const QString& text, int& table);
    int WriteResult(const QString& what, std::uint8_t ackStatus);
    // Reads the table, changes the named fields on top of it, writes it back, reads it back and
    // compares, and journals the fields it changed. Every failure is told on err; what was
    // acknowledged and not kept is added to notKept, a text each.
    int WriteFields(int table, const Changes& changes, bool printChanges, Sent* sent = nullptr,
                    QStringList* notKept = nullptr);
    void TellAddress(int oldAddress, int newAddress, const VerifiedWrite& write);
    // The written, not kept and not written lists where a restore stopped: tables[0, kept) kept,
    // from notWritten on not sent.
    void RestoreSummary(const QList<int>& tables, qsizetype kept, const QStringList& notKept,
                        qsizetype notWritten);
    void Journal(const QList<JournalRecord>& records);

    // Closes a port whose device has gone; true while it stays gone.
    bool PortGone();

    Link& link_;
    SerialChannel* channel_ = nullptr;
    PortReopener reopener_{nullptr};
    QTextStream& out_;
    QTextStream& err_;
    QString journalPath_;
    QString user_;

    QList<int> readTables_;
    int writeTable_ = -1;
    Changes writeChanges_;
    QString backupPath_;
    std::unique_ptr<QSaveFile> backupFile_;
    QString restorePath_;
    BackupFile restoreFile_;
};
