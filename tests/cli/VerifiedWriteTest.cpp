// Writes read back and compared, what changed printed, and each change recorded in the journal.
#include <sys/stat.h>

#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <QTemporaryDir>

#include "CliFixture.h"
#include "PtyPeer.h"
#include "ScriptedRegulator.h"
#include "WireBytes.h"

namespace {

// The journal's records, one JSON object a line.
QList<QJsonObject> Records(const QString& path) {
    // An absent journal gives an empty list just as an empty one does, so callers check the count
    // before they index a record.
    QFile file(path);
    QList<QJsonObject> records;
    if (!file.open(QIODevice::ReadOnly)) return records;
    for (const QByteArray& line : file.readAll().split('\n')) {
        // Splitting text that ends in a line break leaves an empty last piece, which is no record.
        if (line.isEmpty()) continue;
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(line, &error);
        // A line that is no JSON fails the test but doesn't end the reading: an empty object is
        // still appended, so the list keeps one entry for each non-empty line.
        EXPECT_EQ(error.error, QJsonParseError::NoError) << line.toStdString();
        records.append(document.object());
    }
    return records;
}

// Adds nothing to the fixture; it only gives these tests a suite name of their own.
class VerifiedWriteTest : public CliTest {};

TEST_F(VerifiedWriteTest, aWriteTheRegulatorKeepsPrintsOldAndNewAndIsJournalled) {
    StartSimulator();
    // Table 0 starts with WaterAt0 at byte 0, and WaterAt20 follows at byte 4, both big-endian
    // floats. The value is taken from the simulator, not written here as a number, so that the
    // command sends exactly what is already held.
    const float waterAt20 = BigEndianFloat(bus->tableBytes(0, 0), 4);
    // WaterAt20 is given as it stands: unchanged, it is neither printed nor recorded.
    const CliRun run = Cli({"write", "0", "WaterAt0=61.5", QStringLiteral("WaterAt20=%1").arg(waterAt20)});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, QString::fromUtf8("WaterAt0: 60 → 61.5\n"));
    EXPECT_EQ(run.err, "");

    const QList<QJsonObject> records = Records(JournalPath());
    ASSERT_EQ(records.size(), 1);
    const QJsonObject r = records[0];
    QStringList keys = r.keys();
    keys.sort();
    // The whole set of keys is compared, so a key added to the record fails here. An acknowledged
    // write carries no "acknowledged" key; the test with short acknowledgements below expects one.
    EXPECT_EQ(keys, QStringList({"address", "field", "new", "old", "port", "source", "table", "time", "type",
                                 "verified"}));
    EXPECT_EQ(r.value("source").toString(), "cli:technik");
    EXPECT_EQ(r.value("port").toString(), Port());
    // The fallbacks differ from the expected values on purpose: a missing key gives -1 or false,
    // and so can't pass for the expected 0 or true.
    EXPECT_EQ(r.value("address").toInt(-1), 0);
    EXPECT_EQ(r.value("table").toInt(-1), 0);
    EXPECT_EQ(r.value("field").toString(), "WaterAt0");
    EXPECT_EQ(r.value("old").toDouble(), 60.0);
    EXPECT_EQ(r.value("new").toDouble(), 61.5);
    EXPECT_EQ(r.value("verified").toBool(false), true);
    const QString time = r.value("time").toString();
    // The time must carry its zone, as Z or as an offset. An offset such as +01:00 takes six
    // characters, so its sign stands sixth from the end.
    EXPECT_TRUE(time.endsWith('Z') || time.at(time.size() - 6) == '+' || time.at(time.size() - 6) == '-')
        << time.toStdString();
    EXPECT_LT(std::abs(QDateTime::fromString(time, Qt::ISODate).secsTo(QDateTime::currentDateTime())), 60);

