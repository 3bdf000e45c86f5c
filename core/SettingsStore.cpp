#include "SettingsStore.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRegularExpression>
#include <QSettings>
#include <QStringList>

#include "LockHolder.h"
#include "SharedFolder.h"
#include "WrittenFile.h"

namespace {
QString KeyPath(const QString& section, const QString& key) { return section + QLatin1Char('/') + key; }

// Another instance writes the file in a moment; Qt's own settings wait for it the same way.
constexpr int kLockWaitMs = 2000;

#ifdef Q_OS_WIN
const QString kRegistryKey = QStringLiteral("HKEY_CURRENT_USER\\Velkast");
#endif

QString Text(const QVariant& value) {
    return value.typeId() == QMetaType::QStringList ? value.toStringList().join(QStringLiteral(", "))
                                                    : value.toString();
}

QMap<QString, QString> ReadAll(QSettings& settings) {
    QMap<QString, QString> values;
    for (const QString& key : settings.allKeys()) values.insert(key, Text(settings.value(key)));
    return values;
}

// A key as Qt's INI format writes it: letters, digits, "_", "-" and "." as they are, "/" within a
// key as "\", everything else as %XX or %UXXXX.
QByteArray IniKey(const QString& key) {
    QByteArray text;
    for (const QChar c : key) {
        const char16_t u = c.unicode();
        if (u == u'/')
            text += '\\';
        else if ((u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') ||
                 u == u'_' || u == u'-' || u == u'.')
            text += char(u);
        else if (u <= 0xFF)
            text += '%' + QByteArray::number(u, 16).toUpper().rightJustified(2, '0');
        else
            text += "%U" + QByteArray::number(u, 16).toUpper().rightJustified(4, '0');
    }
    return text;
}

// A value as Qt's INI format reads it back as the same text: in quotes, with "\" escapes, unless
// it is plain.
QByteArray IniValue(const QString& value) {
    bool plain = !value.startsWith(QLatin1Char(' ')) && !value.endsWith(QLatin1Char(' '));
    // Qt reads a value that starts with "@" as a typed one, and "@@" as a text starting "@".
    QByteArray text = value.startsWith(QLatin1Char('@')) ? QByteArray("@") : QByteArray();
    bool hexEscaped = false;  // a hex escape runs on over the hex digits after it
    for (const QChar c : value) {
        const char16_t u = c.unicode();
        const bool hexDigit =
            (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F');
        if (u < 0x20 || u == u'"' || u == u'\\' || (hexEscaped && hexDigit)) {
            plain = false;
            hexEscaped = false;
            if (u == u'"' || u == u'\\') {
                text += '\\';
                text += char(u);
            } else if (u == u'\n') {
                text += "\\n";
            } else if (u == u'\r') {
                text += "\\r";
            } else if (u == u'\t') {
                text += "\\t";
            } else {
                text += "\\x" + QByteArray::number(u, 16);
                hexEscaped = true;
            }
            continue;
        }
        hexEscaped = false;
        if (u == u';' || u == u',' || u == u'=') plain = false;
        text += QString(c).toUtf8();
    }
    return plain ? text : '"' + text + '"';
}

QByteArray IniText(const QMap<QString, QString>& values) {
    // Keys without a section are Qt's "General" section, first.
    QMap<QString, QList<std::pair<QString, QString>>> sections;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        const qsizetype slash = it.key().indexOf(QLatin1Char('/'));
        const QString section = slash < 0 ? QString() : it.key().left(slash);
        sections[section].append({it.key().mid(slash + 1), it.value()});
    }
    QByteArray text;
    for (auto it = sections.cbegin(); it != sections.cend(); ++it) {
        if (!text.isEmpty()) text += '\n';
        text += '[' + (it.key().isEmpty() ? QByteArray("General") : IniKey(it.key())) + "]\n";
        for (const auto& [key, value] : it.value()) text += IniKey(key) + '=' + IniValue(value) + '\n';
    }
    return text;
}
}  // namespace

#ifdef Q_OS_WIN
SettingsStore::SettingsStore() { Load(); }
#else
SettingsStore::SettingsStore()
    : path_(QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Velkast")).fileName()) {
    Load();
}
#endif

SettingsStore::SettingsStore(const QString& iniPath) : path_(QFileInfo(iniPath).absoluteFilePath()) {
    Load();
}

SettingsStore::~SettingsStore() {
    if (!changes_.isEmpty()) Sync();
}

QString SettingsStore::FileName() const {
#ifdef Q_OS_WIN
    if (path_.isEmpty()) return kRegistryKey;
#endif
    return path_;
}

void SettingsStore::Load() {
    if (path_.isEmpty()) {
#ifdef Q_OS_WIN
        QSettings registry(kRegistryKey, QSettings::NativeFormat);
        values_ = ReadAll(registry);
#endif
        return;
    }
    RemoveStaleLock();
    const QFileInfo file(path_);
    // A link someone else may have planted gives no settings, and gives way to our own file.
    if (file.isSymLink() && OthersMayWrite(file.absolutePath())) {
        QFile::remove(path_);
    } else if (file.exists() || file.isSymLink()) {
        QSettings ini(path_, QSettings::IniFormat);
        values_ = ReadAll(ini);
        return;
    }
    // The store exists from the first run on, even before anything is written to it.
    QDir().mkpath(file.absolutePath());
    WrittenFile empty(path_);
    if (empty.open(QIODevice::WriteOnly)) empty.commit();
}

int SettingsStore::ReadInteger(const QString& section, const QString& key, int defaultValue) const {
    const auto it = values_.constFind(KeyPath(section, key));
    if (it == values_.cend()) return defaultValue;
    bool ok = false;
    const int number = it->trimmed().toInt(&ok, 10);
    return ok ? number : defaultValue;
}

void SettingsStore::WriteInteger(const QString& section, const QString& key, int value) {
    WriteText(section, key, QString::number(value));
}

QString SettingsStore::ReadText(const QString& section, const QString& key) const {
    return values_.value(KeyPath(section, key));
}

void SettingsStore::WriteText(const QString& section, const QString& key, const QString& value) {
    values_.insert(KeyPath(section, key), value);
    changes_.insert(KeyPath(section, key), value);
}

void SettingsStore::Remove(const QString& section, const QString& key) {
    values_.remove(KeyPath(section, key));
    changes_.insert(KeyPath(section, key), std::nullopt);
}

QMap<QString, QString> SettingsStore::ReadSection(const QString& section) const {
    QMap<QString, QString> result;
    const QString prefix = section + QLatin1Char('/');
    for (auto it = values_.lowerBound(prefix); it != values_.cend() && it.key().startsWith(prefix); ++it) {
        const QString key = it.key().mid(prefix.size());
        if (!key.contains(QLatin1Char('/'))) result.insert(key, it.value());
    }
    return result;
}

bool SettingsStore::Sync() {
    syncError_.clear();
    if (changes_.isEmpty()) return true;
    if (path_.isEmpty()) {
#ifdef Q_OS_WIN
        QSettings registry(kRegistryKey, QSettings::NativeFormat);
        for (auto it = changes_.cbegin(); it != changes_.cend(); ++it) {
            if (*it)
                registry.setValue(it.key(), **it);
            else
                registry.remove(it.key());
        }
        registry.sync();
        if (registry.status() != QSettings::NoError) {
            syncError_ = tr("the registry refused the values");
            return false;
        }
        changes_.clear();
#endif
        return true;
    }
    if (!WriteIni()) return false;
    changes_.clear();
    return true;
}

// What the file holds now, with the values set since the last Sync, written whole.
bool SettingsStore::WriteIni() {
    const QFileInfo file(path_);
    if (file.isSymLink() && OthersMayWrite(file.absolutePath())) {
        if (!QFile::remove(path_)) {
            syncError_ = WrittenFile::Refusal(path_);
            return false;
        }
    }
    QDir().mkpath(file.absolutePath());
    RemoveStaleLock();
    const QString lockPath = path_ + QStringLiteral(".lock");
    QLockFile lock(lockPath);
    // A lock that cannot be made at all (no room, no right) leaves the write below to fail, and
    // to say why.
    if (!lock.tryLock(kLockWaitMs) && lock.error() == QLockFile::LockFailedError) {
        syncError_ = tr("%1 is held by %2")
                         .arg(QDir::toNativeSeparators(lockPath), LockHolder::Of(lockPath).Described());
        return false;
    }
    QMap<QString, QString> values;
    if (QFileInfo::exists(path_)) {
        QSettings ini(path_, QSettings::IniFormat);
        values = ReadAll(ini);
    }
    for (auto it = changes_.cbegin(); it != changes_.cend(); ++it) {
        if (*it)
            values.insert(it.key(), **it);
        else
            values.remove(it.key());
    }
    const QByteArray text = IniText(values);
    WrittenFile out(path_);
    // commit() alone does not report a failing final flush.
    if (!out.open(QIODevice::WriteOnly) || out.write(text) != text.size() || !out.flush() ||
        out.error() != QFileDevice::NoError || !out.commit()) {
        syncError_ = out.errorString();
        return false;
    }
    values_ = values;
    return true;
}

// A process killed while it wrote the settings leaves its lock, and the file it was writing
// beside them (named as QSaveFile names it, made after the lock was taken). Anything older, or
// named otherwise, is not of that write and stays.
void SettingsStore::RemoveStaleLock() {
    const QString lockPath = path_ + QStringLiteral(".lock");
    const QFileInfo lockFile(lockPath);
    if (!lockFile.exists()) return;
    const LockHolder holder = LockHolder::Of(lockPath);
    if (holder.pid == 0 || holder.running) return;
    const QDateTime locked = lockFile.lastModified();
    if (!QFile::remove(lockPath)) {
        Note(QT_TR_NOOP("%1 was left by %2, which no longer runs, and cannot be removed"),
             {QDir::toNativeSeparators(lockPath), holder.Described()});
        return;
    }
    Note(QT_TR_NOOP("removed %1, left by %2, which no longer runs"),
         {QDir::toNativeSeparators(lockPath), holder.Described()});
    const QFileInfo ini(path_);
    const QRegularExpression cut(
        QStringLiteral("^%1\\.[A-Za-z]{6}$").arg(QRegularExpression::escape(ini.fileName())));
    const QFileInfoList beside = QDir(ini.absolutePath())
                                     .entryInfoList({ini.fileName() + QStringLiteral(".??????")},
                                                    QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo& file : beside) {
        if (!cut.match(file.fileName()).hasMatch() || file.isSymLink() ||
            file.lastModified() < locked.addSecs(-1))
            continue;
        if (QFile::remove(file.absoluteFilePath()))
            Note(QT_TR_NOOP("removed %1, left by a write of the settings that was cut short"),
                 {QDir::toNativeSeparators(file.absoluteFilePath())});
    }
}

void SettingsStore::Note(const char* text, const QStringList& args) { notes_.append({text, args}); }

QStringList SettingsStore::TakeNotes() {
    QStringList notes;
    for (const auto& [text, args] : std::exchange(notes_, {})) {
        QString note = tr(text);
        for (const QString& arg : args) note = note.arg(arg);
        notes.append(note);
    }
    return notes;
}
