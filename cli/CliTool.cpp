#include "CliTool.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QSaveFile>
#include <QThread>
#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

#include "Catalog.h"
#include "ChangeJournal.h"
#include "FieldValues.h"
#include "IsoTime.h"
#include "Link.h"
#include "QuickProbe.h"
#include "SerialChannel.h"
#include "ShownReading.h"
#include "StationSchedule.h"
#include "StopSignals.h"
#include "VisibleText.h"
#include "WriteVerify.h"
#include "WrittenFile.h"

namespace {
constexpr std::uint8_t kRangeError = 2;     // FC of the regulator's refusal
constexpr qint64 kLargestBackup = 1 << 20;  // a backup is a few kilobytes
constexpr int kProgressWidth = 50;
constexpr int kAddressTable = 7;
constexpr int kLiveTable = 16;

QString Text(const std::array<std::uint8_t, Link::kTextSize>& bytes) { return BackupFile::IdentText(bytes); }

QString TableList(const QList<int>& tables) {
    if (tables.isEmpty()) return QStringLiteral("none");
    QStringList numbers;
    for (int table : tables) numbers << QString::number(table);
    return numbers.join(QLatin1Char(' '));
}

// A field's name in JSON: table 16's live values go by the names every JSON output gives them.
QString JsonName(unsigned table, const FieldDesc& field) {
    if (table == kLiveTable) {
        const QLatin1String name(field.name);
        if (name == QLatin1String("WaterTemp")) return ShownReading::kKeys[ShownReading::Water];
        if (name == QLatin1String("OutdoorTemp")) return ShownReading::kKeys[ShownReading::Outdoor];
        if (name == QLatin1String("SetpointTemp")) return ShownReading::kKeys[ShownReading::Demanded];
        if (name == QLatin1String("Attenuation")) return ShownReading::kKeys[ShownReading::Attenuation];
    }
    return QLatin1String(field.name);
}

void PrintJson(QTextStream& out, const QJsonDocument& document) {
    out << document.toJson(QJsonDocument::Indented) << Qt::flush;
}

// The first value outside the range of its row in the table of settings, as
// "NAME=VALUE is outside LOW to HIGH"; empty when every value lies in its range (or has none).
// Each value has been checked to fit its field.
QString OutsideRange(int table, const BackupFile::Fields& changes) {
    for (const auto& [field, text] : changes) {
        const SettingRow* row = Catalog::BuiltIn().Row(table, QLatin1String(field->name));
        if (!row) continue;
        // The value as given: a float field holds 0.01 a little below it.
        bool ok = false;
        double value = text.toDouble(&ok);
        if (!ok) {
            RegulatorImage probe{};
            SetField(probe, *field, text);
            value = FieldJson(probe, *field).toDouble();
        }
        if (!OutOfRange(*row, value)) continue;
        const SettingRange range = *RowRange(*row);
        return QStringLiteral("%1=%2 is outside %3 to %4")
            .arg(QLatin1String(field->name), text, QString::number(range.low), QString::number(range.high));
    }
    return {};
}

constexpr const char* kForceHint = " (give --force to send it all the same); nothing sent";
}  // namespace

CliTool::CliTool(Link& link, QTextStream& out, QTextStream& err) : link_(link), out_(out), err_(err) {}

CliTool::~CliTool() = default;

bool CliTool::ParseTable(const QString& text, int& table) {
    bool ok = false;
    table = text.toInt(&ok, 10);
    if (!ok || table < 0 || table >= kTableCount) {
        err_ << "not a table number (0 to 19): " << text << Qt::endl;
        return false;
    }
    return true;
}

int CliTool::PrepareRead(const QStringList& tables) {
    if (tables.isEmpty()) {
        err_ << "read: name at least one table" << Qt::endl;
        return Usage;
    }
    for (const QString& text : tables) {
        int table = 0;
        if (!ParseTable(text, table)) return Usage;
        if (TableFields(static_cast<unsigned>(table)).empty()) {
            err_ << "table " << table << " has no known layout and cannot be read" << Qt::endl;
            return Usage;
        }
        readTables_ << table;
    }
    return Done;
}

