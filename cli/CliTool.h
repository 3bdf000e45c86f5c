#pragma once

#include <QList>
#include <QPair>
#include <QStringList>
#include <QTextStream>
#include <memory>

#include "BackupFile.h"
#include "PortReopener.h"

class Link;
class SerialChannel;
class QSaveFile;
struct FieldDesc;

// The commands of kalvetra-cli over a link. A command's arguments, and the files it reads or
// writes, are checked by its Prepare step before the port is opened; the run then uses what was
// prepared. Each step returns the exit status: 0 done, 1 no valid answer, 2 usage, 3 refused by
// the regulator, 4 a diff found differences.
class CliTool {
public:
    enum Exit { Done = 0, NoAnswer = 1, Usage = 2, Refused = 3, Different = 4 };

    CliTool(Link& link, QTextStream& out, QTextStream& err);
    ~CliTool();

    // The port under the link, for monitor to open again when the device goes and comes back.
    void SetChannel(SerialChannel* channel) {
        channel_ = channel;
        reopener_ = PortReopener(channel);
    }

    int PrepareRead(const QStringList& tables);
    int PrepareWrite(const QStringList& args);
    int PrepareBackup(const QString& path);
    int PrepareRestore(const QString& path);

    int Probe();
    // With progress, a line on err tells which address is being probed. Quick: each probe waits
    // only as long as a station takes, measured at the chosen address first (needs the channel).
    int Scan(int first, int last, bool progress, bool quick = false);
    int Ident();
    int Read(bool json);
    int Write();
    int Eeprom();
    // With json, one JSON object a line; every failed read also gets a line on err. A device
    // that goes away is said once on err and opened again every 2 s; reading goes on when it
    // opens.
    int Monitor(double intervalSeconds, int count, bool json);
    int Backup();
    int Restore();
    // The file prepared as for a restore against the regulator's tables: a line for each field
    // that differs. Different when there are any.
    int Diff();

private:
    using Changes = BackupFile::Fields;
    // Parses a table number 0 to 19; false with a message when it is none.
    bool ParseTable(const QString& text, int& table);
    int WriteResult(const QString& what);
    // Reads the table, changes the named fields on top of it and writes it back. sent tells
    // whether the write request went out.
    int WriteFields(int table, const Changes& changes, bool* sent = nullptr);

    // Closes a port whose device has gone; true while it stays gone.
    bool PortGone();

    Link& link_;
    SerialChannel* channel_ = nullptr;
    PortReopener reopener_{nullptr};
    QTextStream& out_;
    QTextStream& err_;

    QList<int> readTables_;
    int writeTable_ = -1;
    Changes writeChanges_;
    QString backupPath_;
    std::unique_ptr<QSaveFile> backupFile_;
    QString restorePath_;
    BackupFile restoreFile_;
};
