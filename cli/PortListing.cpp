#include "PortListing.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include "ExitStatus.h"

namespace {
// Lower-case hex padded with zeros to four digits: 1027 gives 0403.
QString Hex4(int id) { return QStringLiteral("%1").arg(id, 4, 16, QLatin1Char('0')); }
}  // namespace

QString PortLines(const QList<SystemPort>& ports) {
    QString text;
    for (const SystemPort& port : ports) {
        QStringList about;
        if (!port.description.isEmpty()) about << port.description;
        if (!port.manufacturer.isEmpty()) about << port.manufacturer;
        if (!port.serialNumber.isEmpty()) about << QStringLiteral("serial ") + port.serialNumber;
        // The id pair is printed only when both halves are there; with either one negative, a USB
        // port is marked by the bare word.
        if (port.vendorId >= 0 && port.productId >= 0)
            about << QStringLiteral("USB %1:%2").arg(Hex4(port.vendorId), Hex4(port.productId));
        else if (port.usb)
            about << QStringLiteral("USB");
        if (!port.present) about << QStringLiteral("device gone");
        text += port.path + QStringLiteral("  ") + port.name;
        if (!about.isEmpty()) text += QStringLiteral(": ") + about.join(QStringLiteral(", "));
        text += QLatin1Char('\n');
    }
    return text;
}

QByteArray PortsJson(const QList<SystemPort>& ports) {
    QJsonArray array;
    for (const SystemPort& port : ports) {
        QJsonObject object{
            {"name", port.name},
            {"path", port.path},
            {"device", port.device},
            {"description", port.description},
            {"manufacturer", port.manufacturer},
            {"serialNumber", port.serialNumber},
            {"usb", port.usb},
            {"present", port.present},
        };
        // A negative id is left out, so a reader of the JSON tests for the key and not for a
        // negative number.
        if (port.vendorId >= 0) object.insert("vendorId", port.vendorId);
        if (port.productId >= 0) object.insert("productId", port.productId);
        array.append(object);
    }
    return QJsonDocument(array).toJson(QJsonDocument::Indented);
}

int ListPorts(bool json, QTextStream& out) {
    const QList<SystemPort> ports = SystemPorts::Current();
    if (json)
        out << QString::fromUtf8(PortsJson(ports));
    else
        out << PortLines(ports);
    return Exit::Done;
}
