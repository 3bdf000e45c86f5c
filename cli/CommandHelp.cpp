/*
 * Holds the table of the tool's commands and builds the help texts from it. Each row pairs the
 * words shown for a command with the functions that prepare and run it, so the list of commands, a
 * command's own help and the lookup by name draw on one source. Text() finds its row with Find()
 * and joins the row's fixed texts with the descriptions of the options passed in. Those
 * descriptions are the only text wrapped by code; the rows carry their own line breaks.
 */
#include "CommandHelp.h"

#include "CliTool.h"
#include "Invocation.h"
#include "PortListing.h"
#include "Terminal.h"

namespace {

// Column where an option's description starts, counted from 0; names are padded up to it and
// continuation lines are indented by it.
constexpr int kOptionColumn = 26;
// Longest line, in characters, that Wrapped() fills with several words; from column 26 this leaves
// 53 characters of description.
constexpr int kWidth = 79;

// Ends both the list of commands and each command's help. The numbers are typed out here, so a
// change to the values of Exit::Status has to be repeated in this text. Only ASCII fits, since it
// is read as Latin-1.
const char* const kExit =
    "Exit status: 0 done, 1 no valid answer, 2 usage, 3 refused by the regulator,\n"
    "4 diff found differences, 5 the regulator holds another value than was written,\n"
    "6 restore stopped by SIGINT, SIGTERM or SIGHUP (after the table under way).\n";

}  // namespace