    // The same value again changes nothing: nothing printed, nothing recorded.
    const CliRun again = Cli({"write", "0", "WaterAt0=61.5"});
    EXPECT_EQ(again.exitCode, 0) << again.err.toStdString();
    EXPECT_EQ(again.out, "");
    // The count is still the one from the first write, since the same journal is read again.
    EXPECT_EQ(Records(JournalPath()).size(), 1);
}

TEST_F(VerifiedWriteTest, aValueTheRegulatorDoesNotKeepExitsWithFiveNamingBothValues) {
    sim::Faults faults;
    // The simulator acknowledges a write to table 0 but keeps its old values, so only the
    // read-back can show that nothing changed.
    faults.ignoreTable = 0;
    StartSimulator({0}, faults);
    const CliRun run = Cli({"write", "0", "WaterAt0=61.5"});
    EXPECT_EQ(run.exitCode, 5);
    EXPECT_EQ(run.err, "table 0 WaterAt0: sent 61.5, the regulator holds 60\n");
    EXPECT_EQ(run.out, "") << "nothing is said changed";

    // It was acknowledged, so it is recorded, as not verified.
    const QList<QJsonObject> records = Records(JournalPath());
    ASSERT_EQ(records.size(), 1);
    EXPECT_EQ(records[0].value("field").toString(), "WaterAt0");
    EXPECT_EQ(records[0].value("old").toDouble(), 60.0);
    EXPECT_EQ(records[0].value("new").toDouble(), 61.5);
    // The fallback is true here, so a record without the key fails instead of passing as not
    // verified.
    EXPECT_EQ(records[0].value("verified").toBool(true), false);
}

// The regulator on a scripted line: it answers the first read and the write, and then nothing.
TEST_F(VerifiedWriteTest, anAcknowledgedWriteWithoutAReadBackIsExitOneAndSaysSo) {
    PtyPeer peer;
    ScriptedRegulator regulator;
    // Table 0 is laid out as two big-endian floats, WaterAt0 = 80 and WaterAt20 = 20, eight bytes
    // in all.
    regulator.tables[0] = BigEndianBytes(80.0f) + BigEndianBytes(20.0f);
    QProcess process;
    Start(process, {"--port", peer.path(), "write", "0", "WaterAt0=61.5"});
    ASSERT_TRUE(process.waitForStarted(5000));
    int reads = 0;
    // Bounds the loop if the tool never ends. The process is then still running, and the check of
    // its state after the loop fails before any exit code is read.
    const QDeadlineTimer deadline(60000);
    // Waiting one millisecond for the process on each pass lets this one thread both notice its
    // end and serve the line.
    while (!process.waitForFinished(1) && !deadline.hasExpired()) {
        const QByteArray request = peer.read(20);
        if (request.isEmpty()) continue;
        const QByteArray answer = regulator.Answer(request);
        // The answer is made before the table is silenced, so the first read still gets its reply
        // while the read-back after the write gets none. A request counts as a read when its byte
        // 7 is 1, and the length check comes first because that byte exists only from eight bytes
        // up.
        if (request.size() > 7 && request.at(7) == 1 && ++reads == 1) regulator.silentReadTable = 0;
        if (!answer.isEmpty()) peer.write(answer);
    }
    ASSERT_EQ(process.state(), QProcess::NotRunning);
    const QString err = QString::fromUtf8(process.readAllStandardError());
    // Exit 1 stands for an unknown outcome, apart from exit 5, where the read-back came and showed
    // another value.
    EXPECT_EQ(process.exitCode(), 1) << err.toStdString();
    EXPECT_TRUE(err.contains("table 0: the write was acknowledged but could not be verified"))
        << err.toStdString();
    EXPECT_EQ(process.readAllStandardOutput(), "");
    // The second float is still 20: setting one field sends the rest of the table back as it was
    // read.
    EXPECT_EQ(regulator.tables[0], BigEndianBytes(61.5f) + BigEndianBytes(20.0f)) << "the write did reach it";
    const QList<QJsonObject> records = Records(JournalPath());
    ASSERT_EQ(records.size(), 1);
    EXPECT_EQ(records[0].value("verified").toBool(true), false);
}

