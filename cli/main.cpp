// kalvetra-cli: the regulator link on the command line.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextStream>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>

#include "ChangeJournal.h"
#include "ChannelSimulator.h"
#include "CliTool.h"
#include "CommandHelp.h"
#include "ConsoleDialogs.h"
#include "DeviceNames.h"
#include "JournalListing.h"
#include "Link.h"
#include "LinkStatistics.h"
#include "MqttBridge.h"
#include "MqttOptions.h"
#include "PortError.h"
#include "PortListing.h"
#include "SerialChannel.h"
#include "SettingsStore.h"
#include "StationList.h"
#include "StoredAddresses.h"
#include "SystemPorts.h"
#include "Terminal.h"
#include "TrafficTap.h"

namespace {

// A usage error: what was wrong, and where to read how it goes.
int UsageError(QTextStream& err, const QString& problem, const QString& command = {}) {
    err << "kalvetra-cli: " << problem << '\n'
        << "Try 'kalvetra-cli " << (command.isEmpty() ? QString() : command + QLatin1Char(' ')) << "--help'."
        << Qt::endl;
    return CliTool::Usage;
}

// The parser's own complaint in the tool's words: "unknown option 'bogus'".
QString ParserProblem(const QCommandLineParser& parser) {
    if (!parser.unknownOptionNames().isEmpty())
        return QStringLiteral("unknown option '%1'").arg(parser.unknownOptionNames().constFirst());
    QString text = parser.errorText();
    if (text.endsWith(QLatin1Char('.'))) text.chop(1);
    if (!text.isEmpty()) text[0] = text[0].toLower();
    return text;
}

bool ParseInt(const QString& text, int low, int high, int& value) {
    bool ok = false;
    value = text.toInt(&ok, 10);
    return ok && value >= low && value <= high;
}

int ListJournal(const QString& path, const QCommandLineParser& parser, QTextStream& out, QTextStream& err) {
    std::optional<QDateTime> since;
    if (parser.isSet("since")) {
        since = JournalListing::ParseSince(parser.value("since"));
        if (!since)
            return UsageError(
                err, "--since takes an ISO 8601 date or date-time, e.g. 2026-12-16 or 2026-12-16T14:00+01:00",
                "journal");
    }
    const QString field = parser.value("field");
    if (parser.isSet("field") && !JournalListing::KnownField(field))
        return UsageError(err, "--field: no table has a field " + field, "journal");
    QString problem;
    QList<DamagedLine> damaged;
    const QList<JournalRecord> records = ChangeJournal(path).Read(&problem, &damaged);
    if (!problem.isEmpty()) {
        err << "cannot read the change journal: " << problem << Qt::endl;
        return CliTool::Usage;
    }
    for (const QString& line : JournalListing::DamagedText(damaged)) err << line << Qt::endl;
    const bool json = parser.isSet("json");
    for (const JournalRecord& record : JournalListing::Filter(records, since, field))
        out << (json ? QString::fromUtf8(ChangeJournal::Line(record)) : JournalListing::Text(record)) << '\n';
    out.flush();
    return CliTool::Done;
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kalvetra-cli"));
    QCoreApplication::setApplicationVersion(QStringLiteral(KALVETRA_VERSION));
    QTextStream out(stdout);
    QTextStream err(stderr);

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Talks to a ZORVAN VEDU regulator over the serial line.\n\n") +
        CommandHelp::Overview());
    parser.addHelpOption();
    parser.addVersionOption();
    QList<QCommandLineOption> options{
        {"port", "Port name (COM1 to COM256) or device path. Default: the program's stored port.",
         "COMn|PATH"},
        {"baud", "Baud rate. Default: the program's stored rate, else 9600.", "N"},
        {"da",
         "The regulator's bus address (0 to 127). Default: stored, else 0. monitor and mqtt: also "
         "several, read in turn (1,5,17); mqtt: all, the stations a quick search finds.",
         "N"},
        {"sa", "This PC's bus address (0 to 126). Default: stored, else 0.", "N"},
        {"simulator", "Talk to a simulated regulator started for this run."},
        {"trace",
         "Print every frame on stderr: time, direction, hex, its meaning and the answer's verdict "
         "(in Czech, as the program's traffic window shows them)."},
        {"stats",
         "At the end, print the transactions' statistics per kind on stderr (in Czech, as the "
         "program's traffic window)."},
        {"json", "ports, probe, scan, ident, read, monitor, diff, journal: print JSON."},
        {"journal", "The change journal every write adds to. Default: " + ChangeJournal::DefaultPath() + ".",
         "FILE"},
        {"since", "journal: only the records from this time on (ISO 8601 date or date-time).", "TIME"},
        {"field", "journal: only the records of this field (WaterAt0, Shift[0], ...).", "NAME"},
        {"interval", "monitor, mqtt: seconds between reads (monitor 1, mqtt 10).", "S"},
        {"count", "monitor: number of reads (0 = endless, the default).", "N"},
        {"quick", "scan: wait for each answer only as long as a station takes."},
        {"force",
         "write, restore: send a value outside the range of its setting all the same (the regulator "
         "stays the judge of what it takes)."},
    };
    options += MqttOptions::CommandLineOptions();
    parser.addOptions(options);
    parser.addPositionalArgument("command", CommandHelp::Names().join(QStringLiteral(", ")),
                                 "command [args...]");
    if (!parser.parse(QCoreApplication::arguments())) return UsageError(err, ParserProblem(parser));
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
        return CliTool::Done;
    }
    if (parser.isSet("version")) {
        out << QCoreApplication::applicationName() << ' ' << QCoreApplication::applicationVersion()
            << Qt::endl;
        return CliTool::Done;
    }

    if (positional.isEmpty()) {
        // The commands there are, for one who did not know any.
        err << "kalvetra-cli: no command given\n\n"
            << CommandHelp::Overview() << "\nTry 'kalvetra-cli --help'." << Qt::endl;
        return CliTool::Usage;
    }
    const QString& command = positional[0];
    const QStringList args = positional.mid(1);
    // The link's options go with every command; the others only with the command they belong to.
    const QStringList linkOptions{"port", "baud", "da", "sa", "simulator", "trace", "stats"};
    for (const QString& option : parser.optionNames()) {
        if (!linkOptions.contains(option) && !CommandHelp::Options(command).contains(option))
            return UsageError(err, QStringLiteral("unknown option '%1'").arg(option), command);
    }
    const QStringList takesArguments{"read", "write", "scan", "backup", "restore", "diff"};
    if (!args.isEmpty() && !takesArguments.contains(command))
        return UsageError(err, command + " takes no arguments", command);
    const QString journal = parser.isSet("journal") ? parser.value("journal") : ChangeJournal::DefaultPath();
    if (journal.isEmpty()) return UsageError(err, QStringLiteral("--journal takes a file name"), command);
    // Records are appended to the journal, and journal reads it: a pipe would hold the tool after
    // the write (or before the listing) for good, a device or a folder keeps no record.
    const QStringList usesJournal{"write", "restore", "mqtt", "journal"};
    if (usesJournal.contains(command) && QFileInfo::exists(journal) && !QFileInfo(journal).isFile())
        return UsageError(
            err, "cannot use the change journal " + journal + ": it exists and is not a regular file",
            command);
    // The journal is read from the file alone; no port is opened.
    if (command == "journal") return ListJournal(journal, parser, out, err);
    if (command == "ports") {
        // The ports the system reports; COM1 … COM8 are the program's names, not the system's.
        const QList<SystemPort> ports = SystemPorts::Current();
        if (parser.isSet("json"))
            out << QString::fromUtf8(PortsJson(ports));
        else
            out << PortLines(ports);
        return CliTool::Done;
    }
    if ((command == "backup" || command == "restore" || command == "diff") && args.size() != 1)
        return UsageError(err, command + " takes one file name", command);
    int scanFirst = 0;
    int scanLast = 126;
    if (command == "scan" && !args.isEmpty() &&
        (args.size() != 2 || !ParseInt(args[0], 0, 126, scanFirst) ||
         !ParseInt(args[1], scanFirst, 126, scanLast)))
        return UsageError(
            err, QStringLiteral("scan takes no range or FIRST LAST with 0 <= FIRST <= LAST <= 126"), command);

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
    if ((parser.isSet("baud") && !ParseInt(parser.value("baud"), 1, 4000000, baud)) ||
        (parser.isSet("da") && !stations && !ParseInt(parser.value("da"), 0, 127, da)) ||
        (parser.isSet("sa") && !ParseInt(parser.value("sa"), 0, 126, sa)))
        return UsageError(err, QStringLiteral("--baud takes a positive rate, --da 0 to 127, --sa 0 to 126"));
    double interval = 1;
    int count = 0;
    bool ok = true;
    if (parser.isSet("interval")) interval = parser.value("interval").toDouble(&ok);
    if (!ok || !std::isfinite(interval) || interval < 0 || interval > 86400)
        return UsageError(err, QStringLiteral("--interval takes seconds from 0 to 86400"), command);
    if (parser.isSet("count") && !ParseInt(parser.value("count"), 0, 1000000000, count))
        return UsageError(err, QStringLiteral("--count takes a whole number, 0 for endless"), command);

    MqttOptions mqtt;
    if (command == "mqtt") {
        QString problem;
        if (!MqttOptions::Parse(parser, mqtt, problem)) return UsageError(err, problem, command);
        mqtt.journalPath = journal;
        mqtt.stations = stations.value_or(StationList{{da}, false});
    }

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
    CliTool tool(link, out, err);
    tool.SetChannel(&channel);
    tool.SetJournal(journal, ChangeJournal::UserName());

    // The command's arguments and files are checked before the port is opened.
    int prepared = CliTool::Done;
    if (command == "read")
        prepared = tool.PrepareRead(args);
    else if (command == "write")
        prepared = tool.PrepareWrite(args, parser.isSet("force"));
    else if (command == "backup")
        prepared = tool.PrepareBackup(args[0]);
    else if (command == "restore" || command == "diff")
        prepared = tool.PrepareRestore(args[0], command == "diff" || parser.isSet("force"));
    if (prepared == CliTool::Usage) err << "Try 'kalvetra-cli " << command << " --help'." << Qt::endl;
    if (prepared != CliTool::Done) return prepared;

    if (command == "mqtt" && mqtt.removeDiscovery) {
        // Only the broker is needed to take the bridge's topics away.
        MqttBridge bridge(link, nullptr, mqtt, err);
        return bridge.RemoveDiscovery();
    }

    sim::ChannelSimulator simulator;
    if (parser.isSet("simulator")) {
        // The simulated station stands at the address we talk to.
        std::string problem;
        if (!simulator.Start(channel, da == 127 ? 0 : da, &problem)) {
            err << "the simulated regulator did not start: " << QString::fromStdString(problem) << Qt::endl;
            return CliTool::NoAnswer;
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
        return CliTool::NoAnswer;
    }
    link.SetSourceAddress(sa);
    link.SetDestAddress(da);

    const bool json = parser.isSet("json");
    int status = CliTool::Usage;
    if (command == "probe")
        status = tool.Probe(json);
    else if (command == "scan")
        status = tool.Scan(scanFirst, scanLast, StderrIsTerminal(), parser.isSet("quick"), json);
    else if (command == "ident")
        status = tool.Ident(json);
    else if (command == "read")
        status = tool.Read(json);
    else if (command == "write")
        status = tool.Write();
    else if (command == "eeprom")
        status = tool.Eeprom();
    else if (command == "monitor")
        status = tool.Monitor(interval, count, json, stations ? stations->addresses : std::vector<int>{da});
    else if (command == "backup")
        status = tool.Backup();
    else if (command == "restore")
        status = tool.Restore();
    else if (command == "diff")
        status = tool.Diff(json);
    else if (command == "mqtt")
        status = MqttBridge(link, &channel, mqtt, err).Run();
    channel.ClosePort();
    if (stats) err << statistics.Report() << Qt::flush;
    return status;
}