int CliTool::PrepareWrite(const QStringList& args, bool force) {
    if (args.size() < 2) {
        err_ << "write: give a table and at least one NAME=VALUE" << Qt::endl;
        return Usage;
    }
    int table = 0;
    if (!ParseTable(args[0], table)) return Usage;
    if (table == 16 || table == 18) {
        err_ << "table " << table << " cannot be written" << Qt::endl;
        return Usage;
    }
    RegulatorImage probe{};
    for (const QString& arg : args.mid(1)) {
        const qsizetype eq = arg.indexOf(QLatin1Char('='));
        const QString name = eq < 0 ? arg : arg.left(eq);
        const FieldDesc* field = name.isEmpty() ? nullptr : FindField(static_cast<unsigned>(table), name);
        if (!field) {
            err_ << "table " << table << " has no field " << name << "; its fields:";
            for (const FieldDesc& f : TableFields(static_cast<unsigned>(table))) err_ << ' ' << f.name;
            err_ << Qt::endl;
            return Usage;
        }
        const QString value = eq < 0 ? QString() : arg.mid(eq + 1);
        if (value.isEmpty()) {
            err_ << "no value for " << name << ": give " << name << "=VALUE" << Qt::endl;
            return Usage;
        }
        for (const auto& change : writeChanges_) {
            if (change.first == field) {
                err_ << name << " given twice" << Qt::endl;
                return Usage;
            }
        }
        // Every value is checked before anything goes on the line.
        if (!SetField(probe, *field, value)) {
            err_ << "not a value for " << name << ": " << value << " (it takes " << FieldRange(*field)
                 << "); nothing sent" << Qt::endl;
            return Usage;
        }
        writeChanges_.append({field, value});
    }
    const QString outside = force ? QString() : OutsideRange(table, writeChanges_);
    if (!outside.isEmpty()) {
        err_ << outside << kForceHint << Qt::endl;
        return Usage;
    }
    writeTable_ = table;
    return Done;
}

int CliTool::PrepareBackup(const QString& path) {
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
    backupPath_ = path;
    backupFile_ = std::move(file);
    return Done;
}

int CliTool::PrepareRestore(const QString& path, bool force) {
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
    for (int table : force ? QList<int>{} : restoreFile_.tables()) {
        const QString outside = OutsideRange(table, restoreFile_.fields(table));
        if (outside.isEmpty()) continue;
        err_ << path << ": table " << table << ' ' << outside << kForceHint << Qt::endl;
        return Usage;
    }
    restorePath_ = path;
    return Done;
}

int CliTool::Probe(bool json) {
    const int da = link_.GetDestAddress();
    const bool answers = link_.ProbeStation() != 0;
    if (json)
        PrintJson(out_, QJsonDocument(QJsonObject{{"address", da}, {"answers", answers}}));
    else if (answers)
        out_ << "station " << da << " answers" << Qt::endl;
    if (answers) return Done;
    err_ << "no answer from station " << da << Qt::endl;
    return NoAnswer;
}

int CliTool::Scan(int first, int last, bool progress, bool quick, bool json) {
    const auto clearProgress = [&] {
        if (progress) err_ << '\r' << QString(kProgressWidth, QLatin1Char(' ')) << '\r' << Qt::flush;
    };
    const std::uint8_t chosen = link_.GetDestAddress();
    int waitMs = 0;
    if (quick && channel_) {
        int spentMs = 0;
        const bool measured = ProbeWithin(link_, *channel_, chosen, 0, &spentMs);
        waitMs = QuickProbeWaitMs(channel_->PortBaudRate(), measured ? spentMs : -1);
        err_ << "quick scan: " << waitMs << " ms for each answer ("
             << (measured ? QStringLiteral("station %1 answered in %2 ms").arg(chosen).arg(spentMs)
                          : QStringLiteral("no station at %1 to measure").arg(chosen))
             << ")" << Qt::endl;
    }
    QJsonArray found;
    for (int address = first; address <= last; ++address) {
        if (progress) {
            err_ << '\r'
                 << QStringLiteral("probing %1 (%2 to %3), %4 found")
                        .arg(address)
                        .arg(first)
                        .arg(last)
                        .arg(found.size())
                        .leftJustified(kProgressWidth)
                 << Qt::flush;
        }
        link_.SetDestAddress(address);
        const bool answered =
            waitMs > 0 ? ProbeWithin(link_, *channel_, address, waitMs) : link_.ProbeStation() != 0;
        if (answered) {
            clearProgress();
            if (!json) out_ << address << Qt::endl;
            found.append(address);
        }
    }
    clearProgress();
    link_.SetDestAddress(chosen);
    if (json) PrintJson(out_, QJsonDocument(found));
    if (found.isEmpty()) err_ << "no station answered" << Qt::endl;
    return found.isEmpty() ? NoAnswer : Done;
}

