/*
 * Builds the message from one look at the link's state: a fixed first line, one reason, and a
 * fixed hint, joined by line breaks. The reasons are tried from the most particular to the most
 * general and the first that fits is told, so their order decides the text.
 */
#include "ConnectionFailure.h"

#include <QCoreApplication>
#include <QDir>

#include "BusThread.h"
#include "DeviceNames.h"

namespace {
// A sentence ends in a full stop, whatever the text before it ended in.
QString Sentence(QString text) {
    // An empty text would become a lone full stop; the one caller passes a text only after finding
    // it not empty.
    if (!text.endsWith(QLatin1Char('.'))) text += QLatin1Char('.');
    return text;
}
}  // namespace

QString DescribeNoConnection(const BusThread& bus) {
    const LinkState& link = bus.State();
    const QString path = QDir::toNativeSeparators(link.path);
    // A path wins over the COM number, which stays beside it only for the settings.
    const QString port = !path.isEmpty() ? path : DeviceNames::PortName(link.index);
    const QString device = QDir::toNativeSeparators(link.devicePath);
    QString reason;
    // A lost device comes before the other reasons, or its closed port would be told as merely not
    // open. The other device's name has a meaning only while the port is lost, hence both flags.
    if (link.lost && link.otherDevice)
        reason = QCoreApplication::translate(
                     "ConnectionFailure",
                     "Port %1 teď vede k jinému zařízení (%2), než jaké bylo otevřeno; to se neotevírá samo.")
                     .arg(port, link.otherDeviceName.isEmpty()
                                    ? QCoreApplication::translate("ConnectionFailure", "nerozpoznané")
                                    : link.otherDeviceName);
    else if (link.lost)
        reason = QCoreApplication::translate("ConnectionFailure",
                                             "Zařízení portu %1 (%2) není dostupné, bylo snad odpojeno.")
                     .arg(port, device);
    else if (!link.openError.isEmpty())
        reason = Sentence(link.openError);
    else if (link.index == 0)
        reason = QCoreApplication::translate("ConnectionFailure", "Není zvolen žádný port.");
    else if (!link.open)
        reason = QCoreApplication::translate("ConnectionFailure", "Port %1 není otevřen.").arg(port);
    else
        reason = QCoreApplication::translate("ConnectionFailure",
                                             "Na portu %1 (%2 Bd) neodpovídá žádný regulátor na adrese %3.")
                     .arg(port)
                     .arg(link.baudRate)
                     .arg(link.destAddress);
    return QCoreApplication::translate("ConnectionFailure", "Nebylo navázáno spojení s regulátorem.") +
           QLatin1Char('\n') + reason + QLatin1Char('\n') +
           QCoreApplication::translate(
               "ConnectionFailure",
               "Port, rychlost a adresu regulátoru nastavíte v nabídce Konfigurace › Komunikační port.");
}
