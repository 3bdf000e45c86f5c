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
#include <cerrno>
#include <filesystem>
#include <system_error>

#include "AppendOpen.h"
#include "IsoTime.h"

namespace {
constexpr int kLockWaitMs = 5000;

// QLockFile tells only that the file could not be made; making it once more tells why.
QString LockReason(const QString& lockPath) {
    QFile probe(lockPath);
    if (!probe.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered))
        return probe.errorString();
    const bool written = probe.write("0", 1) == 1;
    const QString reason = probe.errorString();
    probe.remove();
    return written ? QCoreApplication::translate("ChangeJournal", "the reason is not known") : reason;
}

void ReadFile(const QString& path, QList<JournalRecord>& records, QList<DamagedLine>& damaged,
              QString& error) {
    QFile file(path);
    if (!file.exists()) return;
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return;
    }
    for (int number = 1; !file.atEnd(); ++number) {
        const QByteArray line = file.readLine().trimmed();
        if (line.isEmpty()) continue;
        if (auto record = ChangeJournal::Parse(line))
            records.append(*record);
        else
            damaged.append({path, number});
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
        {"time", IsoTimeWithOffset(r.time)},
        {"source", source},
        {"port", r.port},
        {"address", r.address},
        {"type", r.type},
        {"table", r.table},
        {"field", r.field},
        {"old", r.oldValue},
        {"new", r.newValue},
        {"verified", r.verified},
    };
    // Only a write held without its acknowledgement says so; every other record was acknowledged.
    if (!r.acknowledged) object.insert("acknowledged", false);
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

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
    return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
}

bool ChangeJournal::Append(const QList<JournalRecord>& records, QString* error) {
    const auto fail = [error](const QString& reason) {
        if (error) *error = reason;
        return false;
    };
    if (records.isEmpty()) return true;
    const QFileInfo info(path_);
    // The standard library's folders say why they could not be made, QDir's do not.
    std::error_code made;
    std::filesystem::create_directories(std::filesystem::path(info.absolutePath().toStdU16String()), made);
    if (made)
        return fail(QCoreApplication::translate("ChangeJournal", "%1: the folder cannot be made: %2")
                        .arg(info.absolutePath(), QString::fromLocal8Bit(made.message())));

    QLockFile lock(path_ + QStringLiteral(".lock"));
    if (!lock.tryLock(kLockWaitMs)) {
        return fail(
            lock.error() == QLockFile::LockFailedError
                ? QCoreApplication::translate("ChangeJournal", "%1: held by another program").arg(path_)
                : QCoreApplication::translate("ChangeJournal", "%1.lock: cannot be made: %2")
                      .arg(path_, LockReason(lock.fileName())));
    }
    QFile file(path_);
    if (file.exists() && file.size() > kRotateBytes) {
        const QString older = path_ + QStringLiteral(".1");
        QFile::remove(older);
        if (!file.rename(older)) return fail(QStringLiteral("%1: %2").arg(path_, file.errorString()));
        file.setFileName(path_);
    }
    const int descriptor = OpenForAppend(path_);
    if (descriptor < 0) {
        const int code = errno;
        return fail(code == ELOOP ? QCoreApplication::translate(
                                        "ChangeJournal", "%1: a symbolic link in a folder others may write")
                                        .arg(path_)
                                  : QStringLiteral("%1: %2").arg(path_, qt_error_string(code)));
    }
    // Unbuffered, so that every write reaches the system and a failure carries its reason.
    if (!file.open(descriptor, QIODevice::ReadWrite | QIODevice::Append | QIODevice::Unbuffered,
                   QFileDevice::AutoCloseHandle))
        return fail(QStringLiteral("%1: %2").arg(path_, file.errorString()));
    const qint64 before = file.size();

    QByteArray lines;
    // A last line without its end was cut (a full disk, a power cut): it is ended where it
    // stands, so that it stays one damaged line, found by its number where it was, and the next
    // record starts a line of its own. Moving it to a file aside would be one more file to write
    // on a disk that may just have filled.
    char last = '\n';
    if (before > 0 && (!file.seek(before - 1) || file.read(&last, 1) != 1))
        return fail(QStringLiteral("%1: %2").arg(path_, file.errorString()));
    if (last != '\n') lines += '\n';
    for (const JournalRecord& record : records) lines += Line(record) + '\n';

    // A write the system takes in part is followed by one that fails with the system's reason.
    for (qint64 done = 0; done < lines.size();) {
        const qint64 written = file.write(lines.constData() + done, lines.size() - done);
        if (written <= 0) {
            const QString reason = file.errorString();
            // Whatever part went out is taken back; a part that stays is ended by the next append.
            file.resize(before);
            return fail(QStringLiteral("%1: %2").arg(path_, reason));
        }
        done += written;
    }
    return true;
}

QList<JournalRecord> ChangeJournal::Read(QString* error, QList<DamagedLine>* damaged) const {
    QList<JournalRecord> records;
    QList<DamagedLine> lines;
    QString problem;
    ReadFile(path_ + QStringLiteral(".1"), records, lines, problem);
    ReadFile(path_, records, lines, problem);
    if (error) *error = problem;
    if (damaged) *damaged = lines;
    return records;
}