int CliTool::Ident(bool json) {
    const int type = link_.ReadIdentText(0);
    const int version = link_.ReadIdentText(4);
    if (json) {
        // JSON escapes every control character itself.
        PrintJson(out_, QJsonDocument(QJsonObject{
                            {"address", link_.GetDestAddress()},
                            {"type", type ? QJsonValue(Text(link_.TypeText())) : QJsonValue()},
                            {"version", version ? QJsonValue(Text(link_.VersionText())) : QJsonValue()}}));
    } else {
        // The regulator's bytes never reach the terminal raw.
        if (type) out_ << "type: " << VisibleText(Text(link_.TypeText())) << Qt::endl;
        if (version) out_ << "version: " << VisibleText(Text(link_.VersionText())) << Qt::endl;
    }
    if (!(type & version)) {
        err_ << "no valid answer to the " << (type ? "version" : "type") << " text request" << Qt::endl;
        return NoAnswer;
    }
    return Done;
}

int CliTool::Read(bool json) {
    QJsonObject all;
    int status = Done;
    for (int table : readTables_) {
        if (!link_.ReadTable(table)) {
            err_ << "table " << table << ": no valid answer" << Qt::endl;
            status = NoAnswer;
            continue;
        }
        if (json) {
            QJsonObject group;
            for (const FieldDesc& field : TableFields(static_cast<unsigned>(table)))
                group.insert(JsonName(static_cast<unsigned>(table), field), FieldJson(link_.Image(), field));
            all.insert(QString::number(table), group);
            continue;
        }
        if (readTables_.size() > 1) out_ << "[table " << table << "]\n";
        out_ << TableText(link_.Image(), static_cast<unsigned>(table));
        out_.flush();
    }
    if (json) PrintJson(out_, QJsonDocument(all));
    return status;
}

int CliTool::Write() { return WriteFields(writeTable_, writeChanges_, true); }

int CliTool::WriteFields(int table, const Changes& changes, bool printChanges, Sent* sent,
                         QStringList* notKept) {
    if (sent) *sent = Sent::No;
    // Fields not named keep what the regulator holds now.
    if (!link_.ReadTable(table)) {
        err_ << "table " << table << ": no valid answer to the read before writing" << Qt::endl;
        return NoAnswer;
    }
    const RegulatorImage before = link_.Image();
    for (const auto& [field, value] : changes) SetField(link_.Image(), *field, value);
    const RegulatorImage written = link_.Image();
    const int address = link_.GetDestAddress();
    const VerifiedWrite write = WriteAndVerify(link_, table);

    JournalRecord common;
    common.time = QDateTime::currentDateTime();
    common.source = QStringLiteral("cli");
    common.who = user_;
    common.port = channel_ ? channel_->DevicePath() : QString();
    common.address = address;
    Journal(ChangeRecords(write, &before, written, common));

    const QString what = QStringLiteral("table %1").arg(table);
    if (write.heldWithoutAck) {
        // The read-back shows it taken: what changed is said, and the missing acknowledgement.
        if (sent) *sent = Sent::HeldWithoutAck;
        if (table == kAddressTable) TellAddress(address, written.BusAddress.Address, write);
        err_ << what << ": not acknowledged, but the regulator holds it" << Qt::endl;
        if (printChanges) {
            for (const FieldDesc& field : TableFields(static_cast<unsigned>(table))) {
                if (SameValue(field, before, written)) continue;
                out_ << field.name << ": " << FieldText(before, field) << " → " << FieldText(written, field)
                     << '\n';
            }
            out_.flush();
        }
        return NoAnswer;
    }
    if (!write.acknowledged) {
        if (sent && write.ackStatus == 0) *sent = Sent::Unconfirmed;
        return WriteResult(what, write.ackStatus);
    }
    if (sent) *sent = Sent::Acknowledged;
    if (table == kAddressTable) TellAddress(address, written.BusAddress.Address, write);
    if (!write.readBack) {
        err_ << what
             << ": the write was acknowledged but could not be verified: no valid answer to the read-back"
             << Qt::endl;
        return NoAnswer;
    }
    const RegulatorImage& held = link_.Image();
    for (const FieldMismatch& m : write.mismatches) {
        const QString text = QStringLiteral("%1 %2: sent %3, the regulator holds %4")
                                 .arg(what, QLatin1String(m.field->name), FieldText(written, *m.field),
                                      FieldText(held, *m.field));
        err_ << text << Qt::endl;
        if (notKept) notKept->append(text);
    }
    // Its table may say the new address, but the regulator did not move: the address did not take.
    const bool stayed = write.StayedAtOldAddress();
    const bool addressHeldOtherwise =
        std::any_of(write.mismatches.begin(), write.mismatches.end(),
                    [](const FieldMismatch& m) { return std::strcmp(m.field->name, "Address") == 0; });
    if (stayed && !addressHeldOtherwise && notKept)
        notKept->append(QStringLiteral("%1 Address: sent %2, the regulator still answers at address %3")
                            .arg(what)
                            .arg(written.BusAddress.Address)
                            .arg(write.answeredAt));
    if (printChanges) {
        // The fields the regulator holds as sent; the others were named on err.
        const auto heldOtherwise = [&](const FieldDesc& field) {
            if (stayed && std::strcmp(field.name, "Address") == 0) return true;
            return std::any_of(write.mismatches.begin(), write.mismatches.end(),
                               [&field](const FieldMismatch& m) { return m.field == &field; });
        };
        for (const FieldDesc& field : TableFields(static_cast<unsigned>(table))) {
            if (SameValue(field, before, written) || heldOtherwise(field)) continue;
            out_ << field.name << ": " << FieldText(before, field) << " → " << FieldText(held, field) << '\n';
        }
        out_.flush();
    }
    return write.Verified() ? Done : HeldOtherwise;
}

