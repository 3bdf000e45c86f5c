#pragma once

#include <QList>
#include <QString>
#include <QStringList>

struct SystemPort;

// Which device a name leads to, beyond the name: the USB adapter's serial number where the
// system reports one, and the stable names (/dev/serial/by-id) that lead to the same device. A
// name such as /dev/ttyUSB0, or a link of one's own, may lead to another adapter after it was
// plugged in again; these tell the two apart.
struct DeviceIdentity {
    QString serialNumber;
    QStringList stableNames;  // their file names, sorted

    // What the system tells of the device path leads to now.
    static DeviceIdentity Of(const QString& path);
    // The same from a list of the system's ports, for tests.
    static DeviceIdentity Of(const QString& path, const QList<SystemPort>& ports);

    [[nodiscard]] bool Known() const { return !serialNumber.isEmpty() || !stableNames.isEmpty(); }
    // Whether now may be the device this identity was taken of: always when nothing was known of
    // it; else the serial numbers agree where both have one, or a stable name is shared. A
    // device of which nothing is known now is not taken for the one that was known.
    [[nodiscard]] bool Admits(const DeviceIdentity& now) const;
    // How the user tells it, in any language: "S/N A1B2C3", or its stable name; empty when
    // nothing is known.
    [[nodiscard]] QString Describe() const;
};
