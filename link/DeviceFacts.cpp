#include "DeviceFacts.h"

#include <QFileInfo>

DeviceFacts DeviceFacts::Of(const QString& path) {
    DeviceFacts facts;
#ifndef Q_OS_WIN
    const QFileInfo file(path);
    facts.exists = file.exists();
    if (!facts.exists) return facts;
    facts.folder = file.isDir();
    facts.accessible = file.isReadable() && file.isWritable();
    facts.group = file.group();
#else
    Q_UNUSED(path);
#endif
    return facts;
}

QString OpenFailureReason(QSerialPort::SerialPortError error, const QString& systemText, const QString& path,
                          const DeviceFacts& facts) {
    if (error == QSerialPort::DeviceNotFoundError || !facts.exists)
        return QStringLiteral("zařízení %1 neexistuje").arg(path);
    if (facts.folder) return QStringLiteral("%1 je složka, ne zařízení").arg(path);
    if (!facts.accessible) {
        if (facts.group.isEmpty()) return QStringLiteral("přístup k zařízení %1 odepřen").arg(path);
        return QStringLiteral("přístup k zařízení %1 odepřen, uživatel není ve skupině %2").arg(path, facts.group);
    }
    // Refused though the user may use it: another program holds it (its lock, or exclusive use).
    if (error == QSerialPort::PermissionError) return QStringLiteral("zařízení %1 používá jiný program").arg(path);
    if (error == QSerialPort::UnsupportedOperationError)
        return QStringLiteral("%1 není sériové zařízení").arg(path);
    return QStringLiteral("systém hlásí: %1").arg(systemText);
}
