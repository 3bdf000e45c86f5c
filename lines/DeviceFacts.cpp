#include "DeviceFacts.h"

#include <QCoreApplication>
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
    // With no path (the text names it already): "zařízení neexistuje", "je to složka, …".
    const bool named = !path.isEmpty();
    if (error == QSerialPort::DeviceNotFoundError || !facts.exists)
        return named ? QCoreApplication::translate("DeviceFacts", "zařízení %1 neexistuje").arg(path)
                     : QCoreApplication::translate("DeviceFacts", "zařízení neexistuje");
    if (facts.folder)
        return named ? QCoreApplication::translate("DeviceFacts", "%1 je složka, ne zařízení").arg(path)
                     : QCoreApplication::translate("DeviceFacts", "je to složka, ne zařízení");
    if (!facts.accessible) {
        if (facts.group.isEmpty())
            return named
                       ? QCoreApplication::translate("DeviceFacts", "přístup k zařízení %1 odepřen").arg(path)
                       : QCoreApplication::translate("DeviceFacts", "přístup k zařízení odepřen");
        return named ? QCoreApplication::translate(
                           "DeviceFacts", "přístup k zařízení %1 odepřen, uživatel není ve skupině %2")
                           .arg(path, facts.group)
                     : QCoreApplication::translate("DeviceFacts",
                                                   "přístup k zařízení odepřen, uživatel není ve skupině %1")
                           .arg(facts.group);
    }
    // Refused though the user may use it: another program holds it (its lock, or exclusive use).
    if (error == QSerialPort::PermissionError && !facts.holder.isEmpty())
        return named ? QCoreApplication::translate("DeviceFacts", "zařízení %1 používá jiný program: %2")
                           .arg(path, facts.holder)
                     : QCoreApplication::translate("DeviceFacts", "zařízení používá jiný program: %1")
                           .arg(facts.holder);
    if (error == QSerialPort::PermissionError)
        return named
                   ? QCoreApplication::translate("DeviceFacts", "zařízení %1 používá jiný program").arg(path)
                   : QCoreApplication::translate("DeviceFacts", "zařízení používá jiný program");
    if (error == QSerialPort::UnsupportedOperationError)
        return named ? QCoreApplication::translate("DeviceFacts", "%1 není sériové zařízení").arg(path)
                     : QCoreApplication::translate("DeviceFacts", "není to sériové zařízení");
    return QCoreApplication::translate("DeviceFacts", "systém hlásí: %1").arg(systemText);
}