// The values stand in the order of Command's members. The order of the rows is the order in which
// Names() and Overview() give them, and names must differ, because Find() stops at the first
// match. A null prepare means there is nothing to check beforehand, so a caller has to test it
// before calling. The lambdas capture nothing, as plain function pointers require: what a
// preparation finds out has to be kept in the tool or the call, and the run must get the same two.
const Command CommandHelp::kCommands[] = {
    {"ports",
     "ports [--json]",
     "list the serial ports the system has",
     "Lists the serial ports the system has, each by the path to give --port (a USB adapter by\n"
     "its stable name in /dev/serial/by-id), with what is known of it. No port is opened.",
     {"json"},
     false,
     "kalvetra-cli ports --json",
     {0, 0, "no arguments"},
     Command::Stations::One,
     nullptr,
     [](CliTool&, const Invocation& call) { return ListPorts(call.Json(), call.out); }},
    {"probe",
     "probe [--json]",
     "ask the station at DA for its FDL status",
     "Asks the station at --da for its FDL status and says whether it answers.\n"
     "With --json: {\"address\":0,\"answers\":true}.",
     {"json"},
     true,
     "kalvetra-cli --port /dev/ttyUSB0 --da 5 probe",
     {0, 0, "no arguments"},
     Command::Stations::One,
     nullptr,
     [](CliTool& tool, const Invocation& call) { return tool.stations.Probe(call.Json()); }},
    {"scan",
     "scan [FIRST LAST] [--quick] [--json]",
     "probe addresses FIRST to LAST, print those that answer",
     "Probes the addresses FIRST to LAST (default 0 to 126) and prints each that answers as it\n"
     "answers; on a terminal, a progress line on stderr. --quick waits for each answer only as\n"
     "long as a station takes (measured at --da first). With --json: an array of the addresses\n"
     "that answered.",
     {"quick", "json"},
     true,
     "kalvetra-cli --port /dev/ttyUSB0 scan 0 31 --quick",
     {0, 2, "no range or FIRST LAST with 0 <= FIRST <= LAST <= 126"},
     Command::Stations::One,
     [](CliTool& tool, Invocation& call) { return tool.stations.PrepareScan(call.arguments); },
     [](CliTool& tool, const Invocation& call) {
         return tool.stations.Scan(StderrIsTerminal(), call.options.isSet("quick"), call.Json());
     }},
    {"ident",
     "ident [--json]",
     "read the type and version texts",
     "Reads the regulator's type and version texts. With --json:\n"
     "{\"address\":0,\"type\":\"...\",\"version\":\"...\"}, null for a text not read.",
     {"json"},
     true,
     "kalvetra-cli --simulator ident",
     {0, 0, "no arguments"},
     Command::Stations::One,
     nullptr,
     [](CliTool& tool, const Invocation& call) { return tool.stations.Ident(call.Json()); }},
    {"read",
     "read TABLE... [--json]",
     "read tables 0 to 19 and print their fields",
     "Reads the tables (0 to 19) and prints their fields as NAME=VALUE lines, under a\n"
     "[table N] line each when there are several. With --json: one object, a member per table\n"
     "with its fields; the live values of table 16 are named water, outdoor, demanded and\n"
     "attenuation, as in monitor --json and the MQTT bridge's state.",
     {"json"},
     true,
     "kalvetra-cli read 0 16 --json",
     {1, Command::kAny, "at least one table"},
     Command::Stations::One,
     [](CliTool& tool, Invocation& call) { return tool.tables.PrepareRead(call.arguments); },
     [](CliTool& tool, const Invocation& call) { return tool.tables.Read(call.Json()); }},
    {"write",
     "write TABLE NAME=VALUE...",
     "change fields of a table, read back and compared",
     "Reads the table, changes the named fields, writes it back, reads it back and compares.\n"
     "Prints NAME: old → new for each field changed; a field the regulator holds otherwise is\n"
     "named on stderr (exit 5), as is a new bus address it does not answer at. Every value is\n"
     "checked before anything is sent: it must fit its field and, unless --force is given, lie\n"
     "in its setting's range (WaterAt0 0 to 100, a shift -50 to 50, ...). Each change is\n"
     "recorded in the change journal.",
     {"force", "journal"},
     true,
     "kalvetra-cli --port /dev/ttyUSB0 write 0 WaterAt0=61.5",
     {2, Command::kAny, "a table and at least one NAME=VALUE"},
     Command::Stations::One,
     [](CliTool& tool, Invocation& call) {
         return tool.tables.PrepareWrite(call.arguments, call.options.isSet("force"));
     },
     [](CliTool& tool, const Invocation&) { return tool.tables.Write(); }},
    {"eeprom",
     "eeprom",
     "have the regulator store its RAM in EEPROM",
     "Has the regulator store what its RAM holds in its EEPROM, to keep it over a power cut.",
     {},
     true,
     "kalvetra-cli --port /dev/ttyUSB0 eeprom",
     {0, 0, "no arguments"},
     Command::Stations::One,
     nullptr,
     [](CliTool& tool, const Invocation&) { return tool.tables.Eeprom(); }},
    {"monitor",
     "monitor [--interval S] [--count N] [--json]",
     "read the live values as log lines",
     "Reads the live values (table 16) every --interval seconds (default 1), --count times\n"
     "(default endless), a line each: water; outdoor; demanded; attenuation; deviation; time.\n"
     "The numbers take a point and one decimal and the time is the 24-hour hh:mm:ss, whatever\n"
     "the locale. With --json one object a line:\n"
     "{\"time\":\"2026-12-16T08:30:05+01:00\",\"water\":49.6,\"outdoor\":0.2,\"demanded\":49.6,\n"
     "\"attenuation\":-10,\"deviation\":0}, as the MQTT bridge's state; a failed read is\n"
     "{\"time\":...,\"error\":...}. A device that goes away is opened again every 2 s.\n"
     "With --da 1,5 the stations are read in turn, each at the interval, each line led by its\n"
     "address (in JSON \"address\"); one that does not answer is asked less often until it\n"
     "does, and --count N reads N rounds.",
     {"interval", "count", "json"},
     true,
     "kalvetra-cli --port /dev/ttyUSB0 monitor --interval 10 --json",
     {0, 0, "no arguments"},
     Command::Stations::Several,
     [](CliTool& tool, Invocation& call) { return tool.monitor.Prepare(call.options); },
     [](CliTool& tool, const Invocation& call) {
         // Stations::Several lets --da name more than one station, so the run is given the
         // addresses themselves and does not rest on the link's single destination.
         return tool.monitor.Run(call.Json(), call.stations.addresses);
     }},
    {"backup",
     "backup FILE",
     "save the parameter and weekly programme tables to FILE",
     "Saves the parameter and weekly programme tables (not the clock) to FILE, in the form\n"
     "read prints, after comment lines naming the program, the time and the regulator, under a\n"
     "[backup] header naming the tables and with a closing [end]. Nothing is saved unless\n"
     "every table was read.",
     {},
     true,
     "kalvetra-cli --port /dev/ttyUSB0 backup boiler.txt",
     {1, 1, "one file name"},
     Command::Stations::One,
     [](CliTool& tool, Invocation& call) { return tool.backups.PrepareBackup(call.arguments[0]); },
     [](CliTool& tool, const Invocation&) { return tool.backups.Backup(); }},
    {"restore",
     "restore FILE",
     "write the tables of FILE back, each read back and compared",
     "Writes the tables of FILE back (the bus address last), each read back and compared. The\n"
     "file is checked whole first: a file cut short, naming a field twice or, unless --force is\n"
     "given, holding a value outside its setting's range is refused. A signal stops it after the\n"
     "table under way (exit 6); where it stops, it names the tables written and kept, the fields\n"
     "acknowledged but not kept, and the tables not written.",
     {"force", "journal"},
     true,
     "kalvetra-cli --port /dev/ttyUSB0 restore boiler.txt",
     {1, 1, "one file name"},
     Command::Stations::One,
     [](CliTool& tool, Invocation& call) {
         // arguments[0] exists because the row demands exactly one argument, which has to be
         // checked before the preparation. The diff row below prepares its file through the same
         // function with force set to true, so a value outside its range can still be compared,
         // though not restored without --force.
         return tool.backups.PrepareRestore(call.arguments[0], call.options.isSet("force"));
     },
     [](CliTool& tool, const Invocation&) { return tool.backups.Restore(); }},
    {"diff",
     "diff FILE [--json]",
     "print each field the regulator holds otherwise than FILE",
     "Reads the tables of FILE from the regulator and prints\n"
     "table N NAME: file X, regulator Y for each field that differs (exit 4 when any does).\n"
     "With --json: an array of {\"table\":0,\"field\":\"WaterAt0\",\"file\":61.5,\"regulator\":80}.",
     {"json"},
     true,
     "kalvetra-cli --port /dev/ttyUSB0 diff boiler.txt",
     {1, 1, "one file name"},
     Command::Stations::One,
     [](CliTool& tool, Invocation& call) { return tool.backups.PrepareRestore(call.arguments[0], true); },
     [](CliTool& tool, const Invocation& call) { return tool.backups.Diff(call.Json()); }},
    {"journal",
     "journal [--json] [--since TIME] [--field NAME]",
     "print the change journal",
     "Prints the change journal, every field a write changed, oldest first, one line each;\n"
     "with --json each record as the journal holds it. No port is opened.",
     {"json", "since", "field", "journal"},
     false,
     "kalvetra-cli journal --since 2026-12-16 --field WaterAt0",
     {0, 0, "no arguments"},
     Command::Stations::One,
     [](CliTool& tool, Invocation& call) { return tool.journal.Prepare(call); },
     [](CliTool& tool, const Invocation& call) { return tool.journal.Run(call); }},
    {"mqtt",
     "mqtt --broker HOST[:PORT]|mqtt[s]://HOST[:PORT] [MQTT OPTIONS]",
     "a bridge to an MQTT broker, with Home Assistant discovery",
     "Reads the live values every --interval seconds (default 10) and publishes them on the\n"
     "broker with Home Assistant's discovery; with --allow-write the heating curve and the\n"
     "week's shifts become number entities that write to the regulator. Runs until SIGINT,\n"
     "SIGTERM or SIGHUP. With --remove-discovery it empties the bridge's topics and exits.\n"
     "With --da 1,5,17 (or --da all: the stations a quick search finds, searched again every\n"
     "hour) the stations are read in turn, each a device of its own under <prefix>/<address>.",
     {"broker", "prefix", "discovery-prefix", "client-id", "username", "password-file", "tls-ca", "tls-cert",
      "tls-key", "allow-write", "remove-discovery", "interval", "lang", "journal"},
     true,
     "kalvetra-cli --port /dev/ttyUSB0 --da 1,2 mqtt --broker mqtts://broker.home.lan --prefix kotelna",
     {0, 0, "no arguments"},
     Command::Stations::SeveralOrAll,
     [](CliTool& tool, Invocation& call) { return tool.mqtt.Prepare(call); },
     [](CliTool& tool, const Invocation& call) { return tool.mqtt.Run(call); }},
};

