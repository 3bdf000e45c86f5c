/*
 * Gathers what the file system says about a device path and turns a failed opening of a serial
 * port into a Czech sentence for the user. The facts are checked along with the port's error code,
 * because they can tell apart causes that the code alone does not.
 */
#include "DeviceFacts.h"

#include <QFileInfo>

DeviceFacts DeviceFacts::Of(const QString& path) {
    DeviceFacts facts;
#ifndef Q_OS_WIN
    const QFileInfo file(path);
    facts.exists = file.exists();
    // The other facts keep their defaults for a path that does not exist.
    if (!facts.exists) return facts;
    facts.folder = file.isDir();
    facts.accessible = file.isReadable() && file.isWritable();
    facts.group = file.group();
#else
    Q_UNUSED(path);
#endif
    return facts;
}

// The order of the checks matters: a folder is named as such before its access rights count, and a
// permission error means another program only once missing rights are ruled out. The system's own
// text is used only when no case fits.
QString OpenFailureReason(QSerialPort::SerialPortError error, const QString& systemText, const QString& path,
                          const DeviceFacts& facts) {
    // With no path (the text names it already): "zařízení neexistuje", "je to složka, …".
    const bool named = !path.isEmpty();
    const QString device = named ? QStringLiteral("zařízení %1").arg(path) : QStringLiteral("zařízení");
    if (error == QSerialPort::DeviceNotFoundError || !facts.exists)
        return device + QStringLiteral(" neexistuje");
    if (facts.folder)
        return named ? QStringLiteral("%1 je složka, ne zařízení").arg(path)
                     : QStringLiteral("je to složka, ne zařízení");
    if (!facts.accessible) {
        QString denied = QStringLiteral("přístup k %1 odepřen").arg(device);
        if (facts.group.isEmpty()) return denied;
        return denied + QStringLiteral(", uživatel není ve skupině %1").arg(facts.group);
    }
    // Refused though the user may use it: another program holds it (its lock, or exclusive use).
    if (error == QSerialPort::PermissionError) return device + QStringLiteral(" používá jiný program");
    if (error == QSerialPort::UnsupportedOperationError)
        return named ? QStringLiteral("%1 není sériové zařízení").arg(path)
                     : QStringLiteral("není to sériové zařízení");
    return QStringLiteral("systém hlásí: %1").arg(systemText);
}
