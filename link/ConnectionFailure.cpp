/*
 * Turns the state of a BusThread into a three-line Czech message: that no connection was made, the
 * reason, and the menu where the port, speed and address are set. The reason comes from a single
 * chain of tests in which the first match wins, so narrower cases stand before wider ones.
 */
#include "ConnectionFailure.h"

#include <QCoreApplication>
#include <QDir>

#include "BusThread.h"
#include "DeviceNames.h"

namespace {
QString Tr(const char* text) { return QCoreApplication::translate("ConnectionFailure", text); }

// A sentence ends in a full stop, whatever the text before it ended in.
QString Sentence(QString text) {
    if (!text.endsWith(QLatin1Char('.'))) text += QLatin1Char('.');
    return text;
}
}  // namespace

QString DescribeNoConnection(const BusThread& bus) {
    const QString path = QDir::toNativeSeparators(bus.PortPath());
    const QString port = !path.isEmpty() ? path : DeviceNames::PortName(bus.PortIndex());
    const QString device = QDir::toNativeSeparators(bus.DevicePath());
    QString reason;
    // A lost port is told apart first, whatever PortOpen() says. The final else is reached just
    // when the port is open and not lost, which leaves the regulator's silence as the reason.
    if (bus.PortLost() && bus.OtherDevice())
        reason = Tr("Port %1 teď vede k jinému zařízení (%2), než jaké bylo otevřeno; to se neotevírá samo.")
                     .arg(port, bus.OtherDeviceName().isEmpty() ? Tr("nerozpoznané") : bus.OtherDeviceName());
    else if (bus.PortLost())
        reason = Tr("Zařízení portu %1 (%2) není dostupné, bylo snad odpojeno.").arg(port, device);
    else if (!bus.PortOpen() && !bus.OpenError().isEmpty())
        reason = Sentence(bus.OpenError());
    else if (!bus.PortOpen() && bus.PortIndex() == 0)
        reason = Tr("Není zvolen žádný port.");
    else if (!bus.PortOpen())
        reason = Tr("Port %1 není otevřen.").arg(port);
    else
        reason = Tr("Na portu %1 (%2 Bd) neodpovídá žádný regulátor na adrese %3.")
                     .arg(port)
                     .arg(bus.PortBaudRate())
                     .arg(bus.DestAddress());
    return Tr("Nebylo navázáno spojení s regulátorem.") + QLatin1Char('\n') + reason + QLatin1Char('\n') +
           Tr("Port, rychlost a adresu regulátoru nastavíte v nabídce Konfigurace › Komunikační port.");
}
