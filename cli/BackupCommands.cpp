/*
 * Saves the regulator's tables to a file, writes such a file back, or compares it with what the
 * regulator holds. Each run relies on state its preparation left: PrepareBackup() leaves the
 * opened target for Backup(), and PrepareRestore() leaves the parsed file that Restore() and
 * Diff() both read. Backup() and Diff() read tables into the link's image and work from there,
 * while Restore() hands each table to the table commands. Messages go to err_, and out_ carries
 * only the differences found.
 */
#include "BackupCommands.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include "Catalog.h"
#include "FieldValues.h"
#include "Link.h"
#include "PrintJson.h"
#include "StopSignals.h"
#include "TableCommands.h"
#include "WrittenFile.h"

namespace {
constexpr qint64 kLargestBackup = 1 << 20;  // a backup is a few kilobytes

QString Text(const std::array<std::uint8_t, Link::kTextSize>& bytes) { return BackupFile::IdentText(bytes); }

QString TableList(const QList<int>& tables) {
    if (tables.isEmpty()) return QStringLiteral("none");
    QStringList numbers;
    for (int table : tables) numbers << QString::number(table);
    return numbers.join(QLatin1Char(' '));
}
}  // namespace

BackupCommands::BackupCommands(Link& link, TableCommands& tables, QTextStream& out, QTextStream& err)
    : link_(link), tables_(tables), out_(out), err_(err) {}

// Defined here because the header only declares QSaveFile, and deleting it through the unique_ptr
// needs the whole type.
BackupCommands::~BackupCommands() = default;

int BackupCommands::PrepareBackup(const QString& path) {
    // The target is checked before any table is read. A device, a pipe or a folder is never
    // replaced by the file.
    const QFileInfo target(path);
    if (target.exists() && !target.isFile()) {
        err_ << "cannot write " << path << ": it exists and is not a regular file" << Qt::endl;
        return Usage;
    }
    auto file = std::make_unique<WrittenFile>(path);
    if (!file->open(QIODevice::WriteOnly | QIODevice::Text)) {
        err_ << "cannot write " << path << ": " << file->errorString() << Qt::endl;
        return Usage;
    }
    // Set only once the open succeeded: Backup() uses backupFile_ without a null check, so it may
    // run only after Done.
    backupPath_ = path;
    backupFile_ = std::move(file);
    return Done;
}

int BackupCommands::PrepareRestore(const QString& path, bool force) {
    // A pipe or a device would hold the tool until someone writes to it.
    const QFileInfo source(path);
    if (source.exists() && !source.isFile()) {
        err_ << "cannot read " << path << ": it is not a regular file" << Qt::endl;
        return Usage;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        err_ << "cannot read " << path << ": " << file.errorString() << Qt::endl;
        return Usage;
    }
    // One byte more than the limit is asked for: a result of 1,048,577 bytes shows that the file
    // is too large without reading the rest of it.
    const QByteArray bytes = file.read(kLargestBackup + 1);
    if (file.error() != QFileDevice::NoError) {
        err_ << "cannot read " << path << ": " << file.errorString() << Qt::endl;
        return Usage;
    }
    if (bytes.size() > kLargestBackup) {
        err_ << path << ": too large for a backup; nothing sent" << Qt::endl;
        return Usage;
    }
    // The whole file is checked before anything goes on the line.
    QString error;
    if (!restoreFile_.Parse(bytes, error)) {
        err_ << path << ": " << error << "; nothing sent" << Qt::endl;
        return Usage;
    }
    // Forcing swaps in an empty list, so the range check is skipped while the parse above still
    // has to succeed.
    for (int table : force ? QList<int>{} : restoreFile_.tables()) {
        const QString outside = TableCommands::OutsideRange(table, restoreFile_.fields(table));
        if (outside.isEmpty()) continue;
        err_ << path << ": table " << table << ' ' << outside << TableCommands::kForceHint << Qt::endl;
        return Usage;
    }
    restorePath_ = path;
    return Done;
}