namespace {

// The text from column on, broken at spaces to fit the width.
QString Wrapped(const QString& text, int column) {
    QString result;
    // Counts the column reached so far. It starts at column because the caller has already filled
    // the first line up to there.
    int used = column;
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // The 1 is the space before the word. With used at 68, a word of 10 characters ends at 79
        // and stays; at 69 it would end at 80 and moves down. Without used > column, a word longer
        // than a whole line would be preceded by an empty one.
        if (used > column && used + 1 + word.size() > kWidth) {
            result += QLatin1Char('\n') + QString(column, QLatin1Char(' '));
            used = column;
        } else if (used > column) {
            result += QLatin1Char(' ');
            ++used;
        }
        result += word;
        used += static_cast<int>(word.size());
    }
    return result;
}

// Gives an option's entry in the help: the first of its names with its value's name, padded to the
// description's column, then the wrapped description. An option found under another of its names
// still appears under the first.
QString OptionLine(const QCommandLineOption& option) {
    QString name = QStringLiteral("  --") + option.names().constFirst();
    if (!option.valueName().isEmpty()) name += QStringLiteral(" <%1>").arg(option.valueName());
    // The leading blanks and dashes count too: "  --json" has 8 characters and gets 18 blanks. A
    // name of 25 keeps one blank before the description, while one of 26 would touch it, so from
    // there on the description starts on a line of its own.
    if (name.size() >= kOptionColumn)
        name += QLatin1Char('\n') + QString(kOptionColumn, QLatin1Char(' '));
    else
        name = name.leftJustified(kOptionColumn);
    return name + Wrapped(option.description(), kOptionColumn) + QLatin1Char('\n');
}

}  // namespace