void CliTool::TellAddress(int oldAddress, int newAddress, const VerifiedWrite& write) {
    if (newAddress == oldAddress) return;
    if (!write.readBack)
        err_ << "the regulator answers neither at its new address " << newAddress << " nor at " << oldAddress
             << Qt::endl;
    else if (write.answeredAt == newAddress)
        err_ << "the regulator answers at its new address " << newAddress << Qt::endl;
    else
        err_ << "the regulator still answers at address " << write.answeredAt << ", not at " << newAddress
             << Qt::endl;
}

void CliTool::Journal(const QList<JournalRecord>& records) {
    if (records.isEmpty()) return;
    QString problem;
    if (ChangeJournal(journalPath_.isEmpty() ? ChangeJournal::DefaultPath() : journalPath_)
            .Append(records, &problem))
        return;
    // The write itself stands: its own result follows as it is.
    err_ << "the change journal cannot be written: " << problem << "; " << records.size()
         << (records.size() == 1 ? " change" : " changes") << " not recorded" << Qt::endl;
}

int CliTool::WriteResult(const QString& what, std::uint8_t ackStatus) {
    if (ackStatus == kRangeError) {
        err_ << what << ": refused by the regulator (a value out of range)" << Qt::endl;
        return Refused;
    }
    if (ackStatus != 0)
        err_ << what << ": refused by the regulator (status " << ackStatus << ")" << Qt::endl;
    else
        err_ << what << ": no acknowledgement" << Qt::endl;
    return NoAnswer;
}

int CliTool::Eeprom() {
    link_.ClearAckStatus();
    if (link_.StoreToEeprom()) return Done;
    return WriteResult(QStringLiteral("EEPROM store"), link_.AckStatus());
}

int CliTool::Monitor(double intervalSeconds, int count, bool json, const std::vector<int>& stations) {
    // Lines that scripts read: the same numbers and time of day in every locale.
    const QLocale c = QLocale::c();
    const bool several = stations.size() > 1;
    StationSchedule schedule(std::chrono::milliseconds(static_cast<qint64>(intervalSeconds * 1000)));
    for (int address : stations) schedule.Add(address, StationSchedule::Clock::now());
    const qint64 reads = static_cast<qint64>(count) * static_cast<qint64>(stations.size());
    int failed = 0;
    for (qint64 i = 0; count <= 0 || i < reads; ++i) {
        const auto next = schedule.NextDue();
        if (next > StationSchedule::Clock::now())
            std::this_thread::sleep_until(
                std::min(next, StationSchedule::Clock::now() + std::chrono::hours(24)));
        const int address = schedule.Due(StationSchedule::Clock::now());
        if (address < 0) {
            --i;
            continue;
        }
        const auto started = StationSchedule::Clock::now();
        link_.SetDestAddress(address);
        // While the device is gone, at least until the next try: no line faster than that.
        if (reopener_.Gone()) QThread::msleep(static_cast<unsigned long>(reopener_.MsUntilNextTry()));
        const bool gone = PortGone();
        const bool read = !gone && link_.ReadTable(16);
        const bool lost = gone || (!read && PortGone());
        // Without the device no station can answer: none is asked less often for it.
        schedule.Read(address, read || lost, started, StationSchedule::Clock::now());
        const QDateTime now = QDateTime::currentDateTime();
        const QString time = json ? IsoTimeWithOffset(now) : now.time().toString(Qt::ISODate);
        const QString at = several ? QStringLiteral("%1;  ").arg(address) : QString();
        if (!read) {
            ++failed;
            const char* error = lost ? "port unavailable" : "no valid answer";
            err_ << at << time << "  " << error << Qt::endl;
            if (json) {
                QJsonObject line{{"time", time}, {"error", error}};
                if (several) line.insert("address", address);
                out_ << QJsonDocument(line).toJson(QJsonDocument::Compact) << Qt::endl;
            }
            continue;
        }
        const ShownReading shown(link_.Image().Measurements);
        if (json) {
            QJsonObject line = shown.Json();
            line.insert("time", time);
            if (several) line.insert("address", address);
            out_ << QJsonDocument(line).toJson(QJsonDocument::Compact) << Qt::endl;
            continue;
        }
        out_ << at << (shown.Texts(c) + QStringList{time}).join(QStringLiteral(";  ")) << Qt::endl;
    }
    return failed ? NoAnswer : Done;
}

