/*
 * Runs the command line tool's backup, restore and diff against a simulated regulator and judges
 * them by exit status, message text, the simulator's table bytes and its count of requests. A
 * typical test takes a backup, changes a value or damages the file's text, runs the tool again and
 * compares. An unchanged request count shows that a file or target was refused before the bus was
 * touched. The exit statuses met here are 0 for success, 1 for no answer, 2 for a refused file or
 * failed save, 3 for a refused table, 4 for differences and 6 for a stop by signal.
 */
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <algorithm>
#include <chrono>
#include <thread>

#include "CliFixture.h"
#include "PlantedLinks.h"
#include "TestFiles.h"
#include "WireBytes.h"

namespace {

// The lines of a backup between its header and its closing line: the form written before
// backups had either.
QByteArray WithoutHeaderAndEnd(const QByteArray& backup) {
    QByteArray plain;
    for (const QByteArray& line : backup.split('\n')) {
        // The test for an empty line also drops the empty piece that split leaves after the final
        // newline; without it the result would end in an extra blank line. The [table N] lines
        // stay, as they are part of the older form.
        if (line.isEmpty() || line.startsWith('#') || line == "[backup]" || line.startsWith("tables=") ||
            line == "[end]")
            continue;
        plain += line + '\n';
    }
    return plain;
}

// Replaces every match of the pattern, not just the first, so a pattern has to be narrow enough
// for its case: "WaterAt0=" leaves WaterAt20 alone, while "Hour[1]=" on its own would change all
// the days. Text without a match comes back unchanged. In the replacement, \1 stands for the first
// captured group.
QByteArray Edited(const QByteArray& text, const char* pattern, const char* with) {
    return QString::fromUtf8(text).replace(QRegularExpression(pattern), with).toUtf8();
}

// The backup up to (not including) the line that starts with from.
QByteArray CutBefore(const QByteArray& backup, const QByteArray& from) {
    // The cut is made at the first occurrence. Tables stand in the order 0 1 2 4 5 6 17 8 ..., so
    // cutting before "[table 8]" keeps seven whole tables, and the closing bracket keeps one
    // number from matching the start of a longer one.
    return backup.left(backup.indexOf(from));
}

// Adds a temporary folder and a shortcut for taking a backup to the fixture that runs the tool and
// the simulator. A test calls StartSimulator before it uses bus or TakeBackup.
class BackupTest : public CliTest {
protected:
    // A backup of the simulator's tables, as written now.
    QByteArray TakeBackup() {
        // The name is kept apart from the files the tests write themselves, and a second call in
        // the same test overwrites it. A failed run is reported with EXPECT because ASSERT cannot
        // be used in a function that returns a value.
        const QString file = dir.filePath("taken.txt");
        const CliRun run = Cli({"backup", file});
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        return Contents(file);
    }

