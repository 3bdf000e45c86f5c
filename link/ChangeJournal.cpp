/*
 * Logs field changes as one JSON object per line in a file that several programs may append to.
 * Append() turns records into lines with Line() and adds them under a lock file, first moving a
 * file grown too large to a single older one ending in .1. Read() goes through the older file and
 * then the current one, and Parse() sorts out damaged lines, which are counted but not returned.
 */
#include "ChangeJournal.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QLockFile>
#include <QStandardPaths>

namespace {
constexpr int kLockWaitMs = 5000;

// Qt::ISODate writes no offset for a local time, so the time is first given a fixed one: 14:05 two
// hours ahead of UTC ends in T14:05:00+02:00.
QString IsoTime(const QDateTime& time) {
    return time.toOffsetFromUtc(time.offsetFromUtc()).toString(Qt::ISODate);
}

// A missing file is no error, just an empty journal. records and skipped add up over calls; a
// blank line counts as neither.
void ReadFile(const QString& path, QList<JournalRecord>& records, int& skipped, QString& error) {
    QFile file(path);
    if (!file.exists()) return;
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return;
    }
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        if (line.isEmpty()) continue;
        if (auto record = ChangeJournal::Parse(line))
            records.append(*record);
        else
            ++skipped;
    }
}
}  // namespace

ChangeJournal::ChangeJournal(QString path) : path_(std::move(path)) {}

QString ChangeJournal::DefaultPath() {
    // The generic folder, not the application's: the program and the command-line tool have
    // different application names and share one journal.
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/kalvetra/journal.jsonl");
}

QString ChangeJournal::UserName() {
    for (const char* name : {"USER", "USERNAME", "LOGNAME"}) {
        QString user = qEnvironmentVariable(name);
        if (!user.isEmpty()) return user;
    }
    // A service or a container may set none of them; the home folder is named after the user.
    const QString home = QDir::home().dirName();
    return home.isEmpty() ? QStringLiteral("unknown") : home;
}

QByteArray ChangeJournal::Line(const JournalRecord& r) {
    const QString source = r.who.isEmpty() ? r.source : r.source + QLatin1Char(':') + r.who;
    QJsonObject object{
        {"time", IsoTime(r.time)}, {"source", source},       {"port", r.port},   {"address", r.address},
        {"type", r.type},          {"table", r.table},       {"field", r.field}, {"old", r.oldValue},
        {"new", r.newValue},       {"verified", r.verified},
    };
    // Only a write held without its acknowledgement says so; every other record was acknowledged.
    if (!r.acknowledged) object.insert("acknowledged", false);
    // Compact output has no line breaks, and those inside strings are escaped, so a record stays
    // on the one line ReadFile() expects.
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// Time, source, table, field and verified must be there with the right type; the rest falls back
// to defaults, acknowledged to true because Line() writes it only when false.
std::optional<JournalRecord> ChangeJournal::Parse(const QByteArray& line) {
    QJsonParseError problem;
    const QJsonDocument document = QJsonDocument::fromJson(line, &problem);
    if (problem.error != QJsonParseError::NoError || !document.isObject()) return std::nullopt;
    const QJsonObject o = document.object();
    if (!o.value("time").isString() || !o.value("source").isString() || !o.value("table").isDouble() ||
        !o.value("field").isString() || !o.value("verified").isBool())
        return std::nullopt;
    JournalRecord r;
    r.time = QDateTime::fromString(o.value("time").toString(), Qt::ISODate);
    if (!r.time.isValid()) return std::nullopt;
    const QString source = o.value("source").toString();
    // Split at the first colon: "cli:a:b" gives source "cli" and who "a:b", so a source must not
    // hold a colon itself.
    const qsizetype colon = source.indexOf(QLatin1Char(':'));
    r.source = colon < 0 ? source : source.left(colon);
    r.who = colon < 0 ? QString() : source.mid(colon + 1);
    r.port = o.value("port").toString();
    r.address = o.value("address").toInt();
    r.type = o.value("type").toString();
    r.table = o.value("table").toInt();
    r.field = o.value("field").toString();
    r.oldValue = o.value("old");
    r.newValue = o.value("new");
    r.verified = o.value("verified").toBool();
    r.acknowledged = o.value("acknowledged").toBool(true);
    return r;
}

QString ChangeJournal::ValueText(const QJsonValue& value) {
    if (!value.isDouble()) return QStringLiteral("?");
    // The fewest digits that read back as the same double: 0.1, not 0.10000000000000001.
    return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
}

bool ChangeJournal::Append(const QList<JournalRecord>& records, QString* error) {
    const auto fail = [error](const QString& reason) {
        if (error) *error = reason;
        return false;
    };
    if (records.isEmpty()) return true;
    const QFileInfo info(path_);
    // The lock file lies in the same folder, so the folder must exist before the lock is tried.
    if (!QDir().mkpath(info.absolutePath()))
        return fail(QCoreApplication::translate("ChangeJournal", "%1: the folder cannot be made")
                        .arg(info.absolutePath()));

    // Held until return, so size check, rotation and write are one step for other programs using
    // Append().
    QLockFile lock(path_ + QStringLiteral(".lock"));
    if (!lock.tryLock(kLockWaitMs)) {
        return fail(
            lock.error() == QLockFile::LockFailedError
                ? QCoreApplication::translate("ChangeJournal", "%1: held by another program").arg(path_)
                : QCoreApplication::translate("ChangeJournal", "%1.lock: cannot be made").arg(path_));
    }
    QFile file(path_);
    if (file.exists() && file.size() > kRotateBytes) {
        const QString older = path_ + QStringLiteral(".1");
        // QFile::rename() does not replace an existing file.
        QFile::remove(older);
        if (!file.rename(older)) return fail(QStringLiteral("%1: %2").arg(path_, file.errorString()));
        // After the rename the object names the older file; without this the new lines would go
        // there.
        file.setFileName(path_);
    }
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return fail(QStringLiteral("%1: %2").arg(path_, file.errorString()));
    QByteArray lines;
    for (const JournalRecord& record : records) lines += Line(record) + '\n';
    const qint64 before = file.size();
    // write() may only fill a buffer; flush() brings a full disk to light while the lines can
    // still be cut off again.
    if (file.write(lines) != lines.size() || !file.flush()) {
        const QString reason = file.errorString();
        // A line cut short would spoil the line after it.
        file.resize(before);
        return fail(QStringLiteral("%1: %2").arg(path_, reason));
    }
    return true;
}

QList<JournalRecord> ChangeJournal::Read(QString* error, int* skipped) const {
    QList<JournalRecord> records;
    int damaged = 0;
    QString problem;
    // Older file first, so records come in the order written. If one file cannot be opened, the
    // other's records are still returned beside the error.
    ReadFile(path_ + QStringLiteral(".1"), records, damaged, problem);
    ReadFile(path_, records, damaged, problem);
    if (error) *error = problem;
    if (skipped) *skipped = damaged;
    return records;
}