bool CliTool::PortGone() {
    const PortReopener::Change change = reopener_.Check();
    if (change != PortReopener::Change::None) err_ << reopener_.Describe(change) << Qt::endl;
    return reopener_.Gone();
}

int CliTool::Backup() {
    // The texts only name the regulator in the file: one that does not give them is still saved.
    BackupFile::Origin origin;
    origin.program =
        QCoreApplication::applicationName() + QLatin1Char(' ') + QCoreApplication::applicationVersion();
    origin.time = QDateTime::currentDateTime();
    origin.address = link_.GetDestAddress();
    if (link_.ReadIdentText(Link::kTypeTextCommand)) origin.typeText = Text(link_.TypeText());
    if (link_.ReadIdentText(Link::kVersionTextCommand)) origin.versionText = Text(link_.VersionText());
    for (int table : Catalog::BuiltIn().FileTables()) {
        if (!link_.ReadTable(table)) {
            backupFile_->cancelWriting();
            err_ << "table " << table << ": no valid answer; nothing saved" << Qt::endl;
            return NoAnswer;
        }
    }
    // The new file replaces the old one only once all of it is safely written: commit() alone
    // does not report a failing final flush, so the flush is checked first.
    const QByteArray text = BackupFile::Text(link_.Image(), origin);
    const bool written = backupFile_->write(text) == text.size() && backupFile_->flush() &&
                         backupFile_->error() == QFileDevice::NoError;
    if (!written || !backupFile_->commit()) {
        err_ << "cannot write " << backupPath_ << ": " << backupFile_->errorString() << "; nothing saved"
             << Qt::endl;
        if (backupFile_->isOpen()) backupFile_->cancelWriting();
        return Usage;
    }
    return Done;
}

int CliTool::Restore() {
    // A signal ends the restore after the table under way, never inside it.
    const StopSignals stopSignals;
    const QList<int>& tables = restoreFile_.tables();
    for (qsizetype i = 0; i < tables.size(); ++i) {
        if (StopSignals::Requested()) {
            err_ << "restore of " << restorePath_ << " stopped by signal " << StopSignals::Signal()
                 << " before table " << tables[i] << Qt::endl;
            RestoreSummary(tables, i, {}, i);
            return Interrupted;
        }
        Sent sent = Sent::No;
        QStringList notKept;
        const int status = WriteFields(tables[i], restoreFile_.fields(tables[i]), false, &sent, &notKept);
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
        RestoreSummary(tables, sent == Sent::HeldWithoutAck ? i + 1 : i, notKept,
                       sent == Sent::No ? i : i + 1);
        return status;
    }
    return Done;
}

void CliTool::RestoreSummary(const QList<int>& tables, qsizetype kept, const QStringList& notKept,
                             qsizetype notWritten) {
    err_ << "written: " << TableList(tables.mid(0, kept)) << Qt::endl;
    err_ << "not kept: " << (notKept.isEmpty() ? QStringLiteral("none") : notKept.join(QStringLiteral("; ")))
         << Qt::endl;
    err_ << "not written: " << TableList(tables.mid(notWritten)) << Qt::endl;
}

int CliTool::Diff(bool json) {
    for (int table : restoreFile_.tables()) {
        if (!link_.ReadTable(table)) {
            err_ << "table " << table << ": no valid answer" << Qt::endl;
            return NoAnswer;
        }
    }
    const RegulatorImage& regulator = link_.Image();
    RegulatorImage inFile = regulator;
    restoreFile_.Apply(inFile);
    QJsonArray differences;
    for (int table : restoreFile_.tables()) {
        for (const FieldDesc& field : TableFields(static_cast<unsigned>(table))) {
            if (SameValue(field, inFile, regulator)) continue;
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
