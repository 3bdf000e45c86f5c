#include "CliTool.h"

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QSaveFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QLocale>
#include <QThread>

#include "Cp1250.h"
#include "FieldValues.h"
#include "Link.h"
#include "NumberFormat.h"

namespace {
constexpr std::uint8_t kRangeError = 2;  // FC of the regulator's refusal

// The tables a backup holds, in the order a restore writes them. The clock is left out (a
// restored time would be stale) and the bus address comes last, since writing it moves the
// station away from the address the other writes go to.
constexpr int kBackupTables[] = {0, 1, 2, 4, 5, 6, 17, 8, 9, 10, 11, 12, 13, 14, 7};

QString Text(const std::array<std::uint8_t, Link::kTextSize>& bytes) {
    const auto* data = reinterpret_cast<const char*>(bytes.data());
    return FromCp1250(QByteArray(data, static_cast<qsizetype>(qstrnlen(data, bytes.size()))));
}
}  // namespace

CliTool::CliTool(Link& link, QTextStream& out, QTextStream& err) : link_(link), out_(out), err_(err) {}

bool CliTool::ParseTable(const QString& text, int& table) {
    bool ok = false;
    table = text.toInt(&ok, 10);
    if (!ok || table < 0 || table >= kTableCount) {
        err_ << "not a table number (0 to 19): " << text << Qt::endl;
        return false;
    }
    return true;
}

int CliTool::Probe() {
    const int da = link_.GetDestAddress();
    if (link_.ProbeStation()) {
        out_ << "station " << da << " answers" << Qt::endl;
        return Done;
    }
    err_ << "no answer from station " << da << Qt::endl;
    return NoAnswer;
}

int CliTool::Scan(int first, int last) {
    const std::uint8_t chosen = link_.GetDestAddress();
    int found = 0;
    for (int address = first; address <= last; ++address) {
        link_.SetDestAddress(address);
        if (link_.ProbeStation()) {
            out_ << address << Qt::endl;
            ++found;
        }
    }
    link_.SetDestAddress(chosen);
    if (found == 0) err_ << "no station answered" << Qt::endl;
    return found ? Done : NoAnswer;
}

int CliTool::Ident() {
    const int type = link_.ReadIdentText(0);
    const int version = link_.ReadIdentText(4);
    if (type) out_ << "type: " << Text(link_.TypeText()) << Qt::endl;
    if (version) out_ << "version: " << Text(link_.VersionText()) << Qt::endl;
    if (!(type & version)) {
        err_ << "no valid answer to the " << (type ? "version" : "type") << " text request" << Qt::endl;
        return NoAnswer;
    }
    return Done;
}

int CliTool::Read(const QStringList& tables, bool json) {
    if (tables.isEmpty()) {
        err_ << "read: name at least one table" << Qt::endl;
        return Usage;
    }
    QList<int> numbers;
    for (const QString& text : tables) {
        int table = 0;
        if (!ParseTable(text, table)) return Usage;
        numbers << table;
    }
    QJsonObject all;
    int status = Done;
    for (int table : numbers) {
        if (!link_.ReadTable(table)) {
            err_ << "table " << table << ": no valid answer" << Qt::endl;
            status = NoAnswer;
            continue;
        }
        const auto fields = TableFields(static_cast<unsigned>(table));
        if (json) {
            QJsonObject group;
            for (const FieldDesc& field : fields) group.insert(QLatin1String(field.name), FieldJson(link_.Image(), field));
            all.insert(QString::number(table), group);
            continue;
        }
        PrintTable(out_, table, numbers.size() > 1);
        out_.flush();
    }
    if (json) out_ << QJsonDocument(all).toJson(QJsonDocument::Indented);
    return status;
}

int CliTool::Write(const QStringList& args) {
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
    Changes changes;
    for (const QString& arg : args.mid(1)) {
        const qsizetype eq = arg.indexOf(QLatin1Char('='));
        const FieldDesc* field = eq > 0 ? FindField(static_cast<unsigned>(table), arg.left(eq)) : nullptr;
        if (!field) {
            err_ << "table " << table << " has no field " << (eq > 0 ? arg.left(eq) : arg) << "; its fields:";
            for (const FieldDesc& f : TableFields(static_cast<unsigned>(table))) err_ << ' ' << f.name;
            err_ << Qt::endl;
            return Usage;
        }
        changes.append({field, arg.mid(eq + 1)});
    }
    // Check every value before anything goes on the line.
    RegulatorImage probe{};
    for (const auto& [field, value] : changes) {
        if (!SetField(probe, *field, value)) {
            err_ << "not a value for " << field->name << ": " << value << Qt::endl;
            return Usage;
        }
    }
    return WriteFields(table, changes);
}

int CliTool::WriteFields(int table, const Changes& changes) {
    // Fields not named keep what the regulator holds now.
    if (!link_.ReadTable(table)) {
        err_ << "table " << table << ": no valid answer to the read before writing" << Qt::endl;
        return NoAnswer;
    }
    for (const auto& [field, value] : changes) SetField(link_.Image(), *field, value);
    link_.ClearAckStatus();
    if (link_.WriteTable(table)) return Done;
    return WriteResult(QStringLiteral("table %1").arg(table));
}

