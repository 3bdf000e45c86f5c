// kalvetra-cli journal: the change journal's records, chosen by time and field, without a port.
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include "CliFixture.h"

namespace {

// Records as the program, the tool and the bridge append them; the older file holds the first.
const QByteArray kOlder =
    R"({"address":0,"field":"WaterAt0","new":55,"old":60,"port":"COM1","source":"gui:eva","table":0,"time":"2026-12-15T09:00:00+01:00","type":"ZORVAN VEDU","verified":true})"
    "\n";
const QByteArray kCurrent =
    R"({"address":0,"field":"WaterAt0","new":61.5,"old":80,"port":"/dev/ttyUSB0","source":"cli:jan","table":0,"time":"2026-12-16T14:02:11+01:00","type":"","verified":true})"
    "\n"
    "not a record, cut short by a crash {\"addr\n"
    R"({"address":3,"field":"Shift[0]","new":-7.5,"old":0,"port":"/dev/ttyUSB1","source":"mqtt:kalvetra-host-plant","table":9,"time":"2026-12-16T15:30:00+01:00","type":"ZORVAN VEDU","verified":false})"
    "\n"
    R"({"address":0,"field":"WaterAt20","new":30,"old":null,"port":"/dev/ttyUSB0","source":"cli:jan","table":0,"time":"2026-12-17T08:00:00Z","type":"","verified":true})"
    "\n";

// The expected text lines leave out the record's type, even where it is filled in as it is here.
// The time is printed as it was stored, with its own offset.
const QString kGui =
    QString::fromUtf8("2026-12-15T09:00:00+01:00 gui:eva COM1 DA 0 table 0 WaterAt0: 60 → 55 verified");
const QString kCli = QString::fromUtf8(
    "2026-12-16T14:02:11+01:00 cli:jan /dev/ttyUSB0 DA 0 table 0 WaterAt0: 80 → 61.5 verified");
const QString kMqtt = QString::fromUtf8(
    "2026-12-16T15:30:00+01:00 mqtt:kalvetra-host-plant /dev/ttyUSB1 DA 3 table 9 Shift[0]: 0 → -7.5 not "
    "verified");
// An old value of null is shown as a question mark, not as 0, so it can be told from the real zero
// in the line before.
const QString kLate =
    QString::fromUtf8("2026-12-17T08:00:00Z cli:jan /dev/ttyUSB0 DA 0 table 0 WaterAt20: ? → 30 verified");

// Gives each test a fresh folder with an older and a current journal, and runs the journal command
// on them. Tests may overwrite either file, since the next test gets new ones.
class JournalCommandTest : public CliTest {
protected:
    void SetUp() override {
        Put(path + ".1", kOlder);
        Put(path, kCurrent);
    }

    // Opening with WriteOnly empties an existing file, so a test can replace what SetUp wrote. The
    // file is closed, and so flushed, when f goes out of scope, before the tool is run. A failed
    // ASSERT leaves only this function, not the test that called it.
    static void Put(const QString& file, const QByteArray& bytes) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    // No port is named and none is opened.
    CliRun Journal(const QStringList& args) {
        // The journal option stands before the command and the test's own options after it.
        return Cli(QStringList{"--journal", path, "journal"} + args, false);
    }

