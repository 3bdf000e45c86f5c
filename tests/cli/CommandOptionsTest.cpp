/*
 * Runs the command-line tool on tables of argument lists and compares exit code and messages with
 * what each row expects. One test expects every row to be refused with exit code 2, one expects
 * every row to succeed, and the last gives wrong argument counts. The first two start the
 * fixture's simulator: the refusals must leave its request counter at zero, while the accepted
 * rows change its tables and share files, so their order matters.
 */
#include <QFile>

#include "Broker.h"
#include "CliFixture.h"
#include "WireBytes.h"

namespace {

// Each command takes its own options and the link's; another command's option is a usage
// error, said as an unknown option is, pointing at the command's help, before anything is sent.
TEST_F(CliTest, anOptionOfAnotherCommandIsAUsageError) {
    StartSimulator();
    // Several rows name this file, the backup row among them. None may create it, which the last
    // check relies on.
    const QString file = config.filePath("zaloha.txt");
    const struct {
        // The command has its own field because it is not always the first argument: one row puts
        // --json before write. The option is held without its dashes, as the message quotes it.
        QStringList args;
        const char* command;
        const char* option;
    } cases[] = {
        {{"read", "0", "--interval", "5"}, "read", "interval"},
        {{"read", "0", "--interval", "5", "--broker", "x"}, "read", "interval"},
        {{"read", "0", "--lang", "en"}, "read", "lang"},
        {{"probe", "--broker", "x"}, "probe", "broker"},
        {{"--json", "write", "0", "WaterAt0=50"}, "write", "json"},
        {{"write", "0", "WaterAt0=50", "--count", "1"}, "write", "count"},
        {{"scan", "0", "3", "--count", "3"}, "scan", "count"},
        {{"ident", "--since", "2026-12-16"}, "ident", "since"},
        {{"eeprom", "--journal", file}, "eeprom", "journal"},
        {{"monitor", "--count", "1", "--quick"}, "monitor", "quick"},
        {{"monitor", "--count", "1", "--allow-write"}, "monitor", "allow-write"},
        {{"backup", file, "--force"}, "backup", "force"},
        {{"restore", file, "--json"}, "restore", "json"},
        {{"diff", file, "--force"}, "diff", "force"},
        {{"journal", "--interval", "1"}, "journal", "interval"},
        {{"ports", "--count", "1"}, "ports", "count"},
        {{"mqtt", "--broker", "127.0.0.1:1", "--remove-discovery", "--count", "1"}, "mqtt", "count"},
        {{"mqtt", "--broker", "127.0.0.1:1", "--remove-discovery", "--json"}, "mqtt", "json"},
    };
    for (const auto& c : cases) {
        const CliRun run = Cli(c.args);
        EXPECT_EQ(run.exitCode, 2) << c.args.join(' ').toStdString() << ": " << run.err.toStdString();
        // The whole text is compared, so a second complaint would fail the row. For the first row
        // it reads "unknown option 'interval'" and then points at 'kalvetra-cli read --help'. The
        // second row has two foreign options, --interval and --broker, and only the first one
        // given is reported.
        EXPECT_EQ(run.err.toStdString(),
                  QStringLiteral("kalvetra-cli: unknown option '%1'\nTry 'kalvetra-cli %2 --help'.\n")
                      .arg(QLatin1String(c.option), QLatin1String(c.command))
                      .toStdString())
            << c.args.join(' ').toStdString();
        EXPECT_TRUE(run.out.isEmpty()) << c.args.join(' ').toStdString() << ": " << run.out.toStdString();
    }
    // Read once after the loop, so it covers every row together. The simulator is running, so a
    // command that got past its option check and sent a request would be counted here.
    EXPECT_EQ(bus->requestsSeen(), 0u);
    EXPECT_FALSE(QFile::exists(file));
}

// The link's options go with every command, before or after it, and each command's own options
// with it; in the order of the rows, so that restore and diff find the file backup made.
TEST_F(CliTest, eachCommandTakesItsOwnOptionsAndTheLinks) {
    // Both stations are needed: the shared link options address station 3, while the monitor row
    // polls 0 and 3 together.
    StartSimulator({0, 3});
    Broker broker;
    QString problem;
    // A fatal check, because the mqtt row below puts the broker's address into its arguments when
    // the table is built.
    ASSERT_TRUE(broker.Start(&problem)) << problem.toStdString();
    const QString file = config.filePath("zaloha.txt");
    const QString journal = config.filePath("zmeny.jsonl");
    // Rows add this list before their command or after it, so both positions are covered by the
    // same options.
    const QStringList link{"--baud", "9600", "--da", "3", "--sa", "1", "--trace", "--stats"};
    const struct {
        QStringList args;
        // Handed to the helper as its second argument. It is false where the command has to work
        // without a port: a journal row, a ports row and the --simulator row, which reads station
        // 9 though the bus here has only 0 and 3.
        bool withPort;
    } cases[] = {
        {link + QStringList{"probe", "--json"}, true},
        {QStringList{"scan", "0", "3", "--quick", "--json", "--trace"}, true},
        {QStringList{"ident", "--json", "--da", "3"}, true},
        {link + QStringList{"read", "0", "16", "--json"}, true},
        {QStringList{"--force", "write", "0", "WaterAt0=120", "--journal", journal} + link, true},
        {link + QStringList{"eeprom"}, true},
        {QStringList{"--da", "0,3", "monitor", "--interval", "0", "--count", "1", "--json"}, true},
        {link + QStringList{"backup", file}, true},
        {QStringList{"restore", file, "--force", "--journal", journal, "--stats"}, true},
        {link + QStringList{"diff", file, "--json"}, true},
        {QStringList{"journal", "--json", "--since", "2026-12-16", "--field", "WaterAt0", "--journal",
                     journal},
         false},
        {link + QStringList{"journal", "--journal", journal}, true},
        {QStringList{"ports", "--json"}, false},
        {link + QStringList{"ports"}, true},
        {QStringList{"--simulator", "--da", "9", "read", "7", "--json"}, false},
        {link + QStringList{"mqtt", "--broker", broker.Address(), "--prefix", "kotelna", "--lang", "en",
                            "--interval", "5", "--journal", journal, "--remove-discovery"},
         true},
    };
    // Rows depend on the ones before them: backup makes the file that restore and diff take, and
    // the write row comes before the journal rows that read the same journal path. A new row that
    // changes a table can alter what diff finds.
    for (const auto& c : cases) {
        const CliRun run = Cli(c.args, c.withPort);
        // Only the exit code is checked for each row, so a row shows that its options are accepted
        // together, not what each of them does.
        EXPECT_EQ(run.exitCode, 0) << c.args.join(' ').toStdString() << ": " << run.err.toStdString();
    }
    // The forced write went to station 3 and was journalled where --journal said.
    EXPECT_FLOAT_EQ(BigEndianFloat(bus->tableBytes(3, 0), 0), 120.0f);
    // The test never creates this file itself, so its presence comes from the commands that were
    // given its path.
    EXPECT_TRUE(QFile::exists(journal));
}

// Each command's count of arguments is checked as its row says, and a wrong one is said as every
// usage error is: naming the tool, then the command's help.
TEST_F(CliTest, aWrongCountOfArgumentsNamesTheToolAndTheCommandsHelp) {
    // Shared by two rows, one argument and three arguments, since scan accepts either none or
    // exactly two.
    const char* const scan = "scan takes no range or FIRST LAST with 0 <= FIRST <= LAST <= 126";
    const struct {
        QStringList args;
        const char* says;
    } cases[] = {
        {{"probe", "1"}, "probe takes no arguments"},
        {{"monitor", "x"}, "monitor takes no arguments"},
        {{"scan", "1"}, scan},
        {{"scan", "1", "2", "3"}, scan},
        {{"backup"}, "backup takes one file name"},
        {{"diff", "a", "b"}, "diff takes one file name"},
        {{"read"}, "read takes at least one table"},
        {{"write", "0"}, "write takes a table and at least one NAME=VALUE"},
    };
    for (const auto& c : cases) {
        // The port names a device that does not exist, yet the exact text expected below has no
        // word about it: the count must be refused before a failure to open the port could be
        // reported. The command is the first of the row's arguments, so c.args[0] also serves for
        // the help line.
        const CliRun run = Cli(QStringList{"--port", "/nonexistent/ttyKALVETRA"} + c.args, false);
        EXPECT_EQ(run.exitCode, 2) << c.args.join(' ').toStdString();
        EXPECT_EQ(run.err.toStdString(), QStringLiteral("kalvetra-cli: %1\nTry 'kalvetra-cli %2 --help'.\n")
                                             .arg(QLatin1String(c.says), c.args[0])
                                             .toStdString());
    }
}

}  // namespace
