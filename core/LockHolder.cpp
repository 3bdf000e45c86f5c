#include "LockHolder.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSysInfo>

#include "RunningProcess.h"

LockHolder LockHolder::Of(const QString& path) {
    LockHolder holder;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return holder;
    const QList<QByteArray> lines = file.read(4096).split('\n');
    bool ok = false;
    const qint64 pid = lines.value(0).trimmed().toLongLong(&ok);
    if (!ok || pid <= 0) return holder;
    holder.pid = pid;
    const QString program = QFileInfo(QString::fromUtf8(lines.value(1).trimmed())).fileName();
    const QString host = QString::fromUtf8(lines.value(2).trimmed());
    if (!host.isEmpty() && host != QSysInfo::machineHostName()) {
        holder.running = true;
        holder.program = program;
        return holder;
    }
    const std::optional<QString> running = RunningProcessName(pid);
    // The system gives at most 15 characters of a name; a different program under the id means
    // the one that made the lock is gone and its id was given again.
    holder.running = running && (running->isEmpty() || program.isEmpty() || program.startsWith(*running));
    holder.program = holder.running && !running->isEmpty() ? *running : program;
    return holder;
}

QString LockHolder::Described() const {
    return program.isEmpty()
               ? QCoreApplication::translate("LockHolder", "process %1").arg(pid)
               : QCoreApplication::translate("LockHolder", "process %1 (%2)").arg(pid).arg(program);
}