    // Made anew for each test and removed with its contents afterwards, so tests can reuse the
    // same file names.
    QTemporaryDir dir;
};

TEST_F(BackupTest, restoreBringsBackWhatBackupSaved) {
    StartSimulator();
    const QString file = dir.filePath("zaloha.txt");
    ASSERT_EQ(Cli({"backup", file}).exitCode, 0);
    std::vector<std::vector<std::uint8_t>> saved;
    // Pushed from table 0 upwards without gaps, so that saved[table] is indexed by the table's own
    // number.
    for (int table = 0; table < 18; ++table) saved.push_back(bus->tableBytes(0, table));
    const QByteArray text = Contents(file);
    // Tables 3, 15 and 16 are not in the list, and table 7, which holds the bus address, comes
    // last.
    EXPECT_TRUE(text.contains("\n[backup]\ntables=0 1 2 4 5 6 17 8 9 10 11 12 13 14 7\n[table 0]\n"));
    EXPECT_TRUE(text.endsWith("\n[end]\n"));

    ASSERT_EQ(Cli({"write", "0", "WaterAt0=41.5"}).exitCode, 0);
    ASSERT_EQ(Cli({"write", "10", "Shift[1]=-7.25", "Hour[3]=23"}).exitCode, 0);
    // Makes sure the write changed the regulator; otherwise the comparison after the restore would
    // pass even if the restore did nothing.
    ASSERT_NE(bus->tableBytes(0, 0), saved[0]);

    const CliRun restore = Cli({"restore", file});
    EXPECT_EQ(restore.exitCode, 0) << restore.err.toStdString();
    for (int table : {0, 1, 2, 4, 5, 6, 7, 8, 10, 14, 17})
        EXPECT_EQ(bus->tableBytes(0, table), saved[table]) << table;
}

TEST_F(BackupTest, theFileBeginsWithWhereItComesFrom) {
    StartSimulator({5});
    const QString file = dir.filePath("zaloha.txt");
    // The file gives the time in whole seconds: a backup written at 12:00:00.7 reads back as
    // 12:00:00, earlier than the moment the test began. The second taken off here allows for that.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    const CliRun run = Cli({"--da", "5", "backup", file});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QStringList lines = QString::fromUtf8(Contents(file)).split(QLatin1Char('\n'));
    ASSERT_GT(lines.size(), 7);
    EXPECT_EQ(lines[1], QStringLiteral("# program: kalvetra-cli %1").arg(KALVETRA_VERSION));
    const auto time = QRegularExpression(QStringLiteral("^# time: (\\S+) \\(.+\\)$")).match(lines[2]);
    ASSERT_TRUE(time.hasMatch()) << lines[2].toStdString();
    const QDateTime written = QDateTime::fromString(time.captured(1), Qt::ISODate);
    EXPECT_TRUE(written.isValid() && written >= before && written <= QDateTime::currentDateTime().addSecs(1))
        << lines[2].toStdString();
    // The comparison above is between instants and would also hold for a time given in UTC. This
    // one requires the time to be written with the local offset.
    EXPECT_EQ(written.offsetFromUtc(), QDateTime::currentDateTime().offsetFromUtc());
    EXPECT_EQ(lines[3], QStringLiteral("# regulator type: ZORVAN VEDU – ekvitermní regulátor"));
    EXPECT_EQ(lines[4], QStringLiteral("# regulator version: Verze 2.14, řídicí program č. 7"));
    EXPECT_EQ(lines[5], QStringLiteral("# bus address: 5"));
    EXPECT_EQ(lines[6], QStringLiteral("[backup]"));
}

struct GoodFile {
    const char* name;
    QByteArray text;
    float waterAt0;          // what table 0 holds after the restore
    std::uint64_t requests;  // a read, a write and the read-back for each table
};

TEST_F(BackupTest, restoreReadsACompleteFileWithoutHeaderAndAHandEditedOne) {
    StartSimulator();
    const QByteArray backup = TakeBackup();
    // Read from the simulator's bytes rather than from the backup's text, so the expected value
    // does not depend on how the file spells the number.
    const float saved = BigEndianFloat(bus->tableBytes(0, 0), 0);
    // The request counts follow from three requests a table: a whole backup holds 15 tables, which
    // makes 45, and the hand-edited file holds two, which makes 6. The second file also shows that
    // a header may name just some of the tables, as long as the sections match it.
    const QList<GoodFile> files{
        {"writtenBeforeTheHeader", WithoutHeaderAndEnd(backup), saved, 45},
        {"handEditedWithWindowsLineEnds",
         "# only the curve and the address\r\n[backup]\r\ntables=0 7\r\n\r\n[table 0]\r\nWaterAt0=55.5\r\n"
         "WaterAt20=21\r\n[table 7]\r\nAddress=0\r\nAuxWord=60\r\n[end]\r\n",
         55.5f, 6},
    };
    for (const GoodFile& good : files) {
        SCOPED_TRACE(good.name);
        // Puts a known other value in place before each file, so that the value found afterwards
        // must come from this restore and not from the previous round. It runs before the counter
        // is read, which keeps its own requests out of the count.
        ASSERT_EQ(Cli({"write", "0", "WaterAt0=41.5"}).exitCode, 0);
        const QString file = dir.filePath(good.name);
        Put(file, good.text);
        const std::uint64_t before = bus->requestsSeen();
        const CliRun run = Cli({"restore", file});
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_EQ(BigEndianFloat(bus->tableBytes(0, 0), 0), good.waterAt0);
        EXPECT_EQ(bus->requestsSeen() - before, good.requests);
    }
}

// A file that restore must refuse. The name serves as the file name and marks the case in a
// failure.
struct BadFile {
    const char* name;
    QByteArray text;
    const char* says;  // a part of the message
};

TEST_F(BackupTest, restoreRefusesAFileThatIsNotACompleteBackupBeforeSendingAnything) {
    StartSimulator();
    const QByteArray backup = TakeBackup();
    // Taken after the backup, whose reads have already been counted. The check at the end compares
    // against it once for all the files, so a failure there does not tell which file caused the
    // traffic.
    const std::uint64_t backupRequests = bus->requestsSeen();
    const QByteArray plain = WithoutHeaderAndEnd(backup);
    // The extra line goes in above the original one, so table 0 holds WaterAt0 twice. The edits
    // below leave the [end] line in place, so that each file is refused for its own fault and not
    // for being cut short.
    const QByteArray twiceField = Edited(backup, "\\[table 0\\]\n", "[table 0]\nWaterAt0=50\n");
    const QByteArray noServoRunTime = Edited(backup, "ServoRunTime=[^\n]*\n", "");
    const QByteArray headerNamesTwo = Edited(backup, "tables=[^\n]*\n", "tables=0 7\n");
    const QByteArray headerNamesTable3 = Edited(backup, "tables=0 ", "tables=3 0 ");

    // A file with a header must reach [end], so a cut is reported as "cut short"; one without a
    // header has no closing line to miss, and the first absent table is named instead. In the last
    // case the group runs lazily from [table 12] to the first Hour[1] after it and \1 puts those
    // lines back, so the hours of the other days keep their values.
    const QList<BadFile> files{
        {"cutAtALineBoundary", CutBefore(backup, "[table 8]"), "cut short"},
        {"cutAtTheLastLine", CutBefore(backup, "[end]"), "cut short"},
        {"cutWithoutHeader", CutBefore(plain, "[table 8]"), "table 8 is missing"},
        {"fieldGivenTwice", twiceField, "WaterAt0 given twice in table 0"},
        {"tableGivenTwice", CutBefore(backup, "[end]") + "[table 0]\nWaterAt0=1\nWaterAt20=2\n[end]\n",
         "table 0 given twice"},
        {"fieldMissing", noServoRunTime, "table 4 lacks ServoRunTime"},
        {"tableNotNamedInTheHeader", headerNamesTwo, "table 1 is not named in the header"},
        {"headerNamesATableABackupDoesNotHold", headerNamesTable3, "not a table a backup holds: 3"},
        {"tableNamedButMissing", "[backup]\ntables=0 7\n[table 0]\nWaterAt0=50\nWaterAt20=20\n[end]\n",
         "table 7 is missing"},
        {"textAfterTheEnd", backup + "[table 0]\n", "text after the closing [end]"},
        {"noTablesLine", "[backup]\n[table 0]\nWaterAt0=50\nWaterAt20=20\n[end]\n", "tables="},
        {"fieldBeforeTable", "WaterAt0=50\n", "before any [table N]"},
        {"unknownField", "[table 0]\nWaterAt5=50\n", "no such field in table 0"},
        {"badValue", "[table 0]\nWaterAt0=50\n[table 4]\nServoRunTime=lots\n",
         "not a value for ServoRunTime"},
        {"clockNotHeld", "[table 15]\nHour=3\n", "not a table a backup holds"},
        {"addressOutOfReach", "[table 7]\nAddress=200\nAuxWord=60\n",
         "not a value for Address: 200 (it takes 0 to 126)"},
        {"noTables", "# nothing\n", "no tables"},
        {"valueOutsideItsRange", Edited(backup, "WaterAt0=[^\n]*\n", "WaterAt0=500\n"),
         "table 0 WaterAt0=500 is outside 0 to 100 (give --force to send it all the same); nothing sent\n"},
        {"weekHourOutsideItsRange",
         Edited(backup, "(\\[table 12\\]\n(?:[^\n]*\n)*?)Hour\\[1\\]=[^\n]*\n", "\\1Hour[1]=24\n"),
         "table 12 Hour[1]=24 is outside 0 to 23"},
    };
    for (const BadFile& bad : files) {
        const QString file = dir.filePath(bad.name);
        Put(file, bad.text);
        const CliRun run = Cli({"restore", file});
        EXPECT_EQ(run.exitCode, 2) << bad.name;
        EXPECT_TRUE(run.err.contains(QLatin1String(bad.says))) << bad.name << ": " << run.err.toStdString();
    }
    EXPECT_EQ(bus->requestsSeen(), backupRequests) << "only the backup's own reads";
}

// The same value, 500 against a range of 0 to 100, is refused without --force in the test above.
// Here it must reach the regulator as it stands, neither refused nor clipped to the range.
TEST_F(BackupTest, aValueOutsideItsRangeIsRestoredWhenForced) {
    StartSimulator();
    const QString file = dir.filePath("zaloha.txt");
    Put(file, Edited(TakeBackup(), "WaterAt0=[^\n]*\n", "WaterAt0=500\n"));
    const CliRun run = Cli({"restore", file, "--force"});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(BigEndianFloat(bus->tableBytes(0, 0), 0), 500.0f);
}

TEST_F(BackupTest, bytesFromTheFileAreEscapedInMessages) {
    StartSimulator();
    // The first literal is split after \x07 because a hex escape takes in every hex digit that
    // follows, and the A of At0 is one. In the third case á is printable and stays as it is, while
    // the bytes E2 80 AE are valid UTF-8 for a character that reverses the direction of text, so
    // they are escaped one by one.
    const QList<QPair<QByteArray, const char*>> lines{
        {"[table 0]\nWater\x1b[2J\x07"
         "At0=1\n",
         "Water\\x1B[2J\\x07At0=1"},
        {"[table 0]\nWaterAt0=\xff\xfe\x01\n", "WaterAt0: \\xFF\\xFE\\x01"},
        {"[table 0]\n\xc3\xa1\xe2\x80\xae"
         "x=1\n",
         "á\\xE2\\x80\\xAEx=1"},
        {"\x1b]0;title\x07\n", "\\x1B]0;title\\x07"},
    };
    for (const auto& [text, shown] : lines) {
        const QString file = dir.filePath("binary.txt");
        Put(file, text);
        // The process is run directly because the checks below need the raw bytes of its error
        // output; CliRun holds them already decoded to text.
        QProcess process;
        Start(process, {"--port", Port(), "restore", file});
        ASSERT_TRUE(process.waitForFinished(30000));
        EXPECT_EQ(process.exitCode(), 2);
        const QByteArray err = process.readAllStandardError();
        EXPECT_TRUE(QString::fromUtf8(err).contains(QString::fromUtf8(shown))) << err.toStdString();
        const bool raw = std::any_of(err.begin(), err.end(), [](char c) {
            // Where char is signed, bytes from 0x80 up are negative and would count as control
            // characters below 0x20; the cast prevents that.
            const auto b = static_cast<std::uint8_t>(c);
            return (b < 0x20 && b != '\n') || b == 0x7F;
        });
        EXPECT_FALSE(raw) << err.toHex(' ').toStdString();
        // A byte that is not valid UTF-8 decodes to the replacement character, which encodes to
        // different bytes, so the round trip gives back the same bytes only for well-formed
        // output.
        EXPECT_EQ(QString::fromUtf8(err).toUtf8(), err) << "only whole UTF-8 characters";
    }
    EXPECT_EQ(bus->requestsSeen(), 0u);
}

// The table the simulator refuses to have written and the two summary lines expected for it. The
// refused table counts as not written and leads that list.
struct StopCase {
    int refused;
    const char* written;
    const char* notWritten;
};

// The refusal is tried in the middle of the write order and at its very first table, where nothing
// has been written and the summary has to say "none".
TEST_F(BackupTest, aRestoreStoppedPartWaySaysWhichTablesWereWritten) {
    for (const StopCase& c :
         {StopCase{5, "written: 0 1 2 4\n", "not written: 5 6 17 8 9 10 11 12 13 14 7\n"},
          StopCase{0, "written: none\n", "not written: 0 1 2 4 5 6 17 8 9 10 11 12 13 14 7\n"}}) {
        SCOPED_TRACE(c.refused);
        sim::Faults faults;
        faults.refuseTable = c.refused;
        StartSimulator({0}, faults);
        const QString file = dir.filePath("zaloha.txt");
        ASSERT_EQ(Cli({"backup", file}).exitCode, 0);
        // Marks table 6, which comes after both refused tables in the write order. The mark is
        // made after the backup, so a restore that carried on past the refusal would overwrite it
        // with the saved password.
        ASSERT_EQ(Cli({"write", "6", "Password=4321"}).exitCode, 0);
        const CliRun run = Cli({"restore", file});
        EXPECT_EQ(run.exitCode, 3) << "the refusal's own exit status";
        EXPECT_TRUE(run.err.contains(QStringLiteral("stopped at table %1\n").arg(c.refused)))
            << run.err.toStdString();
        // The leading newline ties the match to the start of a line; without it "written: " would
        // also be found inside "not written: ".
        EXPECT_TRUE(run.err.contains("\n" + QString::fromLatin1(c.written))) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QLatin1String(c.notWritten))) << run.err.toStdString();
        EXPECT_TRUE(Cli({"--json", "read", "6"}).out.contains("4321"))
            << "tables after the refused one are not written";
    }
}

