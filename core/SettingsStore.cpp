/*
 * Keeps settings in a QSettings object under "section/key" paths. Integers are stored as decimal
 * text and parsed again on reading, so a damaged value costs only its own default. The default
 * constructor picks the registry or an INI file by platform, while a given path means an INI file
 * everywhere. Sync forces pending changes out and reports whether access failed.
 */
#include "SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
QString KeyPath(const QString& section, const QString& key) { return section + QLatin1Char('/') + key; }

// The store exists from the first run on, even before anything is written to it.
void CreateIfMissing(const QSettings& settings) {
    if (settings.format() != QSettings::IniFormat) return;
    const QFileInfo file(settings.fileName());
    // An existing file must be left alone here, because opening it with WriteOnly below would
    // empty it.
    if (file.exists()) return;
    QDir().mkpath(file.absolutePath());
    QFile(file.absoluteFilePath()).open(QIODevice::WriteOnly);
}
}  // namespace

#ifdef Q_OS_WIN
SettingsStore::SettingsStore()
    : settings_(QStringLiteral("HKEY_CURRENT_USER\\Velkast"), QSettings::NativeFormat) {}
#else
SettingsStore::SettingsStore()
    : settings_(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Velkast")) {
    CreateIfMissing(settings_);
}
#endif

SettingsStore::SettingsStore(const QString& iniPath) : settings_(iniPath, QSettings::IniFormat) {
    CreateIfMissing(settings_);
}

int SettingsStore::ReadInteger(const QString& section, const QString& key, int defaultValue) const {
    const QVariant value = settings_.value(KeyPath(section, key));
    if (!value.isValid()) return defaultValue;
    bool ok = false;
    // Base 10 is fixed, so "010" is 10 and "0x10" gives the default, as does a number too large
    // for int.
    const int number = value.toString().trimmed().toInt(&ok, 10);
    return ok ? number : defaultValue;
}

void SettingsStore::WriteInteger(const QString& section, const QString& key, int value) {
    settings_.setValue(KeyPath(section, key), QString::number(value));
}

QString SettingsStore::ReadText(const QString& section, const QString& key) const {
    return settings_.value(KeyPath(section, key)).toString();
}

void SettingsStore::WriteText(const QString& section, const QString& key, const QString& value) {
    settings_.setValue(KeyPath(section, key), value);
}

void SettingsStore::Remove(const QString& section, const QString& key) {
    settings_.remove(KeyPath(section, key));
}

QMap<QString, QString> SettingsStore::ReadSection(const QString& section) const {
    QMap<QString, QString> result;
    // The group is state of the settings object, which is why settings_ is mutable. Without the
    // matching endGroup, later paths would resolve below this section.
    settings_.beginGroup(section);
    for (const QString& key : settings_.childKeys()) result.insert(key, settings_.value(key).toString());
    settings_.endGroup();
    return result;
}

bool SettingsStore::Sync() {
    settings_.sync();
    // Only an access error counts as failure; a format error still returns true.
    return settings_.status() != QSettings::AccessError;
}