// One way a regulator may take a new bus address, and what the tool must then say, print and
// return.
struct AddressCase {
    const char* name;
    // The table whose writes are acknowledged but not stored; -1 matches no table.
    int ignoreTable;
    bool keepAddress;  // the regulator stores the new address and stays where it was
    int exitCode;
    int stationAfter;
    const char* says;  // on stderr
    const char* out;
};

TEST_F(VerifiedWriteTest, aNewBusAddressIsFollowedOnlyWhereTheRegulatorAnswers) {
    // In the first case the regulator moves to 5. In the second, table 7 isn't stored, so both the
    // unchanged address and the differing field are reported. In the third, the table reads back
    // as 5 and only the address line appears, yet the exit code is still 5 and no change is
    // printed: where the regulator answers decides, not what it stores.
    for (const AddressCase& c :
         {AddressCase{"moves", -1, false, 0, 5, "the regulator answers at its new address 5\n",
                      "Address: 0 → 5\n"},
          AddressCase{"staysWhereItWas", 7, false, 5, 0,
                      "the regulator still answers at address 0, not at 5\ntable 7 Address: sent 5, the "
                      "regulator holds 0\n",
                      ""},
          AddressCase{"storesItAndStaysWhereItWas", -1, true, 5, 0,
                      "the regulator still answers at address 0, not at 5\n", ""}}) {
        SCOPED_TRACE(c.name);
        sim::Faults faults;
        faults.ignoreTable = c.ignoreTable;
        faults.keepAddress = c.keepAddress;
        StartSimulator({0}, faults);
        const CliRun run = Cli({"write", "7", "Address=5"});
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err.toStdString();
        EXPECT_EQ(run.err, QString::fromUtf8(c.says));
        EXPECT_EQ(run.out, QString::fromUtf8(c.out));
        // The argument picks the station and is not its present address: asked with 0, the first
        // case gives 5.
        EXPECT_EQ(bus->stationAddress(0), c.stationAfter);
        const QList<QJsonObject> records = Records(JournalPath());
        ASSERT_FALSE(records.isEmpty());
        // The cases run one after another within one test, so the newest record is the one looked
        // at.
        EXPECT_EQ(records.last().value("field").toString(), "Address");
        EXPECT_EQ(records.last().value("address").toInt(-1), 0) << "the address written to";
        EXPECT_EQ(records.last().value("verified").toBool(), c.exitCode == 0);
    }
}

TEST_F(VerifiedWriteTest, aRestoreStopsAtATableTheRegulatorDoesNotKeepAndNamesIt) {
    StartSimulator();
    QTemporaryDir dir;
    const QString file = dir.filePath("zaloha.txt");
    // The backup is taken before the two writes, so afterwards the regulator differs from the file
    // in tables 5 and 6.
    ASSERT_EQ(Cli({"backup", file}).exitCode, 0);
    ASSERT_EQ(Cli({"write", "5", "Relay1Mode=2"}).exitCode, 0);
    ASSERT_EQ(Cli({"write", "6", "Password=4321"}).exitCode, 0);
    // The two writes above left records of their own; the restore is judged by what it adds to
    // this count.
    const int before = static_cast<int>(Records(JournalPath()).size());
    sim::Faults faults;
    faults.ignoreTable = 5;
    // Set only now, because the write to table 5 above had to be kept.
    bus->setFaults(faults);

    const CliRun run = Cli({"restore", file});
    EXPECT_EQ(run.exitCode, 5);
    EXPECT_TRUE(run.err.contains("table 5 Relay1Mode: sent 1, the regulator holds 2\n"))
        << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("stopped at table 5\n")) << run.err.toStdString();
    // The summary shows the order of a restore: 17 comes between 6 and 8, and 7, which holds the
    // bus address, comes last, since a regulator that moves no longer answers at the old one.
    // Tables 0 1 2 4 count as written although their values were the same.
    EXPECT_TRUE(
        run.err.endsWith("\nwritten: 0 1 2 4\n"
                         "not kept: table 5 Relay1Mode: sent 1, the regulator holds 2\n"
                         "not written: 6 17 8 9 10 11 12 13 14 7\n"))
        << run.err.toStdString();
    // 4321 is 0x10E1, so its low byte, at index 3 of table 6, is 0xE1. It still being there shows
    // that the restore never reached this table.
    EXPECT_EQ(bus->tableBytes(0, 6)[3], 4321 & 0xFF) << "the tables after it are not written";

    // Of the restore, only the field it changed is recorded: Relay1Mode, not verified.
    const QList<QJsonObject> records = Records(JournalPath());
    ASSERT_EQ(records.size(), before + 1);
    EXPECT_EQ(records.last().value("table").toInt(), 5);
    EXPECT_EQ(records.last().value("field").toString(), "Relay1Mode");
    EXPECT_EQ(records.last().value("old").toInt(), 2);
    EXPECT_EQ(records.last().value("new").toInt(), 1);
    EXPECT_EQ(records.last().value("verified").toBool(true), false);
}

