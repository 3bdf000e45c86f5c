// kalvetra-cli: the regulator link on the command line.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextStream>
#include <optional>

#include "ChannelSimulator.h"
#include "CliTool.h"
#include "CommandHelp.h"
#include "ConsoleDialogs.h"
#include "DeviceNames.h"
#include "ExitStatus.h"
#include "Invocation.h"
#include "Link.h"
#include "LinkStatistics.h"
#include "PortError.h"
#include "PortListing.h"
#include "SerialChannel.h"
#include "SettingsStore.h"
#include "StationList.h"
#include "StoredAddresses.h"
#include "Terminal.h"
#include "ToolOptions.h"
#include "TrafficTap.h"
#include "UsageError.h"

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kalvetra-cli"));
    QCoreApplication::setApplicationVersion(QStringLiteral(KALVETRA_VERSION));
    QTextStream out(stdout);
    QTextStream err(stderr);

    QCommandLineParser parser;
    const QList<QCommandLineOption> options = ToolOptions::All();
    ToolOptions::SetUp(parser, options);
    if (!parser.parse(QCoreApplication::arguments()))
        return UsageError(err, ToolOptions::ParserProblem(parser));
    const QStringList positional = parser.positionalArguments();
    const QStringList commands = CommandHelp::Names();
    if (!positional.isEmpty() && !commands.contains(positional[0]))
        return UsageError(err, QStringLiteral("unknown command '%1'").arg(positional[0]));
    if (parser.isSet("help") || parser.isSet("help-all")) {
        // The usage line names the tool, not the path it was started by.
        if (positional.isEmpty())
            out << parser.helpText().replace(QRegularExpression(QStringLiteral("^Usage: \\S+")),
                                             QStringLiteral("Usage: kalvetra-cli"));
        else
            out << CommandHelp::Text(positional[0], options);
        return Exit::Done;
    }
    if (parser.isSet("version")) {
        out << QCoreApplication::applicationName() << ' ' << QCoreApplication::applicationVersion()
            << Qt::endl;
        return Exit::Done;
    }

    if (positional.isEmpty()) {
        // The commands there are, for one who did not know any.
        err << "kalvetra-cli: no command given\n\n"
            << CommandHelp::Overview() << "\nTry 'kalvetra-cli --help'." << Qt::endl;
        return Exit::Usage;
    }
    const QString& command = positional[0];
    const QStringList args = positional.mid(1);
    const QString foreign = ToolOptions::Foreign(parser, CommandHelp::Options(command));
    if (!foreign.isEmpty())
        return UsageError(err, QStringLiteral("unknown option '%1'").arg(foreign), command);
    const QStringList takesArguments{"read", "write", "scan", "backup", "restore", "diff"};
    if (!args.isEmpty() && !takesArguments.contains(command))
        return UsageError(err, command + " takes no arguments", command);
    Invocation call{command, args, parser, out, err, {}};
    QString problem;
    const QStringList usesJournal{"write", "restore", "mqtt", "journal"};
    if (!ToolOptions::ReadJournal(parser, usesJournal.contains(command), call.journal, problem))
        return UsageError(err, problem, command);
    // The journal is read from the file alone; no port is opened.
    if (command == "journal") {
        JournalCommand journal;
        const int prepared = journal.Prepare(call);
        if (prepared == Exit::Usage) err << "Try 'kalvetra-cli " << command << " --help'." << Qt::endl;
        return prepared == Exit::Done ? journal.Run(call) : prepared;
    }
    if (command == "ports") return ListPorts(call.Json(), out);
    if ((command == "backup" || command == "restore" || command == "diff") && args.size() != 1)
        return UsageError(err, command + " takes one file name", command);

    // The program's stored settings are the defaults.
    SettingsStore settings;
    for (const QString& note : settings.TakeNotes()) err << "kalvetra-cli: " << note << Qt::endl;
    int portIndex = settings.ReadInteger("PORT", "COM", 1);
    int baud = settings.ReadInteger("PORT", "BAUDRATE", 9600);
    int da = StoredDeviceAddress(settings);
    int sa = StoredComputerAddress(settings);
    // A port the program chose by its path is stored by that path beside the number.
    QString path = settings.ReadText("PORT", "CESTA").trimmed();
    if (parser.isSet("port")) {
        path.clear();
        const QString port = parser.value("port");
        if (port.isEmpty())
            return UsageError(
                err, QStringLiteral("--port takes a port name (COM1 to COM256) or a device path"), command);
        if (QRegularExpression(QStringLiteral("^COM[-+]?\\d+$")).match(port).hasMatch()) {
            portIndex = DeviceNames::PortNumber(port);
            if (portIndex == 0)
                return UsageError(
                    err, QStringLiteral("--port %1: the port names run from COM1 to COM256").arg(port),
                    command);
        } else {
            // A relative path names a file from here; a bare name that is no file here is left
            // to the system's port names.
            const QFileInfo file(port);
            path = file.isRelative() && file.exists() ? file.absoluteFilePath() : port;
        }
    }
    // mqtt and monitor poll several stations in turn: --da 1,5,17 or all.
    std::optional<StationList> stations;
    const QString daText = parser.value("da");
    if ((command == "mqtt" || command == "monitor") && (daText.contains(',') || daText == "all")) {
        stations = StationList::Parse(daText);
        if (!stations || (stations->all && command == "monitor"))
            return UsageError(
                err,
                command == "mqtt"
                    ? QStringLiteral("--da takes an address, addresses such as 1,5,17 (0 to 126, "
                                     "each once) or all")
                    : QStringLiteral("--da takes an address or addresses such as 1,5,17 (0 to "
                                     "126, each once)"),
                command);
        if (!stations->all) da = stations->addresses.front();
    }
    if ((parser.isSet("baud") && !ToolOptions::ParseInt(parser.value("baud"), 1, 4000000, baud)) ||
        (parser.isSet("da") && !stations && !ToolOptions::ParseInt(parser.value("da"), 0, 127, da)) ||
        (parser.isSet("sa") && !ToolOptions::ParseInt(parser.value("sa"), 0, 126, sa)))
        return UsageError(err, QStringLiteral("--baud takes a positive rate, --da 0 to 127, --sa 0 to 126"));
    call.stations = stations.value_or(StationList{{da}, false});

    SerialChannel channel;
    ConsoleDialogs dialogs;
    RegulatorImage image;
    // The traffic lines and the statistics are the program's own, in its Czech.
    const bool trace = parser.isSet("trace");
    const bool stats = parser.isSet("stats");
    LinkStatistics statistics;
    TrafficTap tap(channel, [&](const TrafficEntry& entry) {
        if (trace) err << entry.text << Qt::endl;
        statistics.Add(entry);
    });
    Line& line = trace || stats ? static_cast<Line&>(tap) : channel;
    Link link(line, image, dialogs);
    CliTool tool(link, channel, out, err, call.journal);

    // The command's arguments, options and files are checked before the port is opened.
    int prepared = Exit::Done;
    if (command == "scan")
        prepared = tool.stations.PrepareScan(args);
    else if (command == "read")
        prepared = tool.tables.PrepareRead(args);
    else if (command == "write")
        prepared = tool.tables.PrepareWrite(args, parser.isSet("force"));
    else if (command == "monitor")
        prepared = tool.monitor.Prepare(parser);
    else if (command == "backup")
        prepared = tool.backups.PrepareBackup(args[0]);
    else if (command == "restore" || command == "diff")
        prepared = tool.backups.PrepareRestore(args[0], command == "diff" || parser.isSet("force"));
    else if (command == "mqtt")
        prepared = tool.mqtt.Prepare(call);
    if (prepared == Exit::Usage) err << "Try 'kalvetra-cli " << command << " --help'." << Qt::endl;
    if (prepared != Exit::Done) return prepared;
    if (!call.opensPort) return tool.mqtt.Run(call);

    sim::ChannelSimulator simulator;
    if (parser.isSet("simulator")) {
        // The simulated station stands at the address we talk to.
        std::string failure;
        if (!simulator.Start(channel, da == 127 ? 0 : da, &failure)) {
            err << "the simulated regulator did not start: " << QString::fromStdString(failure) << Qt::endl;
            return Exit::NoAnswer;
        }
        path.clear();
    }

    channel.Devices().SetOverrides(settings.ReadSection("ZARIZENI"));
    if (!path.isEmpty()) channel.Devices().SetFixedPath(path);
    channel.SetPortBaudRate(baud);
    channel.SetPortIndex(portIndex);
    try {
        channel.OpenPort(portIndex);
        if (!channel.LockNote().isEmpty()) err << "kalvetra-cli: " << channel.LockNote() << Qt::endl;
    } catch (const PortError& e) {
        if (!channel.LockNote().isEmpty()) err << "kalvetra-cli: " << channel.LockNote() << Qt::endl;
        if (!path.isEmpty())
            err << "cannot open " << path << ": " << channel.FailureReason() << Qt::endl;
        else
            err << e.text() << " (" << channel.DevicePath() << ": " << channel.FailureReason() << ")"
                << Qt::endl;
        return Exit::NoAnswer;
    }
    link.SetSourceAddress(sa);
    link.SetDestAddress(da);

    const bool json = call.Json();
    int status = Exit::Usage;
    if (command == "probe")
        status = tool.stations.Probe(json);
    else if (command == "scan")
        status = tool.stations.Scan(StderrIsTerminal(), parser.isSet("quick"), json);
    else if (command == "ident")
        status = tool.stations.Ident(json);
    else if (command == "read")
        status = tool.tables.Read(json);
    else if (command == "write")
        status = tool.tables.Write();
    else if (command == "eeprom")
        status = tool.tables.Eeprom();
    else if (command == "monitor")
        status = tool.monitor.Run(json, call.stations.addresses);
    else if (command == "backup")
        status = tool.backups.Backup();
    else if (command == "restore")
        status = tool.backups.Restore();
    else if (command == "diff")
        status = tool.backups.Diff(json);
    else if (command == "mqtt")
        status = tool.mqtt.Run(call);
    channel.ClosePort();
    if (stats) err << statistics.Report() << Qt::flush;
    return status;
}