// A signal stops a restore after the table under way: what the summary calls written is in the
// regulator, what it calls not written was never sent.
TEST_F(BackupTest, aRestoreStoppedByASignalFinishesTheTableUnderWayAndSaysWhereItStopped) {
    for (const char* name : {"SIGTERM", "SIGINT", "SIGHUP"}) {
        SCOPED_TRACE(name);
        sim::Faults faults;
        faults.lateMs = 60;  // every answer late: the restore takes seconds
        StartSimulator({0}, faults);
        const QString file = dir.filePath("zaloha.txt");
        ASSERT_EQ(Cli({"backup", file}).exitCode, 0);
        const std::vector<std::uint8_t> table0 = bus->tableBytes(0, 0);
        // Makes table 0 differ from the backup. Its return to the saved bytes is the sign, in the
        // loop below, that the restore has begun writing.
        ASSERT_EQ(Cli({"write", "0", "WaterAt0=41.5"}).exitCode, 0);
        ASSERT_EQ(Cli({"write", "6", "Password=4321"}).exitCode, 0);

        // Started without waiting for its end, as the signal has to arrive while the tool is still
        // running.
        QProcess process;
        Start(process, {"--port", Port(), "restore", file});
        ASSERT_TRUE(process.waitForStarted());
        // Once the first table is back, the restore is under way.
        for (int waited = 0; bus->tableBytes(0, 0) != table0 && waited < 2000; ++waited)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // The loop also ends after 2000 waits of 10 ms, about 20 seconds, so its end alone does
        // not prove that the table came back.
        ASSERT_EQ(bus->tableBytes(0, 0), table0);
        const int signal = std::string(name) == "SIGTERM"  ? SIGTERM
                           : std::string(name) == "SIGINT" ? SIGINT
                                                           : SIGHUP;
        ::kill(static_cast<pid_t>(process.processId()), signal);
        ASSERT_TRUE(process.waitForFinished(30000));
        // A process killed by the signal would be reported as a crash. A normal exit with status 6
        // means the tool caught the signal, finished its table and ended by itself.
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 6);
        const QString err = QString::fromUtf8(process.readAllStandardError());
        EXPECT_TRUE(err.contains(QStringLiteral("stopped by signal %1").arg(signal))) << err.toStdString();
        // Both patterns ask for at least one number, so a summary saying "none" on either side
        // fails the test. The signal is sent once table 0 is back, and it has to stop the restore
        // before the last table.
        const QRegularExpressionMatch written = QRegularExpression("\nwritten: ([0-9 ]+)\n").match(err);
        const QRegularExpressionMatch notWritten =
            QRegularExpression("\nnot written: ([0-9 ]+)\n").match(err);
        ASSERT_TRUE(written.hasMatch() && notWritten.hasMatch()) << err.toStdString();
        const QStringList sent = written.captured(1).split(' ');
        // Together the two lists must account for the 15 tables of a backup. If 4 were written,
        // for example, 11 have to be listed as not written.
        EXPECT_EQ(sent.size() + notWritten.captured(1).split(' ').size(), 15);
        EXPECT_TRUE(sent.contains("0"));
        EXPECT_TRUE(notWritten.captured(1).split(' ').contains("7")) << "stopped before the end";
        // The password table went back exactly when the summary says so.
        EXPECT_EQ(Cli({"--json", "read", "6"}).out.contains("4321"), !sent.contains("6"))
            << err.toStdString();
    }
}

