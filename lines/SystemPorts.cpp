#include "SystemPorts.h"

#include <QCollator>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSerialPortInfo>
#include <algorithm>

QString SystemPorts::Canonical(const QString& path) {
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(path) : canonical;
}

namespace {

// Where a link leads, also when nothing is there any more.
QString LinkTarget(const QFileInfo& link) {
    const QString canonical = link.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(link.symLinkTarget()) : canonical;
}

// "ttyUSB0" for /dev/ttyUSB0, "pts/3" for /dev/pts/3.
QString ShortName(const QString& device) {
    static const QString dev = QStringLiteral("/dev/");
    return device.startsWith(dev) ? device.mid(dev.size()) : QFileInfo(device).fileName();
}

bool NameLess(const QString& a, const QString& b) {
    static const QCollator collator = [] {
        QCollator c{QLocale::c()};
        c.setNumericMode(true);
        return c;
    }();
    return collator.compare(a, b) < 0;
}
}  // namespace

QString SystemPorts::ByIdFolder() {
#ifdef Q_OS_WIN
    return {};
#else
    // Another folder may stand in for it, for a test of the tool as a whole.
    return qEnvironmentVariable("KALVETRA_BY_ID_DIR", QStringLiteral("/dev/serial/by-id"));
#endif
}

void SystemPorts::DescribeFromByIdName(const QString& fileName, SystemPort& port) {
    // udev names them BUS-SERIAL-ifNN[-portN], SERIAL being the maker's, the model's and the
    // serial number's words joined with underscores. Where one ends and the next begins is a
    // guess: the first word is taken for the maker, a last word with a digit in it (of three or
    // more) for the serial number.
    QString serial = fileName;
    const qsizetype dash = serial.indexOf(QLatin1Char('-'));
    if (dash > 0) serial = serial.mid(dash + 1);
    static const QRegularExpression suffix(QStringLiteral("(-if[0-9A-Fa-f]+)?(-port[0-9]+)?$"));
    serial.remove(suffix);
    QStringList words = serial.split(QLatin1Char('_'), Qt::SkipEmptyParts);
    if (words.isEmpty()) return;
    if (words.size() >= 3 && words.last().contains(QRegularExpression(QStringLiteral("[0-9]"))))
        port.serialNumber = words.takeLast();
    if (words.size() >= 2) port.manufacturer = words.takeFirst();
    port.description = words.join(QLatin1Char(' '));
}

QList<SystemPort> SystemPorts::List(const QList<PortRecord>& reported, const QString& byIdFolder) {
    struct Link {
        QFileInfo info;
        QString target;
        bool used = false;
    };
    QList<Link> links;
    if (!byIdFolder.isEmpty()) {
        const QDir folder(byIdFolder);
        // Links whose device is gone are "system" entries to QDir.
        for (const QFileInfo& info :
             folder.entryInfoList(QDir::Files | QDir::System | QDir::NoDotAndDotDot, QDir::Name))
            if (info.isSymLink()) links.append({info, LinkTarget(info)});
    }

    QList<SystemPort> ports;
    for (const PortRecord& record : reported) {
        SystemPort port;
        port.name = record.name;
        port.device = record.systemLocation;
        port.description = record.description;
        port.manufacturer = record.manufacturer;
        port.serialNumber = record.serialNumber;
        port.vendorId = record.vendorId;
        port.productId = record.productId;
        port.usb = record.vendorId >= 0;
#ifdef Q_OS_WIN
        port.path = record.name;  // COMn, whatever n
#else
        port.path = record.systemLocation;
        const QString device = SystemPorts::Canonical(record.systemLocation);
        for (Link& link : links) {
            if (link.used || link.target != device) continue;
            link.used = true;
            port.path = link.info.absoluteFilePath();
            break;
        }
#endif
        ports.append(port);
    }
    std::sort(ports.begin(), ports.end(),
              [](const SystemPort& a, const SystemPort& b) { return NameLess(a.name, b.name); });

    for (const Link& link : links) {
        if (link.used) continue;
        // Another stable name of a device already listed is no port of its own.
        const bool known = std::any_of(ports.cbegin(), ports.cend(), [&](const SystemPort& p) {
            return SystemPorts::Canonical(p.device) == link.target;
        });
        if (known) continue;
        SystemPort port;
        port.name = ShortName(link.target);
        port.path = link.info.absoluteFilePath();
        port.device = link.target;
        port.usb = link.info.fileName().startsWith(QLatin1String("usb-"));
        port.present = QFileInfo::exists(link.target);
        DescribeFromByIdName(link.info.fileName(), port);
        ports.append(port);
    }
    return ports;
}

QList<PortRecord> SystemPorts::Reported() {
    QList<PortRecord> records;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
        PortRecord record;
        record.name = info.portName();
        record.systemLocation = info.systemLocation();
        record.description = info.description();
        record.manufacturer = info.manufacturer();
        record.serialNumber = info.serialNumber();
        if (info.hasVendorIdentifier()) record.vendorId = info.vendorIdentifier();
        if (info.hasProductIdentifier()) record.productId = info.productIdentifier();
        records.append(record);
    }
    return records;
}

QList<SystemPort> SystemPorts::Current() { return List(Reported(), ByIdFolder()); }

QString SystemPorts::StableName(const QString& path, const QList<SystemPort>& ports) {
    const QString device = SystemPorts::Canonical(path);
    for (const SystemPort& port : ports)
        if (port.present && (port.path == path || SystemPorts::Canonical(port.device) == device))
            return port.path;
    return path;
}
