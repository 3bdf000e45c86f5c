/*
 * Works out which lock file stands for a device and clears it away when its process has ended.
 * TakeStale gets the file's path from PathFor, reads the holder from it and tries to remove the
 * file only for a process that no longer runs. Any other holder goes back to the caller with the
 * file untouched.
 */
#include "PortLock.h"

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>

QString PortLock::PathFor(const QString& device) {
#ifdef Q_OS_WIN
    Q_UNUSED(device);
    return {};
#else
    // The folders and the rule the port object itself goes by: the first readable one that
    // holds the lock already or may take it.
    const QStringList folders{QStringLiteral("/var/lock"), QStringLiteral("/etc/locks"),
                              QStringLiteral("/var/spool/locks"), QStringLiteral("/var/spool/uucp"),
                              QStandardPaths::writableLocation(QStandardPaths::TempLocation)};
    QString name = device;
    if (name.startsWith(QLatin1String("/dev/"))) name.remove(0, 5);
    // /dev/pts/3 gives /LCK..pts_3: a slash left in would point into a subfolder.
    name = QStringLiteral("/LCK..") + name.replace(QLatin1Char('/'), QLatin1Char('_'));
    for (const QString& folder : folders) {
        const QFileInfo info(folder);
        // A lock that already exists counts even where the folder cannot be written.
        if (info.isReadable() && (QFileInfo::exists(folder + name) || info.isWritable()))
            return folder + name;
    }
    return {};
#endif
}

LockHolder PortLock::TakeStale(const QString& device, QString& note) {
    note.clear();
    const QString path = PathFor(device);
    if (path.isEmpty() || !QFileInfo::exists(path)) return {};
    LockHolder holder = LockHolder::Of(path);
    if (holder.pid == 0 || holder.running) return holder;
    QFile lock(path);
    if (lock.remove()) {
        note = QStringLiteral("removed the lock %1 of process %2, which no longer runs")
                   .arg(path)
                   .arg(holder.pid);
        return {};
    }
    note = QStringLiteral("the lock %1 of process %2, which no longer runs, cannot be removed: %3")
               .arg(path)
               .arg(holder.pid)
               .arg(lock.errorString());
    // This holder has running false, so SerialChannel still tries to open the port.
    return holder;
}
