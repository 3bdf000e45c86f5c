#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <memory>

#include "BackupFile.h"
#include "ExitStatus.h"
#include "TableCommands.h"

class Link;
class QSaveFile;

// kalvetra-cli backup, restore and diff: the parameter and weekly programme tables in a file.
// The file is checked by its Prepare step before the port is opened.
class BackupCommands {
public:
    using enum Exit::Status;

    // A restore writes each table through the table commands' verified write.
    BackupCommands(Link& link, TableCommands& tables, QTextStream& out, QTextStream& err);
    ~BackupCommands();

    int PrepareBackup(const QString& path);
    // A value outside its setting's range (the table of settings) is a usage error unless forced.
    int PrepareRestore(const QString& path, bool force = false);

    int Backup();
    int Restore();
    // The file prepared as for a restore against the regulator's tables: a line for each field
    // that differs, or with json an array of {"table", "field", "file", "regulator"}. Different
    // when there are any.
    int Diff(bool json = false);

private:
    using Sent = TableCommands::Sent;

    // The written, not kept and not written lists where a restore stopped: tables[0, kept) kept,
    // from notWritten on not sent.
    void RestoreSummary(const QList<int>& tables, qsizetype kept, const QStringList& notKept,
                        qsizetype notWritten);

    Link& link_;
    TableCommands& tables_;
    QTextStream& out_;
    QTextStream& err_;

    QString backupPath_;
    std::unique_ptr<QSaveFile> backupFile_;
    QString restorePath_;
    BackupFile restoreFile_;
};
