#pragma once

#include <QList>
#include <QString>

// One serial port as the system's port list reports it (QSerialPortInfo's fields).
struct PortRecord {
    QString name;            // "ttyUSB0", "COM9"
    QString systemLocation;  // "/dev/ttyUSB0", "\\.\COM9"
    QString description;
    QString manufacturer;
    QString serialNumber;
    int vendorId = -1;  // -1 when not known
    int productId = -1;
};

// A port offered to the user: opened and remembered by path, its stable name where the system
// gives one (/dev/serial/by-id/… on Linux, COMn on Windows).
struct SystemPort {
    QString name;    // short, as the user knows the device: "ttyUSB0", "COM9", "pts/3"
    QString path;    // what is opened and stored
    QString device;  // the device path leads to
    QString description;
    QString manufacturer;
    QString serialNumber;
    int vendorId = -1;
    int productId = -1;
    bool usb = false;
    bool present = true;  // false: a stable name left behind by a device that is gone

    bool operator==(const SystemPort&) const = default;
};

// The serial ports the system has: those it reports, each USB adapter by its stable name, and
// the stable names in the by-id folder that no reported port matches (a device the port list
// does not know, or one that is gone), described from the name itself.
class SystemPorts {
public:
    // Where Linux keeps the stable names; empty where the system has none.
    static QString ByIdFolder();

    // Pure over its inputs: the reported ports and the by-id folder as they are on disk.
    static QList<SystemPort> List(const QList<PortRecord>& reported, const QString& byIdFolder);
    // The system's list now.
    static QList<PortRecord> Reported();
    static QList<SystemPort> Current();

    // A device path with symbolic links followed, as the by-id folder's links name it.
    static QString Canonical(const QString& path);
    // The stable name of the device path leads to, when one of ports is that device; else path.
    static QString StableName(const QString& path, const QList<SystemPort>& ports);

    // Maker, description and serial number from a by-id name such as
    // "usb-FTDI_FT232R_USB_UART_A1B2C3-if00-port0".
    static void DescribeFromByIdName(const QString& fileName, SystemPort& port);
};