int BackupCommands::Backup() {
    // The texts only name the regulator in the file: one that does not give them is still saved.
    BackupFile::Origin origin;
    origin.program =
        QCoreApplication::applicationName() + QLatin1Char(' ') + QCoreApplication::applicationVersion();
    origin.time = QDateTime::currentDateTime();
    origin.address = link_.GetDestAddress();
    if (link_.ReadIdentText(Link::kTypeTextCommand)) origin.typeText = Text(link_.TypeText());
    if (link_.ReadIdentText(Link::kVersionTextCommand)) origin.versionText = Text(link_.VersionText());
    for (int table : Catalog::BuiltIn().FileTables()) {
        // One unread table gives up the whole backup; cancelling leaves an existing file at the
        // target as it was.
        if (!link_.ReadTable(table)) {
            backupFile_->cancelWriting();
            err_ << "table " << table << ": no valid answer; nothing saved" << Qt::endl;
            return NoAnswer;
        }
    }
    // The new file replaces the old one only once all of it is safely written: commit() alone
    // does not report a failing final flush, so the flush is checked first.
    const QByteArray text = BackupFile::Text(link_.Image(), origin);
    // The order counts: a short write, as on a full disk, stops before the flush, and commit()
    // below is reached only when all three hold.
    const bool written = backupFile_->write(text) == text.size() && backupFile_->flush() &&
                         backupFile_->error() == QFileDevice::NoError;
    if (!written || !backupFile_->commit()) {
        err_ << "cannot write " << backupPath_ << ": " << backupFile_->errorString() << "; nothing saved"
             << Qt::endl;
        // The message is printed first because cancelWriting() puts its own error in place of the
        // real one. commit() closes the file even when it fails, so only a failure before it
        // leaves something to cancel.
        if (backupFile_->isOpen()) backupFile_->cancelWriting();
        return Usage;
    }
    return Done;
}

int BackupCommands::Restore() {
    // A signal ends the restore after the table under way, never inside it.
    const StopSignals stopSignals;
    const QList<int>& tables = restoreFile_.tables();
    for (qsizetype i = 0; i < tables.size(); ++i) {
        // Asked before each table, so a signal during the last one changes nothing: once that
        // table is written, the restore returns Done.
        if (StopSignals::Requested()) {
            err_ << "restore of " << restorePath_ << " stopped by signal " << StopSignals::Signal()
                 << " before table " << tables[i] << Qt::endl;
            RestoreSummary(tables, i, {}, i);
            return Interrupted;
        }
        Sent sent = Sent::No;
        QStringList notKept;
        const int status =
            tables_.WriteFields(tables[i], restoreFile_.fields(tables[i]), false, &sent, &notKept);
        if (status == Done) continue;
        // Earlier tables stay written: say exactly where the regulator stands.
        err_ << "restore of " << restorePath_ << " stopped at table " << tables[i] << Qt::endl;
        if (status != HeldOtherwise && sent == Sent::Acknowledged)
            err_ << "written, not verified (no valid answer to the read-back): " << tables[i] << Qt::endl;
        else if (sent == Sent::Unconfirmed)
            err_ << "unconfirmed (no acknowledgement, the regulator may have taken it): " << tables[i]
                 << Qt::endl;
        else if (sent == Sent::HeldWithoutAck)
            err_ << "not acknowledged, but the regulator holds it: " << tables[i] << Qt::endl;
        // With tables 0, 1, 2, 3 and a stop at table 2 (i = 2): Sent::No gives written 0 1 and not
        // written 2 3; HeldWithoutAck gives written 0 1 2 and not written 3; the other states give
        // written 0 1 and not written 3, table 2 being in neither list.
        RestoreSummary(tables, sent == Sent::HeldWithoutAck ? i + 1 : i, notKept,
                       sent == Sent::No ? i : i + 1);
        return status;
    }
    return Done;
}

void BackupCommands::RestoreSummary(const QList<int>& tables, qsizetype kept, const QStringList& notKept,
                                    qsizetype notWritten) {
    err_ << "written: " << TableList(tables.mid(0, kept)) << Qt::endl;
    err_ << "not kept: " << (notKept.isEmpty() ? QStringLiteral("none") : notKept.join(QStringLiteral("; ")))
         << Qt::endl;
    err_ << "not written: " << TableList(tables.mid(notWritten)) << Qt::endl;
}

int BackupCommands::Diff(bool json) {
    // All tables are read before the first difference is printed, so a missing answer never leaves
    // half a comparison.
    for (int table : restoreFile_.tables()) {
        if (!link_.ReadTable(table)) {
            err_ << "table " << table << ": no valid answer" << Qt::endl;
            return NoAnswer;
        }
    }
    const RegulatorImage& regulator = link_.Image();
    // The file's fields are laid over a copy of the regulator's image, so both sides have the same
    // form and a field the file does not set compares equal.
    RegulatorImage inFile = regulator;
    restoreFile_.Apply(inFile);
    QJsonArray differences;
    for (int table : restoreFile_.tables()) {
        for (const FieldDesc& field : TableFields(static_cast<unsigned>(table))) {
            if (SameValue(field, inFile, regulator)) continue;
            // Collected in text mode too, because the exit status rests on whether the array is
            // empty.
            differences.append(QJsonObject{{"table", table},
                                           {"field", QLatin1String(field.name)},
                                           {"file", FieldJson(inFile, field)},
                                           {"regulator", FieldJson(regulator, field)}});
            if (!json)
                out_ << "table " << table << ' ' << field.name << ": file " << FieldText(inFile, field)
                     << ", regulator " << FieldText(regulator, field) << '\n';
        }
    }
    if (json) PrintJson(out_, QJsonDocument(differences));
    out_.flush();
    return differences.isEmpty() ? Done : Different;
}
