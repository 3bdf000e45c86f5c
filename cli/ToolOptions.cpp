#include "ToolOptions.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLatin1Char>
#include <cmath>

#include "ChangeJournal.h"
#include "CommandHelp.h"
#include "MqttOptions.h"

namespace {
// The options of the link, taken with every command.
const QStringList kLinkOptions{"port", "baud", "da", "sa", "simulator", "trace", "stats"};
}  // namespace

QList<QCommandLineOption> ToolOptions::All() {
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
    return options;
}

void ToolOptions::SetUp(QCommandLineParser& parser, const QList<QCommandLineOption>& options) {
    parser.setApplicationDescription(
        QStringLiteral("Talks to a ZORVAN VEDU regulator over the serial line.\n\n") +
        CommandHelp::Overview());
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOptions(options);
    parser.addPositionalArgument("command", CommandHelp::Names().join(QStringLiteral(", ")),
                                 "command [args...]");
}

QString ToolOptions::ParserProblem(const QCommandLineParser& parser) {
    if (!parser.unknownOptionNames().isEmpty())
        return QStringLiteral("unknown option '%1'").arg(parser.unknownOptionNames().constFirst());
    QString text = parser.errorText();
    if (text.endsWith(QLatin1Char('.'))) text.chop(1);
    if (!text.isEmpty()) text[0] = text[0].toLower();
    return text;
}

QString ToolOptions::Foreign(const QCommandLineParser& parser, const QStringList& own) {
    for (const QString& option : parser.optionNames()) {
        if (!kLinkOptions.contains(option) && !own.contains(option)) return option;
    }
    return {};
}

bool ToolOptions::ParseInt(const QString& text, int low, int high, int& value) {
    bool ok = false;
    value = text.toInt(&ok, 10);
    return ok && value >= low && value <= high;
}

bool ToolOptions::ReadInterval(const QCommandLineParser& parser, double& seconds, QString& problem) {
    if (!parser.isSet("interval")) return true;
    bool ok = false;
    seconds = parser.value("interval").toDouble(&ok);
    if (ok && std::isfinite(seconds) && seconds >= 0 && seconds <= 86400) return true;
    problem = QStringLiteral("--interval takes seconds from 0 to 86400");
    return false;
}

bool ToolOptions::ReadJournal(const QCommandLineParser& parser, bool checked, QString& path,
                              QString& problem) {
    path = parser.isSet("journal") ? parser.value("journal") : ChangeJournal::DefaultPath();
    if (path.isEmpty()) {
        problem = QStringLiteral("--journal takes a file name");
        return false;
    }
    // Records are appended to the journal, and journal reads it: a pipe would hold the tool after
    // the write (or before the listing) for good, a device or a folder keeps no record.
    if (checked && QFileInfo::exists(path) && !QFileInfo(path).isFile()) {
        problem = "cannot use the change journal " + path + ": it exists and is not a regular file";
        return false;
    }
    return true;
}
