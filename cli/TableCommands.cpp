#include "TableCommands.h"

#include <QDateTime>
#include <QJsonObject>
#include <algorithm>
#include <cstring>

#include "Catalog.h"
#include "ChangeJournal.h"
#include "FieldValues.h"
#include "Link.h"
#include "PrintJson.h"
#include "SerialChannel.h"
#include "ShownReading.h"
#include "WriteOrder.h"

namespace {
constexpr int kAddressTable = 7;
constexpr int kLiveTable = 16;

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
}  // namespace

TableCommands::TableCommands(Link& link, SerialChannel* channel, QTextStream& out, QTextStream& err,
                             const QString& journalPath, const QString& user)
    : link_(link), channel_(channel), out_(out), err_(err), journalPath_(journalPath), user_(user) {}

QString TableCommands::OutsideRange(int table, const BackupFile::Fields& changes) {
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

bool TableCommands::ParseTable(const QString& text, int& table) {
    bool ok = false;
    table = text.toInt(&ok, 10);
    if (!ok || table < 0 || table >= kTableCount) {
        err_ << "not a table number (0 to 19): " << text << Qt::endl;
        return false;
    }
    return true;
}

int TableCommands::PrepareRead(const QStringList& tables) {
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

int TableCommands::PrepareWrite(const QStringList& args, bool force) {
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

int TableCommands::Read(bool json) {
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

int TableCommands::Write() { return WriteFields(writeTable_, writeChanges_, true); }

int TableCommands::WriteFields(int table, const Changes& changes, bool printChanges, Sent* sent,
                               QStringList* notKept) {
    if (sent) *sent = Sent::No;
    const int address = link_.GetDestAddress();
    WriteOrder order = WriteOrder::Named(table, changes);
    order.common.source = QStringLiteral("cli");
    order.common.who = user_;
    order.common.port = channel_ ? channel_->DevicePath() : QString();
    order.common.address = address;
    const WriteOutcome outcome = WriteVerified(link_, order);
    if (outcome.unreadTable >= 0) {
        err_ << "table " << table << ": no valid answer to the read before writing" << Qt::endl;
        return NoAnswer;
    }
    Journal(outcome.records);
    const VerifiedWrite& write = outcome.writes.first();
    const RegulatorImage& before = outcome.before;
    const RegulatorImage& written = outcome.sent;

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

void TableCommands::TellAddress(int oldAddress, int newAddress, const VerifiedWrite& write) {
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

void TableCommands::Journal(const QList<JournalRecord>& records) {
    if (records.isEmpty()) return;
    QString problem;
    if (ChangeJournal(journalPath_.isEmpty() ? ChangeJournal::DefaultPath() : journalPath_)
            .Append(records, &problem))
        return;
    // The write itself stands: its own result follows as it is.
    err_ << "the change journal cannot be written: " << problem << "; " << records.size()
         << (records.size() == 1 ? " change" : " changes") << " not recorded" << Qt::endl;
}

int TableCommands::WriteResult(const QString& what, std::uint8_t ackStatus) {
    if (ackStatus == Link::kFcAckRefused) {
        err_ << what << ": refused by the regulator (a value out of range)" << Qt::endl;
        return Refused;
    }
    if (ackStatus != 0)
        err_ << what << ": refused by the regulator (status " << ackStatus << ")" << Qt::endl;
    else
        err_ << what << ": no acknowledgement" << Qt::endl;
    return NoAnswer;
}

int TableCommands::Eeprom() {
    link_.ClearAckStatus();
    if (link_.StoreToEeprom()) return Done;
    return WriteResult(QStringLiteral("EEPROM store"), link_.AckStatus());
}