QStringList CommandHelp::Names() {
    QStringList names;
    for (const Command& command : kCommands) names << QLatin1String(command.name);
    return names;
}

// Compares the whole name, case included, so "Read" or "rea" finds nothing and gives null. The
// pointer leads into the static table and must not be freed.
const Command* CommandHelp::Find(const QString& name) {
    for (const Command& command : kCommands)
        if (name == QLatin1String(command.name)) return &command;
    return nullptr;
}

QString CommandHelp::Overview() {
    QString text = QStringLiteral("Commands (kalvetra-cli COMMAND --help says more of each):\n");
    // Names are padded to 10 characters and not cut. The longest, such as "restore", have 7 and
    // leave three blanks; one of 10 or more would run into its summary. The two-argument arg()
    // fills both places in one pass, so a "%1" inside a summary would stay as it is.
    for (const Command& command : kCommands)
        text +=
            QStringLiteral("  %1%2\n")
                .arg(QString::fromUtf8(command.name).leftJustified(10), QString::fromUtf8(command.summary));
    return text + QLatin1Char('\n') + QLatin1String(kExit);
}

// Builds the help in a fixed order: usage, description, own options, link options, example, exit
// statuses. For "eeprom", which lists no options but uses the port, the options heading is left
// out and the link paragraph stays. An unknown name gives a null string.
QString CommandHelp::Text(const QString& name, const QList<QCommandLineOption>& options) {
    const Command* command = Find(name);
    if (!command) return {};
    // The description needs fromUtf8: the one of write holds an arrow, which Latin-1 would turn
    // into several wrong characters.
    QString text = QStringLiteral("Usage: kalvetra-cli %1%2\n\n%3\n")
                       .arg(command->usesPort ? QStringLiteral("[LINK OPTIONS] ") : QString(),
                            QString::fromUtf8(command->usage), QString::fromUtf8(command->about));
    if (!command->options.isEmpty()) {
        text += QStringLiteral("\nOptions:\n");
        // The row's list sets the order, whatever the order of options. A name that no option
        // passed in carries prints nothing, without a message, so a new name in a row needs a
        // matching option in that list.
        for (const QString& wanted : command->options) {
            for (const QCommandLineOption& option : options)
                if (option.names().contains(wanted)) text += OptionLine(option);
        }
    }
    if (command->usesPort) {
        text += QStringLiteral(
            "\nLink options (kalvetra-cli --help): --port, --baud, --da, --sa, --simulator,\n"
            "--trace, --stats; without them the program's stored port and addresses.\n");
    }
    text += QStringLiteral("\nExample:\n  %1\n\n").arg(QString::fromUtf8(command->example));
    return text + QLatin1String(kExit);
}
