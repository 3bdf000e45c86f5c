/*
 * Builds a device's identity by following its name to the real device node and gathering what the
 * listed ports ending at that node report, so that a later identity can be compared with it,
 * serial number first and shared stable names second.
 */
#include "DeviceIdentity.h"

#include <QFileInfo>

#include "SystemPorts.h"

DeviceIdentity DeviceIdentity::Of(const QString& path) {
#ifdef Q_OS_WIN
    Q_UNUSED(path);
    return {};  // a COM name is the port itself, whatever adapter stands behind it
#else
    return Of(path, SystemPorts::Current());
#endif
}

DeviceIdentity DeviceIdentity::Of(const QString& path, const QList<SystemPort>& ports) {
    DeviceIdentity identity;
    const QString device = QFileInfo(path).canonicalFilePath();
    if (device.isEmpty()) return identity;  // nothing there (yet)
    for (const SystemPort& port : ports) {
        // Both sides are resolved through links, so a by-id link and the plain node match as one
        // device.
        if (!port.present || QFileInfo(port.device).canonicalFilePath() != device) continue;
        if (identity.serialNumber.isEmpty()) identity.serialNumber = port.serialNumber;
        if (port.path != port.device) identity.stableNames.append(QFileInfo(port.path).fileName());
    }
    identity.stableNames.sort();
    identity.stableNames.removeDuplicates();
    return identity;
}

bool DeviceIdentity::Admits(const DeviceIdentity& now) const {
    if (!Known()) return true;
    // Two known serial numbers decide alone: A1 against B2 is refused even when a stable name is
    // shared.
    if (!serialNumber.isEmpty() && !now.serialNumber.isEmpty()) return serialNumber == now.serialNumber;
    for (const QString& name : stableNames)
        if (now.stableNames.contains(name)) return true;
    return false;
}

QString DeviceIdentity::Describe() const {
    if (!serialNumber.isEmpty()) return QStringLiteral("S/N %1").arg(serialNumber);
    return stableNames.isEmpty() ? QString() : stableNames.constFirst();
}