// One way for a backup to fail: a limit in bytes on the size of the files the tool writes, or a
// regulator that does not answer.
struct FailedBackup {
    const char* name;
    rlim_t fileSizeLimit;  // RLIM_INFINITY: none
    bool silent;
    int exitCode;
};

TEST_F(BackupTest, aFailedBackupLeavesThePreviousFileWhole) {
    StartSimulator();
    const QString file = dir.filePath("zaloha.txt");
    ASSERT_EQ(Cli({"backup", file}).exitCode, 0);
    const QByteArray good = Contents(file);
    // The larger limit below is 1600 bytes. A backup that fitted within it would succeed, and the
    // case of a disk filling up near the end would test nothing.
    ASSERT_GT(good.size(), 1600);
    for (const FailedBackup& c :
         {FailedBackup{"diskFullEarly", 200, false, 2}, FailedBackup{"diskFullNearTheEnd", 1600, false, 2},
          FailedBackup{"noAnswer", RLIM_INFINITY, true, 1}}) {
        sim::Faults faults;
        faults.silent = c.silent;
        // Changes the faults of the running simulator, so that it answers in the first two cases
        // and falls silent in the third.
        bus->setFaults(faults);
        const rlim_t limit = c.fileSizeLimit;
        // The disk is full for the tool alone: no file of its own may grow past the limit.
        const CliRun run = Cli({"backup", file}, true, [limit](QProcess& process) {
            // The modifier runs in the child process before the tool is started there, so the test
            // program keeps its own limits. The size limit and the ignored signal both carry over
            // into the tool.
            process.setChildProcessModifier([limit] {
                const rlimit fileSize{limit, limit};
                setrlimit(RLIMIT_FSIZE, &fileSize);
                // Growing a file past the limit raises SIGXFSZ, which ends the process by default.
                // With the signal ignored the write fails with an error instead, as it would on a
                // full disk, and the tool gets to handle it.
                signal(SIGXFSZ, SIG_IGN);
            });
        });
        EXPECT_EQ(run.exitCode, c.exitCode) << c.name << ": " << run.err.toStdString();
        EXPECT_TRUE(run.err.contains("nothing saved")) << c.name << ": " << run.err.toStdString();
        EXPECT_EQ(Contents(file), good) << c.name;
        // Hidden and system entries are listed too, so that a temporary file left behind would
        // show up whatever its name. This is also why the test does not use TakeBackup, whose
        // taken.txt would appear here.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
                  QStringList{"zaloha.txt"})
            << c.name << ": nothing left beside it";
    }
}