// Restored last, a bus address the regulator stores without moving to it stops the restore as
// not kept.
TEST_F(VerifiedWriteTest, aRestoredAddressTheRegulatorDoesNotMoveToIsNotKept) {
    StartSimulator();
    QTemporaryDir dir;
    const QString file = dir.filePath("zaloha.txt");
    ASSERT_EQ(Cli({"backup", file}).exitCode, 0);
    QFile text(file);
    ASSERT_TRUE(text.open(QIODevice::ReadWrite));
    // The line break is part of the match, so that only the value 0 is replaced and not the start
    // of a longer one.
    const QByteArray edited = text.readAll().replace("Address=0\n", "Address=5\n");
    // Emptying the file also moves the position, which stood at the end after the reading, back to
    // the start, so the new text begins at byte 0.
    text.resize(0);
    text.write(edited);
    // Closing flushes the text to disk before the tool, a separate process, reads it.
    text.close();
    sim::Faults faults;
    faults.keepAddress = true;
    bus->setFaults(faults);

    const CliRun run = Cli({"restore", file});
    EXPECT_EQ(run.exitCode, 5) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("the regulator still answers at address 0, not at 5\n"))
        << run.err.toStdString();
    // Table 7 does hold the 5 that was sent, but it is listed as not kept because the regulator
    // still answers at 0. Nothing is left unwritten, since it was the last table.
    EXPECT_TRUE(
        run.err.endsWith("\nwritten: 0 1 2 4 5 6 17 8 9 10 11 12 13 14\n"
                         "not kept: table 7 Address: sent 5, the regulator still answers at address 0\n"
                         "not written: none\n"))
        << run.err.toStdString();
    EXPECT_EQ(bus->stationAddress(0), 0);
    const QList<QJsonObject> records = Records(JournalPath());
    ASSERT_FALSE(records.isEmpty());
    EXPECT_EQ(records.last().value("field").toString(), "Address");
    EXPECT_EQ(records.last().value("verified").toBool(true), false);
}

// A regulator that answers with the request's own addresses: its refusal is a refusal.
TEST_F(VerifiedWriteTest, aRegulatorThatEchoesTheAddressesIsWrittenAndRefusedAsAnother) {
    sim::Faults faults;
    faults.echoAddresses = true;
    // The station sits at address 1, so each command here names it with --da 1.
    StartSimulator({1}, faults);
    CliRun run = Cli({"--da", "1", "write", "0", "WaterAt0=61.5"});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, QString::fromUtf8("WaterAt0: 60 → 61.5\n"));
    // The echo stays switched on in the same struct, so the refusal too arrives with echoed
    // addresses and must still give exit 3.
    faults.refuseTable = 0;
    bus->setFaults(faults);
    run = Cli({"--da", "1", "write", "0", "WaterAt0=62"});
    EXPECT_EQ(run.exitCode, 3) << run.err.toStdString();
    EXPECT_EQ(run.err, "table 0: refused by the regulator (a value out of range)\n");
    EXPECT_EQ(Cli({"--da", "1", "probe"}).exitCode, 0);
}