int CliTool::WriteResult(const QString& what) {
    if (link_.AckStatus() == kRangeError) {
        err_ << what << ": refused by the regulator (a value out of range)" << Qt::endl;
        return Refused;
    }
    if (link_.AckStatus() != 0)
        err_ << what << ": refused by the regulator (status " << link_.AckStatus() << ")" << Qt::endl;
    else
        err_ << what << ": no acknowledgement" << Qt::endl;
    return NoAnswer;
}

int CliTool::Eeprom() {
    link_.ClearAckStatus();
    if (link_.StoreToEeprom()) return Done;
    return WriteResult(QStringLiteral("EEPROM store"));
}

int CliTool::Monitor(double intervalSeconds, int count) {
    const QLocale locale;
    int good = 0;
    for (int i = 0; count <= 0 || i < count; ++i) {
        if (i > 0) QThread::msleep(static_cast<unsigned long>(intervalSeconds * 1000));
        if (!link_.ReadTable(16)) {
            err_ << QTime::currentTime().toString(locale.timeFormat(QLocale::LongFormat)) << "  no valid answer"
                 << Qt::endl;
            continue;
        }
        ++good;
        const MeasurementsData& m = link_.Image().Measurements;
        const QString water = FormatPanelValue(m.WaterTemp, locale);
        const QString setpoint = FormatPanelValue(m.SetpointTemp, locale);
        // The deviation is taken from the texts shown, as the main window does.
        const QString deviation = FormatPanelValue(locale.toDouble(water) - locale.toDouble(setpoint), locale);
        const QStringList fields{water,
                                 FormatPanelValue(m.OutdoorTemp, locale),
                                 setpoint,
                                 FormatPanelValue(m.Attenuation, locale),
                                 deviation,
                                 QTime::currentTime().toString(locale.timeFormat(QLocale::LongFormat))};
        out_ << fields.join(QStringLiteral(";  ")) << Qt::endl;
    }
    return good > 0 ? Done : NoAnswer;
}

void CliTool::PrintTable(QTextStream& out, int table, bool header) {
    if (header) out << "[table " << table << "]\n";
    for (const FieldDesc& field : TableFields(static_cast<unsigned>(table)))
        out << field.name << '=' << FieldText(link_.Image(), field) << '\n';
}

int CliTool::Backup(const QString& path) {
    for (int table : kBackupTables) {
        if (!link_.ReadTable(table)) {
            err_ << "table " << table << ": no valid answer; nothing saved" << Qt::endl;
            return NoAnswer;
        }
    }
    // Written whole or not at all.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        err_ << "cannot write " << path << ": " << file.errorString() << Qt::endl;
        return Usage;
    }
    QTextStream out(&file);
    for (int table : kBackupTables) PrintTable(out, table, true);
    out.flush();
    if (!file.commit()) {
        err_ << "cannot write " << path << ": " << file.errorString() << Qt::endl;
        return Usage;
    }
    return Done;
}

int CliTool::Restore(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        err_ << "cannot read " << path << ": " << file.errorString() << Qt::endl;
        return Usage;
    }
    // The whole file is checked before anything goes on the line.
    QMap<int, Changes> changes;
    int table = -1;
    int lineNumber = 0;
    RegulatorImage probe{};
    const QList<int> allowed(std::begin(kBackupTables), std::end(kBackupTables));
    while (!file.atEnd()) {
        ++lineNumber;
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
        const auto where = [&] { return QStringLiteral("%1:%2: ").arg(path).arg(lineNumber); };
        if (line.startsWith(QStringLiteral("[table ")) && line.endsWith(QLatin1Char(']'))) {
            bool ok = false;
            table = line.mid(7, line.size() - 8).toInt(&ok);
            if (!ok || !allowed.contains(table)) {
                err_ << where() << "not a table a backup holds: " << line << Qt::endl;
                return Usage;
            }
            changes[table];
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        const FieldDesc* field = table >= 0 && eq > 0 ? FindField(static_cast<unsigned>(table), line.left(eq)) : nullptr;
        if (!field) {
            err_ << where() << (table < 0 ? "a field before any [table N]" : "no such field in table " + QString::number(table))
                 << ": " << line << Qt::endl;
            return Usage;
        }
        if (!SetField(probe, *field, line.mid(eq + 1))) {
            err_ << where() << "not a value for " << field->name << ": " << line.mid(eq + 1) << Qt::endl;
            return Usage;
        }
        changes[table].append({field, line.mid(eq + 1)});
    }
    if (changes.isEmpty()) {
        err_ << path << ": no tables" << Qt::endl;
        return Usage;
    }
    for (int t : kBackupTables) {
        if (!changes.contains(t)) continue;
        if (const int status = WriteFields(t, changes[t]); status != Done) return status;
    }
    return Done;
}
