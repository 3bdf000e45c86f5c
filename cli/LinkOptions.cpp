/*
 * Settles the port, rate and addresses of a command in layers: the stored settings fill every
 * field they cover first, then the options given on the command line replace them one by one. A
 * usage error ends the reading midway, so the result may be used only after true is returned.
 */
#include "LinkOptions.h"

#include <QFileInfo>
#include <QRegularExpression>

#include "DeviceNames.h"
#include "Link.h"
#include "SettingsStore.h"
#include "StoredAddresses.h"
#include "ToolOptions.h"
#include "UsageError.h"

bool LinkOptions::Read(const QCommandLineParser& parser, const Command& command, QTextStream& err,
                       LinkOptions& options) {
    const QString name = QLatin1String(command.name);
    SettingsStore settings;
    for (const QString& note : settings.TakeNotes()) err << "kalvetra-cli: " << note << Qt::endl;
    options.portIndex = settings.ReadInteger("PORT", "COM", 1);
    options.baud = settings.ReadInteger("PORT", "BAUDRATE", 9600);
    options.da = StoredDeviceAddress(settings);
    options.sa = StoredComputerAddress(settings);
    options.devices = settings.ReadSection("ZARIZENI");
    // A port the program chose by its path is stored by that path beside the number.
    options.path = settings.ReadText("PORT", "CESTA").trimmed();
    // A given port drops the stored path first, since a path that is not empty stands for the port
    // instead of COMn; left in place, it would outlive --port COM3.
    if (parser.isSet("port")) {
        options.path.clear();
        const QString port = parser.value("port");
        if (port.isEmpty()) {
            UsageError(err, QStringLiteral("--port takes a port name (COM1 to COM256) or a device path"),
                       name);
            return false;
        }
        // The pattern is wider than the valid names on purpose of the check below: COM300 matches,
        // gets number 0 and is refused with the range, instead of passing as a device path. The
        // match minds case, so com3 is handled as a path or system name.
        if (QRegularExpression(QStringLiteral("^COM[-+]?\\d+$")).match(port).hasMatch()) {
            options.portIndex = DeviceNames::PortNumber(port);
            if (options.portIndex == 0) {
                UsageError(err, QStringLiteral("--port %1: the port names run from COM1 to COM256").arg(port),
                           name);
                return false;
            }
        } else {
            // A relative path names a file from here; a bare name that is no file here is left
            // to the system's port names.
            const QFileInfo file(port);
            options.path = file.isRelative() && file.exists() ? file.absoluteFilePath() : port;
        }
    }
    // mqtt and monitor poll several stations in turn: --da 1,5,17 or all.
    const QString daText = parser.value("da");
    // A single number is not parsed here even for a command that reads several stations; it goes
    // to the check of --da below and leaves stations unset. For a command with one station, a list
    // or "all" goes there too and is refused as no number.
    if (command.stations != Command::Stations::One && (daText.contains(',') || daText == "all")) {
        options.stations = StationList::Parse(daText);
        // Parse may accept "all" for a command that takes a list but not every station, so that is
        // refused separately.
        if (!options.stations ||
            (options.stations->all && command.stations != Command::Stations::SeveralOrAll)) {
            UsageError(err,
                       command.stations == Command::Stations::SeveralOrAll
                           ? QStringLiteral("--da takes an address, addresses such as 1,5,17 (0 to 126, "
                                            "each once) or all")
                           : QStringLiteral("--da takes an address or addresses such as 1,5,17 (0 to "
                                            "126, each once)"),
                       name);
            return false;
        }
        // da takes the first address of the list, 1 for 1,5,17, so it too names a station that was
        // asked for. With "all" there is no first one and da keeps the stored address.
        if (!options.stations->all) options.da = options.stations->addresses.front();
    }
    // Each number is parsed only when its option is given, which leaves the stored value standing
    // otherwise. The test of stations keeps a list that was already accepted, such as 1,5,17, from
    // being refused here as a bad integer.
    if ((parser.isSet("baud") && !ToolOptions::ParseInt(parser.value("baud"), 1, 4000000, options.baud)) ||
        (parser.isSet("da") && !options.stations &&
         !ToolOptions::ParseInt(parser.value("da"), 0, 127, options.da)) ||
        (parser.isSet("sa") &&
         !ToolOptions::ParseInt(parser.value("sa"), 0, Link::kHighestStation, options.sa))) {
        UsageError(err, QStringLiteral("--baud takes a positive rate, --da 0 to 127, --sa 0 to 126"));
        return false;
    }
    return true;
}