    // Must be declared before path, whose initializer calls it; members are initialized in order
    // of declaration.
    QTemporaryDir dir;
    QString path = dir.filePath("journal.jsonl");
};

// An empty list of lines means that the command prints nothing at all, not an empty line.
struct ListCase {
    const char* name;
    QStringList args;
    QStringList lines;
};

TEST_F(JournalCommandTest, listsTheRecordsOldestFirstChosenByTimeAndField) {
    // --since includes its own instant and compares instants, not text: 13:02:11Z is
    // 14:02:11+01:00, so the cli record stays, and one second later it drops out. A bare date such
    // as 2026-12-16 leaves out the gui record of the 15th.
    const QList<ListCase> cases{
        {"all", {}, {kGui, kCli, kMqtt, kLate}},
        {"sinceADate", {"--since", "2026-12-16"}, {kCli, kMqtt, kLate}},
        {"sinceADateTimeWithItsZone", {"--since", "2026-12-16T13:02:11Z"}, {kCli, kMqtt, kLate}},
        {"sinceJustAfter", {"--since", "2026-12-16T14:02:12+01:00"}, {kMqtt, kLate}},
        {"aField", {"--field", "WaterAt0"}, {kGui, kCli}},
        {"aFieldWithAnIndex", {"--field", "Shift[0]"}, {kMqtt}},
        {"both", {"--field", "WaterAt0", "--since", "2026-12-16"}, {kCli}},
        {"noneLeft", {"--since", "2027-01-01"}, {}},
    };
    for (const ListCase& c : cases) {
        SCOPED_TRACE(c.name);
        const CliRun run = Journal(c.args);
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        // Joining an empty list and adding the newline would expect one blank line, so that case
        // is handled apart.
        EXPECT_EQ(run.out, c.lines.isEmpty() ? QString() : c.lines.join('\n') + '\n');
        // Expected in every case, even when no record is left: the filters choose among records
        // and do not silence the notice, and a damaged line does not change the exit code.
        EXPECT_EQ(run.err, path + ": line 2 damaged, skipped\n");
    }
}

// Each damaged line is named by its number, the older file's first; a file of many is not a flood.
TEST_F(JournalCommandTest, damagedLinesAreNamedByTheirNumbers) {
    const struct {
        const char* name;
        QByteArray older;
        QString said;
    } cases[]{
        {"twoInTheOlderFile", "{\n" + kOlder + "[]\n", ".1: lines 1 and 3 damaged, skipped\n"},
        {"threeOfThemAmongBlankLines", "x\n\ny\n" + kOlder + "z", ".1: lines 1, 3 and 5 damaged, skipped\n"},
        {"many", QByteArray("junk\n").repeated(12),
         ".1: lines 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 and 2 more damaged, skipped\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Put(path + ".1", c.older);
        const CliRun run = Journal({});
        EXPECT_EQ(run.exitCode, 0);
        // The row's text starts with ".1" because it is appended to the path. The current file is
        // untouched, so its own notice follows unchanged, after the older file's.
        EXPECT_EQ(run.err, path + c.said + path + ": line 2 damaged, skipped\n");
    }
}

TEST_F(JournalCommandTest, jsonGivesEachRecordWithExactlyItsTenKeys) {
    const CliRun run = Journal({"--json", "--field", "Shift[0]"});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QStringList lines = run.out.split('\n', Qt::SkipEmptyParts);
    // Fatal, because lines[0] is read next.
    ASSERT_EQ(lines.size(), 1);
    const QJsonObject r = QJsonDocument::fromJson(lines[0].toUtf8()).object();
    QStringList keys = r.keys();
    keys.sort();
    EXPECT_EQ(keys, QStringList({"address", "field", "new", "old", "port", "source", "table", "time", "type",
                                 "verified"}));
    EXPECT_EQ(r.value("time").toString(), "2026-12-16T15:30:00+01:00");
    EXPECT_EQ(r.value("source").toString(), "mqtt:kalvetra-host-plant");
    EXPECT_EQ(r.value("port").toString(), "/dev/ttyUSB1");
    EXPECT_EQ(r.value("address").toInt(), 3);
    EXPECT_EQ(r.value("type").toString(), "ZORVAN VEDU");
    EXPECT_EQ(r.value("table").toInt(), 9);
    // The fallback of -1 differs from the expected 0, so a missing or null value fails instead of
    // passing as zero. The fallback of true for verified does the same below.
    EXPECT_EQ(r.value("old").toDouble(-1), 0.0);
    EXPECT_EQ(r.value("new").toDouble(), -7.5);
    EXPECT_EQ(r.value("verified").toBool(true), false);

    // A value not known stays null.
    const CliRun late = Journal({"--json", "--field", "WaterAt20"});
    // A missing key would give an undefined value, for which isNull is false, so this also demands
    // that the key is present.
    EXPECT_TRUE(QJsonDocument::fromJson(late.out.toUtf8()).object().value("old").isNull())
        << late.out.toStdString();
}

TEST_F(JournalCommandTest, aJournalNotWrittenYetIsEmpty) {
    // The folder is missing as well as the file. Neither that nor the absent older file may cause
    // a message.
    const CliRun run = Cli({"--journal", dir.filePath("none/journal.jsonl"), "journal"}, false);
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "");
}

TEST_F(JournalCommandTest, badOptionsExitWithTwoAndSayWhy) {
    // JOURNAL and FOLDER are replaced in the loop by paths known only at run time. The date
    // 2026-13-01 has the right shape but no such month, so the form alone is not enough.
    const struct {
        QStringList args;
        const char* says;
    } cases[]{
        {{"--journal", "JOURNAL", "journal", "--since", "yesterday"},
         "--since takes an ISO 8601 date or date-time"},
        {{"--journal", "JOURNAL", "journal", "--since", "2026-13-01"},
         "--since takes an ISO 8601 date or date-time"},
        {{"--journal", "JOURNAL", "journal", "--field", "Nope"}, "no table has a field Nope"},
        {{"--journal", "JOURNAL", "journal", "WaterAt0"}, "journal takes no arguments"},
        {{"--journal", "", "journal"}, "--journal takes a file name"},
        {{"--journal", "FOLDER", "journal"}, "it exists and is not a regular file"},
    };
    for (const auto& c : cases) {
        QStringList args = c.args;
        // The replacement is case-sensitive, so the command word journal and the option --journal
        // stay as they are.
        args.replaceInStrings(QStringLiteral("JOURNAL"), path)
            .replaceInStrings(QStringLiteral("FOLDER"), dir.path());
        SCOPED_TRACE(args.join(' ').toStdString());
        const CliRun run = Cli(args, false);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_TRUE(run.err.contains(QLatin1String(c.says))) << run.err.toStdString();
        EXPECT_EQ(run.out, "");
    }
}

}  // namespace
