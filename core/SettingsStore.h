#pragma once

#include <QCoreApplication>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

// The user's settings "Velkast": one section per sub-key, every value the decimal text of an
// integer but a device path. The registry on Windows, $XDG_CONFIG_HOME/Velkast.ini elsewhere.
//
// The values are read once, at the start, and held; Sync() writes the ones set since into what
// the store holds then (another program's changes to other keys stay). The INI file is written
// whole through WrittenFile, under the lock Qt's own settings take (Velkast.ini.lock): a
// symbolic link in its place in a folder others may write is replaced by a file of its own.
// A lock left by a process that no longer runs is removed, with the file beside the settings
// its cut write left, and each is noted. A file in UTF-16 (with its byte order mark) is read,
// and written again in UTF-8 with every line it held; one that is no text Qt reads gives the
// defaults and is never written over. Either is noted.
class SettingsStore {
    Q_DECLARE_TR_FUNCTIONS(SettingsStore)

public:
    SettingsStore();
    explicit SettingsStore(const QString& iniPath);
    // Writes what was set and not synced.
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // A value that is missing or holds no integer gives the default, for that value alone.
    [[nodiscard]] int ReadInteger(const QString& section, const QString& key, int defaultValue) const;
    void WriteInteger(const QString& section, const QString& key, int value);
    // A text as stored, empty when missing.
    [[nodiscard]] QString ReadText(const QString& section, const QString& key) const;
    void WriteText(const QString& section, const QString& key, const QString& value);
    void Remove(const QString& section, const QString& key);

    // All keys of a section with their texts.
    [[nodiscard]] QMap<QString, QString> ReadSection(const QString& section) const;

    // The INI file's path, or the registry key's.
    [[nodiscard]] QString FileName() const;
    // Writes what was set; false when the store could not be written, the reason in SyncError().
    bool Sync();
    [[nodiscard]] QString SyncError() const { return syncError_; }

    // What the store did on its own that the user should hear of (a stale lock removed), in
    // the program's language as it is when asked; each note once.
    QStringList TakeNotes();

private:
    void Load();
    bool WriteIni();
    void RemoveStaleLock();
    void ConvertToUtf8(const QString& text);
    void Note(const char* text, const QStringList& args);

    QString path_;                                   // the INI file; empty for the registry
    QMap<QString, QString> values_;                  // by "SECTION/key"
    QMap<QString, std::optional<QString>> changes_;  // set, or removed, since the last Sync
    QString syncError_;
    // Why the file is never written over (it holds no text Qt reads), untranslated; or none.
    const char* refusal_ = nullptr;
    QList<std::pair<const char*, QStringList>> notes_;  // untranslated, with their arguments
};
