#pragma once

#include <sys/stat.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

// A folder others may write, as /tmp is (sticky, world-writable), made under the build folder,
// where a test plants symbolic links; and a folder of the user's own beside it, holding what
// the links lead to.
class PlantedLinks {
public:
    PlantedLinks() : dir_(BuildFolder() + QStringLiteral("/planted-XXXXXX")) {
        const QDir dir(dir_.path());
        valid_ = dir_.isValid() && dir.mkdir(QStringLiteral("shared")) && dir.mkdir(QStringLiteral("own")) &&
                 chmod(QFile::encodeName(Shared()).constData(), 01777) == 0;
    }

    [[nodiscard]] bool IsValid() const { return valid_; }
    [[nodiscard]] QString Shared(const QString& name = {}) const {
        return name.isEmpty() ? dir_.filePath(QStringLiteral("shared")) : Shared() + QLatin1Char('/') + name;
    }
    [[nodiscard]] QString Own(const QString& name = {}) const {
        return name.isEmpty() ? dir_.filePath(QStringLiteral("own")) : Own() + QLatin1Char('/') + name;
    }

    // A link at path to target; false when it could not be made.
    static bool Plant(const QString& path, const QString& target) { return QFile::link(target, path); }

private:
    // The test's own folder in the build tree (where ctest runs it, without an application object).
    static QString BuildFolder() {
        return QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
    }

    QTemporaryDir dir_;
    bool valid_ = false;
};