// An acknowledgement one byte short: the write is sent no more than the link's three times, each
// answer read in its transaction, then read back; the regulator holds it, and the tool says so.
TEST_F(VerifiedWriteTest, aWriteHeldWithoutAValidAcknowledgementSaysSoAndIsJournalled) {
    sim::Faults faults;
    faults.shortAcknowledgements = true;
    StartSimulator({0}, faults);
    const CliRun run = Cli({"write", "0", "WaterAt0=61.5"});
    // The value is held and printed as changed, yet the exit code is 1 because no valid
    // acknowledgement came.
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "table 0: not acknowledged, but the regulator holds it\n");
    EXPECT_EQ(run.out, QString::fromUtf8("WaterAt0: 60 → 61.5\n"));
    EXPECT_EQ(BigEndianFloat(bus->tableBytes(0, 0), 0), 61.5f);
    // The count below is taken only once the simulator has nothing left to handle; read earlier,
    // it might miss a request.
    ASSERT_TRUE(bus->awaitIdle());
    // 1 read + 3 sendings + 1 read-back = 5.
    EXPECT_EQ(bus->requestsSeen(), 5u) << "the read, the write sent three times, the read-back";
    const QList<QJsonObject> records = Records(JournalPath());
    ASSERT_EQ(records.size(), 1);
    EXPECT_EQ(records[0].value("field").toString(), "WaterAt0");
    EXPECT_EQ(records[0].value("verified").toBool(false), true);
    // Compared as a value and not through toBool, because a missing key gives an undefined value,
    // which isn't equal to false.
    EXPECT_EQ(records[0].value("acknowledged"), QJsonValue(false));
    const CliRun listing = Cli({"journal"}, false);
    EXPECT_TRUE(listing.out.endsWith(QString::fromUtf8("WaterAt0: 60 → 61.5 verified, not acknowledged\n")))
        << listing.out.toStdString();

    // In a restore the table counts as written and kept, and the restore stops there.
    QTemporaryDir dir;
    const QString file = dir.filePath("zaloha.txt");
    // The faults are lifted for the backup and set again for the restore, so that only the restore
    // meets short acknowledgements.
    bus->setFaults({});
    ASSERT_EQ(Cli({"backup", file}).exitCode, 0);
    bus->setFaults(faults);
    const CliRun restore = Cli({"restore", file});
    EXPECT_EQ(restore.exitCode, 1);
    // Table 0 is the first in the order, so the restore stops there with one table written and the
    // other fourteen listed as not written.
    EXPECT_TRUE(
        restore.err.endsWith("not acknowledged, but the regulator holds it: 0\nwritten: 0\nnot kept: "
                             "none\nnot written: 1 2 4 5 6 17 8 9 10 11 12 13 14 7\n"))
        << restore.err.toStdString();
}

// A journal path that can't be opened, paired with a write that is kept (exit 0) or not kept (exit
// 5).
struct JournalCase {
    const char* name;
    QString journal;  // what --journal names
    int ignoreTable;
    int exitCode;
};

