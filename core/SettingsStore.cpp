#include "SettingsStore.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRegularExpression>
#include <QSettings>
#include <QStringConverter>
#include <QStringList>
#include <QTemporaryFile>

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

// What the INI file at path holds, read as Qt reads UTF-8. A UTF-16 file (told by its byte order
// mark) is decoded into text, which is read from a UTF-8 copy; one that is no whole text, or a
// file with NUL bytes but no mark, is none we can read, and gives no values.
struct IniFile {
    enum Kind { Missing, Utf8, Utf16, NoText };
    Kind kind = Missing;
    QString utf16Text;  // the decoded text of a UTF-16 file
    QMap<QString, QString> values;

    static IniFile Read(const QString& path) {
        IniFile ini;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) return ini;
        const QByteArray bytes = file.readAll();
        if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
            // Stateless: a character cut at the end is an error, not kept for more bytes to come.
            QStringDecoder decoder(QStringConverter::Utf16, QStringConverter::Flag::Stateless);
            ini.utf16Text = decoder(bytes);
            if (decoder.hasError() || bytes.size() % 2 != 0 || !ini.utf16Text.isValidUtf16()) {
                ini.kind = NoText;
                return ini;
            }
            ini.kind = Utf16;
            QTemporaryFile copy;
            if (!copy.open() || copy.write(ini.utf16Text.toUtf8()) < 0 || !copy.flush()) return ini;
            QSettings settings(copy.fileName(), QSettings::IniFormat);
            ini.values = ReadAll(settings);
            return ini;
        }
        if (bytes.contains('\0')) {
            ini.kind = NoText;
            return ini;
        }
        ini.kind = Utf8;
        QSettings settings(path, QSettings::IniFormat);
        ini.values = ReadAll(settings);
        return ini;
    }
};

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
        const IniFile ini = IniFile::Read(path_);
        values_ = ini.values;
        if (ini.kind == IniFile::NoText) {
            refusal_ = QT_TR_NOOP(
                "%1 is no text Qt reads (UTF-16 without its byte order mark, or cut): "
                "it is not written over");
            Note(QT_TR_NOOP("%1 is no text Qt reads (UTF-16 without its byte order mark, or cut): it is "
                            "not read, and not written over; the settings are the defaults"),
                 {QDir::toNativeSeparators(path_)});
        } else if (ini.kind == IniFile::Utf16) {
            ConvertToUtf8(ini.utf16Text);
        }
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
    if (refusal_) {
        syncError_ = tr(refusal_).arg(QDir::toNativeSeparators(path_));
        return false;
    }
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
    const IniFile ini = IniFile::Read(path_);
    if (ini.kind == IniFile::NoText) {
        syncError_ = tr("%1 is no text Qt reads (UTF-16 without its byte order mark, or cut): "
                        "it is not written over")
                         .arg(QDir::toNativeSeparators(path_));
        return false;
    }
    QMap<QString, QString> values = ini.values;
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

// The same text in UTF-8, every line as it stood (comments too), so that Qt reads it from now
// on; where it cannot be written the values were read all the same, and the file stays.
void SettingsStore::ConvertToUtf8(const QString& text) {
    const QString shown = QDir::toNativeSeparators(path_);
    QLockFile lock(path_ + QStringLiteral(".lock"));
    const QByteArray bytes = text.toUtf8();
    WrittenFile out(path_);
    if (lock.tryLock(kLockWaitMs) && out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size() &&
        out.flush() && out.error() == QFileDevice::NoError && out.commit()) {
        Note(QT_TR_NOOP("%1 was in UTF-16: it is read, and now in UTF-8"), {shown});
        return;
    }
    const QString reason =
        out.errorString().isEmpty() ? tr("%1.lock is held by another program").arg(shown) : out.errorString();
    Note(QT_TR_NOOP("%1 is in UTF-16: it is read, but it cannot be written in UTF-8 (%2)"), {shown, reason});
}