TEST_F(BackupTest, aTargetThatIsNoRegularFileIsRefusedBeforeAnythingIsRead) {
    StartSimulator();
    const QString folder = dir.filePath("folder");
    const QString fifo = dir.filePath("fifo");
    const QString link = dir.filePath("link-to-fifo");
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder"));
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // A link to the pipe is tried as well as the pipe itself, so the tool has to judge what a link
    // leads to and not just the name it was given.
    ASSERT_TRUE(QFile::link(fifo, link));
    for (const QString& target : {folder, fifo, link}) {
        const CliRun run = Cli({"backup", target});
        EXPECT_EQ(run.exitCode, 2) << target.toStdString();
        EXPECT_TRUE(run.err.contains("cannot write " + target + ": it exists and is not a regular file"))
            << run.err.toStdString();
    }
    struct stat st {};
    ASSERT_EQ(stat(QFile::encodeName(fifo).constData(), &st), 0);
    // Had the tool written a new file and renamed it over the target, a regular file would stand
    // here in place of the pipe.
    EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "the pipe is still a pipe";
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_EQ(bus->requestsSeen(), 0u);
}

// A link planted in a folder others may write, and a link that leads nowhere anywhere, is refused
// before anything is read: what it leads to stays as it was, or is never made.
TEST_F(BackupTest, aPlantedLinkIsRefusedAndItsTargetNeverWritten) {
    StartSimulator();
    PlantedLinks links;
    ASSERT_TRUE(links.IsValid());
    Put(links.Own("victim"), "the user's own");
    struct Case {
        const char* what;
        QString link;
        QString target;
        QString reason;
    };
    // The reason expected when the link lies in the shared folder. It is the same whether or not
    // the target exists, while a link in the user's own folder is refused here for leading
    // nowhere.
    const QString shared = "it is a symbolic link in a folder others may write (" + links.Shared() + ")";
    const Case cases[] = {
        {"shared folder, to a file", links.Shared("a.txt"), links.Own("victim"), shared},
        {"shared folder, leading nowhere", links.Shared("b.txt"), links.Own("made-by-b"), shared},
        {"own folder, leading nowhere", links.Own("c.txt"), links.Own("made-by-c"),
         "it is a symbolic link to " + links.Own("made-by-c") + ", which does not exist"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(PlantedLinks::Plant(c.link, c.target));
        const CliRun run = Cli({"backup", c.link});
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_TRUE(run.err.contains("cannot write " + c.link + ": " + c.reason)) << run.err.toStdString();
        EXPECT_TRUE(QFileInfo(c.link).isSymLink());
    }
    EXPECT_EQ(Contents(links.Own("victim")), "the user's own");
    EXPECT_FALSE(QFileInfo::exists(links.Own("made-by-b")));
    EXPECT_FALSE(QFileInfo::exists(links.Own("made-by-c")));
    // The links themselves must be all that the shared folder holds, with no temporary file beside
    // them. The System filter is needed for b.txt, as Qt leaves out links to missing files without
    // it.
    EXPECT_EQ(
        QDir(links.Shared()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
        (QStringList{"a.txt", "b.txt"}));
    EXPECT_EQ(bus->requestsSeen(), 0u);
}

TEST_F(BackupTest, aRestoreSourceThatIsNoRegularFileIsRefusedAtOnce) {
    StartSimulator();
    const QString folder = dir.filePath("folder");
    const QString fifo = dir.filePath("fifo");
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder"));
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // Opening a pipe for reading normally waits until some program opens it for writing, and none
    // does here. A tool that opened it before checking its type would hang instead of exiting with
    // status 2.
    for (const QString& source : {folder, fifo}) {
        const CliRun run = Cli({"restore", source});
        EXPECT_EQ(run.exitCode, 2) << source.toStdString();
        EXPECT_TRUE(run.err.contains("cannot read " + source + ": it is not a regular file"))
            << run.err.toStdString();
    }
    EXPECT_EQ(bus->requestsSeen(), 0u);
}

// diff: 0 when the regulator holds the file's values, 4 with a line for each field that
// differs, 1 when it does not answer, 2 for a damaged file before anything is sent.
TEST_F(BackupTest, diffSaysWhatDiffersAndExitsByTheResult) {
    StartSimulator();
    const QByteArray backup = TakeBackup();
    const QString file = dir.filePath("stav.txt");
    Put(file, backup);
    CliRun run = Cli({"diff", file});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, QString());

    ASSERT_EQ(Cli({"write", "0", "WaterAt0=41.5"}).exitCode, 0);
    ASSERT_EQ(Cli({"write", "10", "Hour[3]=23"}).exitCode, 0);
    // Takes the text between "WaterAt0=" and the end of its line, so the expected output repeats
    // the number exactly as the file spells it.
    const QString before0 =
        QString::fromUtf8(backup).section(QStringLiteral("WaterAt0="), 1, 1).section('\n', 0, 0);
    // Each day's table has its own Hour[3], so the text is first narrowed to what follows [table
    // 10]; a search from the top would find the hour of table 8.
    const QString tenth = QString::fromUtf8(backup).section(QStringLiteral("[table 10]\n"), 1, 1);
    const QString before10 = tenth.section(QStringLiteral("Hour[3]="), 1, 1).section('\n', 0, 0);
    // If the backup already held 23, the write above would change nothing and diff would rightly
    // have no line for the field.
    ASSERT_NE(before10, QStringLiteral("23"));
    run = Cli({"diff", file});
    EXPECT_EQ(run.exitCode, 4) << run.err.toStdString();
    EXPECT_EQ(
        run.out,
        QStringLiteral("table 0 WaterAt0: file %1, regulator 41.5\ntable 10 Hour[3]: file %2, regulator 23\n")
            .arg(before0, before10));
    run = Cli({"diff", file, "--json"});
    EXPECT_EQ(run.exitCode, 4) << run.err.toStdString();
    // In JSON the values are numbers and not text, so the file's strings are converted before they
    // are compared.
    EXPECT_EQ(QJsonDocument::fromJson(run.out.toUtf8()).array(),
              (QJsonArray{
                  QJsonObject{
                      {"table", 0}, {"field", "WaterAt0"}, {"file", before0.toDouble()}, {"regulator", 41.5}},
                  QJsonObject{
                      {"table", 10}, {"field", "Hour[3]"}, {"file", before10.toInt()}, {"regulator", 23}}}));

    Put(file, Edited(backup, "WaterAt0=[^\n]*\n", "WaterAt0=x\n"));
    // Read again here because the earlier diffs and writes have added requests; just the run on
    // the damaged file may not add to it.
    const std::uint64_t requests = bus->requestsSeen();
    run = Cli({"diff", file});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.err.contains("not a value for WaterAt0")) << run.err.toStdString();
    EXPECT_EQ(bus->requestsSeen(), requests);

    StartSimulator({0}, sim::Faults{.silent = true});
    // The file was damaged in the step before. It has to be whole again, or the run would end with
    // status 2 before it found out that the regulator is silent.
    Put(file, backup);
    run = Cli({"diff", file});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains("no valid answer")) << run.err.toStdString();
    EXPECT_EQ(run.out, QString());
}

}  // namespace