// The write happened: its own result and exit status stand, and the journal's failure is said.
TEST_F(VerifiedWriteTest, aJournalThatCannotBeWrittenIsSaidAndTheWriteKeepsItsResult) {
    QTemporaryDir dir;
    // An ordinary file stands where the journal's path needs a folder, so a journal below it can't
    // be created.
    QFile plain(dir.filePath("plain"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    for (const JournalCase& c :
         {JournalCase{"underAFile", dir.filePath("plain/journal.jsonl"), -1, 0},
          JournalCase{"underAFileAndHeldOtherwise", dir.filePath("plain/journal.jsonl"), 0, 5}}) {
        SCOPED_TRACE(c.name);
        sim::Faults faults;
        faults.ignoreTable = c.ignoreTable;
        StartSimulator({0}, faults);
        const CliRun run = Cli({"--journal", c.journal, "write", "0", "WaterAt0=44"});
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains("the change journal cannot be written: ")) << run.err.toStdString();
        // One field was set, so one change is counted as lost, whether or not the regulator kept
        // it.
        EXPECT_TRUE(run.err.contains("; 1 change not recorded\n")) << run.err.toStdString();
        if (c.exitCode == 0) {
            EXPECT_EQ(run.out, QString::fromUtf8("WaterAt0: 60 → 44\n"));
            EXPECT_EQ(BigEndianFloat(bus->tableBytes(0, 0), 0), 44.0f);
        } else {
            EXPECT_TRUE(run.err.contains("table 0 WaterAt0: sent 44, the regulator holds 60\n"))
                << run.err.toStdString();
        }
        // With --journal given there is no falling back to the usual path when the named one
        // fails.
        EXPECT_FALSE(QFile::exists(JournalPath())) << "nothing went to the default journal";
    }
    // The file in the folder's place is neither replaced nor written to.
    EXPECT_EQ(QFileInfo(dir.filePath("plain")).size(), 0);
}

// A pipe, a device or a folder as the journal is a usage error before anything is sent, for each
// command that writes to the journal or reads it; the pipe stays a pipe.
TEST_F(VerifiedWriteTest, aJournalThatIsNoRegularFileIsRefusedBeforeAnythingIsSent) {
    QTemporaryDir dir;
    const QString folder = dir.filePath("folder");
    const QString fifo = dir.filePath("fifo");
    const QString link = dir.filePath("link-to-fifo");
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder"));
    // Opening a pipe can block until its other end is opened, so a tool that simply opened the
    // journal could hang here; hence the time limit below.
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // The link must be judged by what it leads to, not by being a link.
    ASSERT_TRUE(QFile::link(fifo, link));
    StartSimulator();
    const QStringList commands[] = {
        {"write", "0", "WaterAt0=44"}, {"journal"}, {"mqtt", "--broker", "127.0.0.1:1", "--allow-write"}};
    for (const QString& journal : {folder, fifo, link}) {
        for (const QStringList& command : commands) {
            SCOPED_TRACE((journal + ' ' + command.join(' ')).toStdString());
            QProcess process;
            Start(process, QStringList{"--port", Port(), "--journal", journal} + command);
            // One that hangs is stopped, so that the test fails rather than waits for good.
            if (!process.waitForFinished(15000)) {
                process.kill();
                process.waitForFinished();
                ADD_FAILURE() << "still running after 15 s";
                // The exit code and messages of a killed process say nothing about the refusal, so
                // the remaining checks are skipped and the next command is tried.
                continue;
            }
            EXPECT_EQ(process.exitCode(), 2);
            const QString err = QString::fromUtf8(process.readAllStandardError());
            // The message names the journal as it was given, so for the link it shows the link's
            // own path and not the pipe's.
            EXPECT_TRUE(err.startsWith("kalvetra-cli: cannot use the change journal " + journal +
                                       ": it exists and is not a regular file\nTry 'kalvetra-cli " +
                                       command[0] + " --help'."))
                << err.toStdString();
        }
    }
    // Counted over all nine runs, three journals by three commands: not even a read went out.
    EXPECT_EQ(bus->requestsSeen(), 0u);
    EXPECT_EQ(BigEndianFloat(bus->tableBytes(0, 0), 0), 60.0f);
    struct stat st {};
    ASSERT_EQ(stat(QFile::encodeName(fifo).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "the pipe is still a pipe";
}

}  // namespace
