// kalvetra-cli: the regulator link on the command line.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QRegularExpression>
#include <QTextStream>

#include "CliTool.h"
#include "CommandHelp.h"
#include "ExitStatus.h"
#include "Invocation.h"
#include "LinkOptions.h"
#include "ToolLine.h"
#include "ToolOptions.h"
#include "UsageError.h"

// The checks run from the general to the particular: the parse, the command's name, --help and
// --version, then the command's options, argument count and values. The first that fails decides
// the exit status, and the port is opened only once the command's preparation has passed too.
int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kalvetra-cli"));
    QCoreApplication::setApplicationVersion(QStringLiteral(KALVETRA_VERSION));
    QTextStream out(stdout);
    QTextStream err(stderr);

    // The whole command line, then the command's row.
    QCommandLineParser parser;
    const QList<QCommandLineOption> options = ToolOptions::All();
    ToolOptions::SetUp(parser, options);
    if (!parser.parse(QCoreApplication::arguments()))
        return UsageError(err, ToolOptions::ParserProblem(parser));
    const QStringList positional = parser.positionalArguments();
    const Command* command = positional.isEmpty() ? nullptr : CommandHelp::Find(positional[0]);
    // A wrong command is refused before --help is looked at, so "bogus --help" is a usage error;
    // no command at all goes on, since --help and --version need none.
    if (!positional.isEmpty() && !command)
        return UsageError(err, QStringLiteral("unknown command '%1'").arg(positional[0]));
    if (parser.isSet("help") || parser.isSet("help-all")) {
        // The usage line names the tool, not the path it was started by.
        if (!command)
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
    if (!command) {
        // The commands there are, for one who did not know any.
        err << "kalvetra-cli: no command given\n\n"
            << CommandHelp::Overview() << "\nTry 'kalvetra-cli --help'." << Qt::endl;
        return Exit::Usage;
    }

    // Its options, its arguments and the link's options.
    Invocation call{positional[0], positional.mid(1), parser, out, err, {}};
    const QString foreign = ToolOptions::Foreign(parser, command->options);
    if (!foreign.isEmpty())
        return UsageError(err, QStringLiteral("unknown option '%1'").arg(foreign), call.command);
    // Both bounds are allowed counts: with least 1 and most 2, a call with 0 or 3 arguments is
    // refused.
    if (call.arguments.size() < command->arguments.least || call.arguments.size() > command->arguments.most)
        return UsageError(err, call.command + " takes " + QLatin1String(command->arguments.takes),
                          call.command);
    QString problem;
    if (!ToolOptions::ReadJournal(parser, command->options.contains("journal"), call.journal, problem))
        return UsageError(err, problem, call.command);
    LinkOptions link;
    if (command->usesPort) {
        if (!LinkOptions::Read(parser, *command, err, link)) return Exit::Usage;
        // Without a list of stations the link's own da becomes the only entry.
        call.stations = link.stations.value_or(StationList{{link.da}, false});
    }
    // Starts as the command's row says, but after prepare, which is handed call, the value is read
    // from call and not from the row.
    call.opensPort = command->usesPort;

    // Prepared before the port is opened, then run over it.
    ToolLine line(parser.isSet("trace"), parser.isSet("stats"), err);
    // Built from the line's link and channel, so line is declared first and, destroyed in reverse
    // order, outlasts the tool.
    CliTool tool(line.GetLink(), line.Channel(), out, err, call.journal);
    // A command without a prepare step counts as prepared.
    int status = command->prepare ? command->prepare(tool, call) : Exit::Done;
    if (status == Exit::Usage) err << "Try 'kalvetra-cli " << call.command << " --help'." << Qt::endl;
    if (status != Exit::Done) return status;
    if (!call.opensPort) return command->run(tool, call);
    status = line.Open(link, parser.isSet("simulator"));
    if (status != Exit::Done) return status;
    // The status is kept rather than returned at once, so that the line is closed whether the
    // command succeeded or not.
    status = command->run(tool, call);
    line.Close();
    return status;
}
