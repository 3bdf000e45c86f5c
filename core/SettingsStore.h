#pragma once

#include <QMap>
#include <QSettings>
#include <QString>

// The user's settings "Velkast": one section per sub-key, every value the decimal text of an
// integer but a device path. The registry on Windows, $XDG_CONFIG_HOME/Velkast.ini elsewhere.
class SettingsStore {
public:
    SettingsStore();
    explicit SettingsStore(const QString& iniPath);

    // A value that is missing or holds no integer gives the default, for that value alone.
    int ReadInteger(const QString& section, const QString& key, int defaultValue) const;
    void WriteInteger(const QString& section, const QString& key, int value);
    // A text as stored, empty when missing.
    QString ReadText(const QString& section, const QString& key) const;
    void WriteText(const QString& section, const QString& key, const QString& value);
    void Remove(const QString& section, const QString& key);

    // All keys of a section with their texts.
    QMap<QString, QString> ReadSection(const QString& section) const;

    QString FileName() const { return settings_.fileName(); }
    // Writes what was set; false when the store could not be written.
    bool Sync();

private:
    mutable QSettings settings_;
};
