/*
 * Runs the command-line tool as a separate process and judges it by its exit code, standard output
 * and standard error. Most expectations are taken from the simulator's own table bytes, so the
 * tool's answer is compared with what the regulator holds. The exit codes asserted throughout are
 * 0 for success, 1 for a missing answer or a port that cannot be opened, 2 for a usage error and 3
 * for a write the regulator refuses. Tests that must act while the tool runs hold their own
 * QProcess, and the others wait for its end through Cli. Settings files go into the fixture's
 * config folder before the tool starts.
 */
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <QStringConverter>
#include <cstring>
#include <iterator>
#include <limits>

#include "BridgePayloads.h"
#include "CliFixture.h"
#include "PtyPeer.h"
#include "ScriptedRegulator.h"
#include "WireBytes.h"

namespace {

TEST_F(CliTest, readPrintsTheRegulatorsValuesAsTextAndJson) {
    StartSimulator();
    // The bytes are fetched from the simulator rather than written here as numbers, so the test
    // holds whatever values it starts with. The two fields are big-endian floats of four bytes
    // each, at offsets 0 and 4.
    const auto table0 = bus->tableBytes(0, 0);
    const CliRun text = Cli({"read", "0"});
    EXPECT_EQ(text.exitCode, 0) << text.err.toStdString();
    EXPECT_EQ(text.out, QStringLiteral("WaterAt0=%1\nWaterAt20=%2\n")
                            .arg(BigEndianFloat(table0, 0))
                            .arg(BigEndianFloat(table0, 4)));

    // Several tables can be read at once, and the JSON is one object keyed by the table number as
    // a string, with the fields nested below: all["6"]["Password"].
    const CliRun json = Cli({"--json", "read", "0", "6"});
    EXPECT_EQ(json.exitCode, 0);
    const QJsonObject all = QJsonDocument::fromJson(json.out.toUtf8()).object();
    EXPECT_EQ(all["0"].toObject()["WaterAt20"].toDouble(), BigEndianFloat(table0, 4));
    const auto table6 = bus->tableBytes(0, 6);
    // The high byte comes first, and the shift binds tighter than the |: bytes 0x12 and 0x34 give
    // 0x1234, which is 4660.
    EXPECT_EQ(all["6"].toObject()["Password"].toInt(), table6[2] << 8 | table6[3]);
    EXPECT_EQ(all["6"].toObject()["KeypadLock"].toInt(), table6[4]);
}

TEST_F(CliTest, writeChangesOnlyTheNamedFieldsAndRefusalExitsWithThree) {
    StartSimulator();
    // Taken before the write, because naming one field still has to leave the other one in the
    // table as it was. WaterAt20 is compared with this copy afterwards.
    const auto before = bus->tableBytes(0, 0);
    const CliRun ok = Cli({"write", "0", "WaterAt0=55.5"});
    EXPECT_EQ(ok.exitCode, 0) << ok.err.toStdString();
    const auto after = bus->tableBytes(0, 0);
    EXPECT_EQ(BigEndianFloat(after, 0), 55.5f);
    EXPECT_EQ(BigEndianFloat(after, 4), BigEndianFloat(before, 4))
        << "unnamed fields keep the regulator's values";

    // Forced past its setting's range, the value goes out and the regulator judges it.
    const auto regulation = bus->tableBytes(0, 4);
    // Without --force the tool itself turns 2000 down, as it lies outside 5 to 1000, and exits
    // with 2 before anything is sent. Forcing it is what brings the regulator's own refusal, and
    // so exit code 3, into play.
    const CliRun refused = Cli({"write", "4", "ServoRunTime=2000", "--force"});
    EXPECT_EQ(refused.exitCode, 3);
    EXPECT_TRUE(refused.err.contains("refused")) << refused.err.toStdString();
    EXPECT_EQ(bus->tableBytes(0, 4), regulation);

    // The copy in after holds the 55.5 written above, and the refused write went to table 4, so
    // table 0 must still match it. Equal EEPROM bytes show that the command stored the current
    // values and not those from before the write.
    EXPECT_EQ(Cli({"eeprom"}).exitCode, 0);
    EXPECT_EQ(bus->eepromBytes(0, 0), after);
}

// One wrong command line and the text its message must contain. The arguments leave out the
// simulator's port, which both tests over the list put in front. A case that carries a --port of
// its own is therefore given two, and its message shows that the later one counts.
struct UsageCase {
    QStringList args;
    const char* says;  // a part of the message
};

// Usage errors, each with the port given as a path that does not exist: arguments are checked
// before the port is opened.
const QList<UsageCase> kUsageCases{
    {{}, "no command"},
    {{"frobnicate"}, "unknown command"},
    {{"read"}, "at least one table"},
    {{"read", "20"}, "not a table number"},
    {{"read", "x"}, "not a table number"},
    {{"read", "18"}, "table 18 has no known layout"},
    {{"read", "0", "18"}, "table 18 has no known layout"},
    {{"write", "0"}, "at least one NAME=VALUE"},
    {{"write", "99", "x=1"}, "not a table number"},
    {{"write", "0", "Foo=1"}, "has no field Foo"},
    {{"write", "0", "WaterAt0"}, "no value for WaterAt0"},
    {{"write", "0", "WaterAt0="}, "no value for WaterAt0"},
    {{"write", "0", "WaterAt0=1", "WaterAt0=2"}, "WaterAt0 given twice"},
    {{"write", "0", "WaterAt0=abc"}, "not a value for WaterAt0"},
    {{"write", "0", "WaterAt0=1,5"}, "not a value for WaterAt0"},
    {{"write", "6", "Password=40000"}, "not a value for Password"},
    {{"write", "7", "Address=300"}, "not a value for Address"},
    // The broadcast address and what lies beyond it are reached by no station.
    {{"write", "7", "Address=127"}, "not a value for Address: 127 (it takes 0 to 126); nothing sent"},
    {{"write", "7", "Address=200"}, "not a value for Address: 200 (it takes 0 to 126)"},
    {{"write", "7", "Address=-1"}, "not a value for Address: -1 (it takes 0 to 126)"},
    {{"write", "6", "Password=40000"}, "(it takes -32768 to 32767)"},
    {{"write", "16", "WaterTemp=1"}, "cannot be written"},
    // A value outside its setting's range goes out only with --force.
    {{"write", "0", "WaterAt0=1000"},
     "WaterAt0=1000 is outside 0 to 100 (give --force to send it all the same); nothing sent\n"},
    {{"write", "0", "WaterAt20=50", "WaterAt0=1e3"}, "WaterAt0=1e3 is outside 0 to 100"},
    {{"write", "4", "ServoRunTime=2000"}, "ServoRunTime=2000 is outside 5 to 1000"},
    {{"write", "4", "BaseHeaterDrop=1.5"}, "BaseHeaterDrop=1.5 is outside -20 to 0"},
    {{"write", "17", "Integral=0.001"}, "Integral=0.001 is outside 0.01 to 9999"},
    {{"write", "10", "Hour[3]=25"}, "Hour[3]=25 is outside 0 to 23"},
    {{"write", "12", "Shift[0]=-50.5"}, "Shift[0]=-50.5 is outside -50 to 50"},
    {{"write", "1", "Type=2"}, "Type=2 is outside 0 to 1"},
    {{"write", "15", "Month=13"}, "Month=13 is outside 1 to 12"},
    {{"probe", "1"}, "takes no arguments"},
    {{"scan", "9", "3"}, "FIRST LAST"},
    {{"--da", "200", "probe"}, "--da 0 to 127"},
    {{"--baud", "fast", "probe"}, "positive rate"},
    {{"--count", "-1", "monitor"}, "--count"},
    {{"--interval", "nan", "monitor"}, "--interval"},
    {{"--interval", "inf", "monitor"}, "--interval"},
    {{"--interval", "-inf", "monitor"}, "--interval"},
    {{"--da", "1,1", "monitor"}, "each once"},
    {{"--da", "1,127", "monitor"}, "0 to 126"},
    {{"--da", "all", "monitor"}, "--da takes an address or addresses"},
    {{"--da", "1,5", "probe"}, "--da 0 to 127"},
    {{"--da", "1,x", "mqtt", "--broker", "h"}, "or all"},
    {{"mqtt", "--broker", "http://h"}, "--broker takes"},
    {{"mqtt", "--broker", "mqtt://h/x"}, "--broker takes"},
    {{"restore", "/nonexistent/zaloha.txt"}, "cannot read /nonexistent/zaloha.txt"},
    {{"backup", "/nonexistent/dir/zaloha.txt"}, "cannot write /nonexistent/dir/zaloha.txt"},
    {{"--port", "", "probe"}, "--port takes a port name (COM1 to COM256) or a device path"},
    {{"--port", "COM0", "probe"}, "--port COM0: the port names run from COM1 to COM256"},
    {{"--port", "COM-1", "probe"}, "--port COM-1: the port names run from COM1 to COM256"},
    {{"--port", "COM257", "probe"}, "--port COM257: the port names run from COM1 to COM256"},
    {{"--port", "COM99999999999", "probe"}, "--port COM99999999999: the port names run from COM1 to COM256"},
};

TEST_F(CliTest, usageErrorsExitWithTwoBeforeThePortIsOpened) {
    for (const UsageCase& c : kUsageCases) {
        // Opening this path would fail with exit code 1, so a 2 proves that the arguments were
        // judged first. The port is put in by hand and withPort is false, because no simulator
        // runs here and Port() would dereference a null bus.
        const CliRun run = Cli(QStringList{"--port", "/nonexistent/ttyKALVETRA"} + c.args, false);
        EXPECT_EQ(run.exitCode, 2) << c.args.join(' ').toStdString() << ": " << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QLatin1String(c.says)))
            << c.args.join(' ').toStdString() << ": " << run.err.toStdString();
    }
}

TEST_F(CliTest, usageErrorsSendNothing) {
    // One simulator serves the whole list, and its request count is looked at once after the loop.
    // Unlike the test above, the port given here does open, so a command that sent something
    // before checking its arguments would be counted.
    StartSimulator();
    for (const UsageCase& c : kUsageCases)
        EXPECT_EQ(Cli(c.args).exitCode, 2) << c.args.join(' ').toStdString();
    EXPECT_EQ(bus->requestsSeen(), 0u);
}

// The edges of a range are in it (0.01 too, which a float holds a little below), a field
// without a row or a range is not range-checked, and --force sends what lies outside.
TEST_F(CliTest, valuesWithinTheirRangeOrForcedAreWritten) {
    // The writes run in this order against the same simulator, so each one builds on the tables
    // the earlier ones left. --force is tried both after the command and before it.
    StartSimulator();
    for (const QStringList& args :
         {QStringList{"write", "17", "Integral=0.01", "Derivative=9999", "Gain=-500"},
          QStringList{"write", "0", "WaterAt0=100", "WaterAt20=0"}, QStringList{"write", "3", "Value1=5000"},
          QStringList{"write", "0", "WaterAt0=500", "--force"},
          QStringList{"--force", "write", "0", "WaterAt0=120"}}) {
        const CliRun run = Cli(args);
        EXPECT_EQ(run.exitCode, 0) << args.join(' ').toStdString() << ": " << run.err.toStdString();
    }
    // WaterAt0 goes from 100 to 500 to 120 over the loop, so the last forced write is the one that
    // must remain. Moving the cases about changes this number.
    EXPECT_EQ(BigEndianFloat(bus->tableBytes(0, 0), 0), 120.0f);
}

TEST_F(CliTest, noAnswerExitsWithOne) {
    // The port opens and the simulator runs, but it gives no answers. This keeps the case apart
    // from a port that cannot be opened, which ends with 1 as well but with a different message.
    sim::Faults silent;
    silent.silent = true;
    StartSimulator({0}, silent);
    for (const QStringList& args : {QStringList{"probe"}, QStringList{"read", "16"}, QStringList{"ident"}}) {
        EXPECT_EQ(Cli(args).exitCode, 1) << args.join(' ').toStdString();
    }
}

// No station answers the broadcast address: nothing read there is shown, saved or taken as
// a reading, though a regulator stands on the line.
TEST_F(CliTest, nothingIsReadAtTheBroadcastAddress) {
    StartSimulator({0});
    // The config folder is new for each test, so a file at this path can come only from the backup
    // command run below.
    const QString backup = config.filePath(QStringLiteral("zeros.txt"));
    for (const QStringList& args :
         {QStringList{"read", "0"}, QStringList{"monitor", "--count", "1"}, QStringList{"backup", backup}}) {
        const CliRun run = Cli(QStringList{"--da", "127"} + args);
        EXPECT_EQ(run.exitCode, 1) << args.join(' ').toStdString();
        // Each check looks for a different command's output: the field name is how read would
        // print a value, and the semicolon below is what separates the fields of a monitor line.
        // Backup is judged by its file after the loop.
        EXPECT_FALSE(run.out.contains(QStringLiteral("WaterAt0="))) << run.out.toStdString();
        EXPECT_FALSE(run.out.contains(QLatin1Char(';'))) << run.out.toStdString();
    }
    EXPECT_FALSE(QFile::exists(backup)) << "no file of zeros";
}

TEST_F(CliTest, aPortThatCannotBeOpenedIsNamedWithTheSystemsReason) {
    const CliRun path = Cli({"--port", "/nonexistent/ttyKALVETRA", "probe"}, false);
    EXPECT_EQ(path.exitCode, 1);
    EXPECT_TRUE(path.err.contains("/nonexistent/ttyKALVETRA: No such file or directory"))
        << path.err.toStdString();

    QFile ini(config.filePath("Velkast.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    // The [ZARIZENI] section maps a COM name to a device path. The error for COM3 must then name
    // both: the port as the user gave it and the path that could not be opened.
    ini.write("[ZARIZENI]\nCOM3=/nonexistent/ttyUSB7\n");
    // Closing writes out what QFile still buffers. The tool is another process and would otherwise
    // find the file empty or cut short.
    ini.close();
    const CliRun named = Cli({"--port", "COM3", "probe"}, false);
    EXPECT_EQ(named.exitCode, 1);
    EXPECT_TRUE(named.err.contains(QStringLiteral("Sériový port COM3 nelze otevřít")))
        << named.err.toStdString();
    EXPECT_TRUE(named.err.contains("/nonexistent/ttyUSB7: No such file or directory"))
        << named.err.toStdString();
}

TEST_F(CliTest, portTakesAPathRelativeToTheWorkingFolder) {
    QTemporaryDir work;
    // The third spelling passes through sub and back out of it, and the system can walk such a
    // path only if the folder exists.
    ASSERT_TRUE(QDir(work.path()).mkdir("sub"));
    // The simulator is reachable under a name in the work folder, so each relative spelling below
    // leads to it from there. The working directory is set on the process before it starts and the
    // test's own stays as it is.
    StartSimulator({0}, {}, work.filePath("regulator").toStdString());
    for (const char* relative : {"regulator", "./regulator", "sub/../regulator"}) {
        const CliRun run = Cli({"--port", relative, "probe"}, false,
                               [&](QProcess& process) { process.setWorkingDirectory(work.path()); });
        EXPECT_EQ(run.exitCode, 0) << relative << ": " << run.err.toStdString();
    }
}

// A port the program chose by its path is the tool's default too; --port still decides.
TEST_F(CliTest, thePathTheProgramStoredIsTheDefaultPort) {
    StartSimulator();
    QFile ini(config.filePath("Velkast.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    // The file holds two answers to which port is meant: CESTA leads to the simulator, while COM=3
    // leads through [ZARIZENI] to a device that does not exist. A tool that followed the number
    // would exit with 1, so the success of the plain probe below shows that the path wins.
    ini.write(QStringLiteral("[PORT]\nCOM=3\nCESTA=%1\n[ZARIZENI]\nCOM3=/nonexistent/ttyS2\n")
                  .arg(Port())
                  .toUtf8());
    ini.close();
    // An empty --port is no way to say "the stored one".
    const CliRun empty = Cli({"--port", "", "probe"}, false);
    EXPECT_EQ(empty.exitCode, 2) << empty.err.toStdString();
    // Checked before the next run, since the probe with the stored port does send a request and
    // would raise the count.
    EXPECT_EQ(bus->requestsSeen(), 0u);
    const CliRun stored = Cli({"probe"}, false);
    EXPECT_EQ(stored.exitCode, 0) << stored.err.toStdString();
    const CliRun numbered = Cli({"--port", "COM3", "probe"}, false);
    EXPECT_EQ(numbered.exitCode, 1);
    EXPECT_TRUE(numbered.err.contains("/nonexistent/ttyS2")) << numbered.err.toStdString();
}

// Velkast.ini saved by a Windows editor in UTF-16 (with its byte order mark) is read: the tool
// goes to the stored port and address, not to COM1 and station 0, and says it made the file UTF-8.
TEST_F(CliTest, aUtf16SettingsFileIsReadAndSaid) {
    // The station stands at 5 and not at 0, so a tool that could not read the file and fell back
    // to its defaults would get no answer.
    StartSimulator({5});
    const QString text = QStringLiteral("[PORT]\r\nCOM=3\r\nCESTA=%1\r\n[ADRESA]\r\nDA=5\r\n").arg(Port());
    QFile ini(config.filePath("Velkast.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    // The encoder writes the byte order mark ahead of the text because of the WriteBom flag. The
    // result goes to the file as raw bytes; since the file is opened without the Text flag, the
    // \r\n pairs stay as they are.
    ini.write(QStringEncoder(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom)(text));
    ini.close();
    const CliRun run = Cli({"probe"}, false);
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, "station 5 answers\n");
    // The whole of standard error is compared, so the note must be the one thing printed there.
    // The run after this one meets the file already turned into UTF-8 and has nothing to say.
    EXPECT_EQ(run.err, QStringLiteral("kalvetra-cli: %1 was in UTF-16: it is read, and now in UTF-8\n")
                           .arg(config.filePath("Velkast.ini")));
    EXPECT_TRUE(Cli({"probe"}, false).err.isEmpty()) << "said once";
}

TEST_F(CliTest, versionIsPrinted) {
    const CliRun run = Cli({"--version"}, false);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, QStringLiteral("kalvetra-cli %1\n").arg(KALVETRA_VERSION));
}

TEST_F(CliTest, storedAddressesOutOfRangeReadAsTheDefaults) {
    StartSimulator();
    QFile ini(config.filePath("Velkast.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    // Both values lie outside the station addresses: 999 is too large and -5 is below zero. The
    // traced request shows what was used instead. In 10 00 00 69 69 16 the two bytes after the
    // start byte are the destination and source address, both 0, and the checksum is their sum
    // with 69, which is again 69.
    ini.write("[ADRESA]\nDA=999\nSA=-5\n");
    ini.close();
    const CliRun run = Cli({"--trace", "probe"});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("žádost o stav FDL | 10 00 00 69 69 16")) << run.err.toStdString();
}

TEST_F(CliTest, scanFindsEveryStationOnTheBusAndProbeUsesDa) {
    // The range 3 to 18 begins and ends at addresses without a station and has more of them
    // between 5 and 17, so the scan must pass over silent addresses without stopping. Address 6,
    // probed at the end, is one of these.
    StartSimulator({5, 17});
    const CliRun scan = Cli({"scan", "3", "18"});
    EXPECT_EQ(scan.exitCode, 0);
    EXPECT_EQ(scan.out, "5\n17\n");
    EXPECT_TRUE(scan.err.isEmpty()) << "no progress line into a pipe";
    EXPECT_EQ(Cli({"--da", "17", "probe"}).exitCode, 0);
    EXPECT_EQ(Cli({"--da", "6", "probe"}).exitCode, 1);
}

// The quick scan finds what the full one finds, a station that answers late within its wait
// included; over an empty bus it says so.
TEST_F(CliTest, quickScanFindsWhatTheFullScanFinds) {
    sim::Faults late;
    // The delay gives the quick scan something to measure. Were its wait shorter than the time a
    // station needs, 5 and 17 would drop out of its list and the two outputs would differ.
    late.lateMs = 10;
    StartSimulator({0, 5, 17}, late);
    const CliRun full = Cli({"scan", "0", "20"});
    const CliRun quick = Cli({"scan", "--quick", "0", "20"});
    EXPECT_EQ(full.out, "0\n5\n17\n");
    EXPECT_EQ(quick.out, full.out);
    EXPECT_EQ(quick.exitCode, 0);
    // Each probe waits at least as long as the station measured took.
    const QRegularExpressionMatch said =
        QRegularExpression(
            QStringLiteral("^quick scan: (\\d+) ms for each answer \\(station 0 answered in (\\d+) ms\\)"))
            .match(quick.err);
    // A failed match has to end the test here, because its captures would be empty and both would
    // read as 0 in the comparison below.
    ASSERT_TRUE(said.hasMatch()) << quick.err.toStdString();
    // Equal is not enough: if station 0 answered in 12 ms, the wait must be 13 ms or more.
    EXPECT_GT(said.captured(1).toInt(), said.captured(2).toInt()) << quick.err.toStdString();

    sim::Faults silent;
    silent.silent = true;
    // This replaces the first simulator, and Cli asks for the port anew at each call, so the next
    // scan goes to the silent one. Station 0 is the one the quick scan measures; without its
    // answer the scan must say so and still end as an empty one does.
    StartSimulator({0}, silent);
    const CliRun empty = Cli({"scan", "--quick"});
    EXPECT_EQ(empty.exitCode, 1);
    EXPECT_TRUE(empty.out.isEmpty());
    EXPECT_TRUE(empty.err.contains("no station at 0 to measure")) << empty.err.toStdString();
    EXPECT_TRUE(empty.err.contains("no station answered"));
}

TEST_F(CliTest, scanPrintsEachStationAsItAnswersWithProgressOnATerminal) {
    StartSimulator({1});
    PtyPeer terminal;
    QProcess process;
    // Standard error is pointed at a pseudo-terminal, since the progress line is left out when it
    // goes into a pipe. Start is used instead of Cli because the test has to look at the output
    // before the process ends.
    Start(process, {"--port", Port(), "scan", "0", "8"},
          [&](QProcess& p) { p.setStandardErrorFile(terminal.path()); });
    ASSERT_TRUE(process.waitForReadyRead(10000));
    // Station 1 answers early, and the addresses 2 to 8 are still to be waited for. Output held
    // back until the end would arrive with the process already finished, or fail the exact
    // comparison on the next line.
    EXPECT_EQ(process.state(), QProcess::Running) << "the station is printed while the scan goes on";
    EXPECT_EQ(process.readAllStandardOutput(), "1\n");
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitCode(), 0);
    const QByteArray progress = terminal.read(300);
    EXPECT_TRUE(progress.contains("\rprobing 0 (0 to 8), 0 found")) << progress.toStdString();
    EXPECT_TRUE(progress.contains("\rprobing 8 (0 to 8), 1 found")) << progress.toStdString();
    EXPECT_TRUE(progress.endsWith('\r')) << "the progress line is cleared at the end";
}

// The device goes away under a running monitor and comes back at its path: said once, opened
// again by itself, and the readings go on.
TEST_F(CliTest, monitorOpensADeviceThatCameBackAgain) {
    // A fixed path in the config folder lets the second simulator come up where the first one was.
    // The tool knows the device by this path alone, so it can find it again.
    const std::string link = config.filePath("ttyKalvetra").toStdString();
    StartSimulator({0}, {}, link);
    QProcess process;
    // Failed reads use up the count as well. The 14 rounds must cover the first reading, the time
    // without a device and at least one reading after its return, so a smaller count could run out
    // too early.
    Start(process, {"--port", Port(), "monitor", "--interval", "0.3", "--count", "14", "--json"});
    // The device may be pulled only after a reading has arrived; otherwise the first line could be
    // an error and the check on readings.first() would fail.
    ASSERT_TRUE(process.waitForReadyRead(10000));
    bus.reset();  // pulled
    // Plugged in again once the monitor has seen it go.
    QByteArray errBytes;
    const QDeadlineTimer gone(20000);
    while (!errBytes.contains("the port's device has gone") && !gone.hasExpired()) {
        // This wakes for standard output, while the message awaited comes on standard error. The
        // short limit makes the loop look there again even if no reading is printed.
        process.waitForReadyRead(100);
        // Reading empties the channel, so the pieces are gathered here. What comes later is added
        // to them after the process ends, which lets the counts below cover the entire run.
        errBytes += process.readAllStandardError();
    }
    ASSERT_TRUE(errBytes.contains("the port's device has gone")) << errBytes.toStdString();
    StartSimulator({0}, {}, link);
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 1) << "some reads failed";
    const QString err = QString::fromUtf8(errBytes + process.readAllStandardError());
    // Several reads can fail during one outage, but the loss is announced once and so is the
    // return. More than one would mean that the message is repeated with each attempt.
    EXPECT_EQ(err.count("the port's device has gone"), 1) << err.toStdString();
    EXPECT_EQ(err.count("the port is open again"), 1) << err.toStdString();
    EXPECT_TRUE(err.contains("reconnects: 1")) << err.toStdString();
    QStringList errors;
    QList<bool> readings;
    for (const QString& line :
         QString::fromUtf8(process.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts)) {
        const QJsonObject object = QJsonDocument::fromJson(line.toUtf8()).object();
        readings << object.contains("water");
        if (object.contains("error")) errors << object["error"].toString();
    }
    // One object per round, failed rounds included. The check must stop the test on a mismatch,
    // because first() and last() may not be called on an empty list.
    ASSERT_EQ(readings.size(), 14);
    EXPECT_TRUE(readings.first());
    EXPECT_TRUE(readings.last()) << "reading again once the device is back";
    EXPECT_TRUE(errors.contains("port unavailable"));
}

TEST_F(CliTest, monitorReportsEveryFailedReadAndExitsWithOne) {
    for (const bool json : {false, true}) {
        SCOPED_TRACE(json ? "json" : "text");
        // Started afresh in each pass, because the first pass leaves its simulator silent.
        StartSimulator();
        QProcess process;
        QStringList args{"--port", Port(), "monitor", "--interval", "1", "--count", "2"};
        if (json) args << "--json";
        Start(process, args);
        // The first reading arrives; the regulator falls silent for the second.
        ASSERT_TRUE(process.waitForReadyRead(10000));
        // The switch has to fall between the two reads. The first output marks the moment, and the
        // interval of 1 leaves room for the change before the second request.
        sim::Faults silent;
        silent.silent = true;
        bus->setFaults(silent);
        ASSERT_TRUE(process.waitForFinished(30000));
        EXPECT_EQ(process.exitCode(), 1);
        const QStringList out =
            QString::fromUtf8(process.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        const QStringList err =
            QString::fromUtf8(process.readAllStandardError()).split('\n', Qt::SkipEmptyParts);
        ASSERT_EQ(err.size(), 1) << err.join('\n').toStdString();
        EXPECT_TRUE(err[0].endsWith("  no valid answer")) << err[0].toStdString();
        if (!json) {
            ASSERT_EQ(out.size(), 1);
            // Five values and the time.
            EXPECT_EQ(out[0].split(";  ").size(), 6);
            EXPECT_TRUE(err[0].contains(QRegularExpression("^\\d\\d:\\d\\d:\\d\\d  no valid answer$")))
                << err[0].toStdString();
            // In text a failed read goes to standard error and leaves no line on standard output,
            // hence the single line expected above. What follows concerns JSON, where the failure
            // is an object in the output too.
            continue;
        }
        ASSERT_EQ(out.size(), 2) << "one JSON object a line, the failed read included";
        const QRegularExpression iso("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d(Z|[+-]\\d\\d:\\d\\d)$");
        const QJsonObject reading = QJsonDocument::fromJson(out[0].toUtf8()).object();
        // keys() returns the names in sorted order, so the expected list is alphabetical and says
        // nothing about the order in which they are printed.
        EXPECT_EQ(reading.keys(),
                  (QStringList{"attenuation", "demanded", "deviation", "outdoor", "time", "water"}));
        for (const char* key : {"water", "outdoor", "demanded", "attenuation", "deviation"})
            EXPECT_TRUE(reading[key].isDouble()) << key;
        // The tolerance admits a deviation rounded to one decimal place, which is off by up to
        // 0.05, with a little more for floating-point error. For 21.25 less 20.0 both 1.2 and 1.3
        // pass, and 1.4 does not.
        EXPECT_NEAR(reading["deviation"].toDouble(),
                    reading["water"].toDouble() - reading["demanded"].toDouble(), 0.051);
        EXPECT_TRUE(iso.match(reading["time"].toString()).hasMatch())
            << reading["time"].toString().toStdString();
        EXPECT_TRUE(QDateTime::fromString(reading["time"].toString(), Qt::ISODate).isValid());
        const QJsonObject failed = QJsonDocument::fromJson(out[1].toUtf8()).object();
        EXPECT_EQ(failed["error"].toString(), "no valid answer");
        EXPECT_TRUE(iso.match(failed["time"].toString()).hasMatch());
        EXPECT_TRUE(err[0].startsWith(failed["time"].toString()));
    }
}

// A value that is no number has no deviation: `monitor` shows "NAN" there, as the main window
// does, and JSON null; infinite less a number is no deviation either.
TEST_F(CliTest, monitorShowsNoDeviationOfAValueThatIsNoNumber) {
    for (const bool json : {false, true}) {
        SCOPED_TRACE(json ? "json" : "text");
        PtyPeer peer;
        ScriptedRegulator regulator;
        // The 18 bytes of table 16 in order: water, outdoor, one byte, demanded, attenuation, one
        // byte. Water is infinite and demanded is 40, so plain subtraction would give infinity,
        // where the tool must show that there is no deviation.
        regulator.tables[16] = BigEndianBytes(std::numeric_limits<float>::infinity()) + BigEndianBytes(5.0f) +
                               QByteArray(1, 0) + BigEndianBytes(40.0f) + BigEndianBytes(0.0f) +
                               QByteArray(1, 0);
        QProcess process;
        QStringList args{"--port", peer.path(), "monitor", "--count", "1"};
        if (json) args << "--json";
        Start(process, args, [](QProcess& p) {
            // Start has already filled the environment when this runs, so the variable is added to
            // a copy of it. Setting a new environment would lose the config folder and let the
            // user's own settings in.
            QProcessEnvironment env = p.processEnvironment();
            env.insert("LC_ALL", "C");
            p.setProcessEnvironment(env);
        });
        ASSERT_TRUE(process.waitForStarted(5000));
        const QDeadlineTimer deadline(30000);
        // The test plays the regulator itself, so it cannot simply wait for the end: the tool
        // would be waiting for answers at the same time. Each turn gives the process a moment to
        // finish and then answers a request if one has come.
        while (!process.waitForFinished(1) && !deadline.hasExpired()) {
            const QByteArray request = peer.read(20);
            if (!request.isEmpty()) peer.write(regulator.Answer(request));
        }
        // The loop also ends when the deadline passes, and this tells the two endings apart before
        // the exit code is read.
        ASSERT_EQ(process.state(), QProcess::NotRunning);
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
        const QString out = QString::fromUtf8(process.readAllStandardOutput()).trimmed();
        if (json) {
            const QJsonObject reading = QJsonDocument::fromJson(out.toUtf8()).object();
            EXPECT_TRUE(reading["water"].isNull());
            EXPECT_EQ(reading["demanded"].toDouble(), 40.0);
            EXPECT_TRUE(reading["deviation"].isNull());
            EXPECT_TRUE(reading.contains("deviation"));
        } else {
            const QStringList fields = out.split(";  ");
            ASSERT_EQ(fields.size(), 6) << out.toStdString();
            EXPECT_EQ(fields.mid(0, 5), (QStringList{"INF", "5.0", "40.0", "0.0", "NAN"}));
        }
    }
}

TEST_F(CliTest, identMonitorAndTrace) {
    StartSimulator();
    const CliRun ident = Cli({"ident"});
    EXPECT_EQ(ident.exitCode, 0);
    const QStringList lines = ident.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].startsWith("type: "));
    EXPECT_TRUE(lines[1].startsWith("version: "));
    // The texts travel in code page 1250 and arrive as proper Czech letters.
    EXPECT_TRUE(ident.out.contains(QRegularExpression("[áčéěíňóřšťúůýž]"))) << ident.out.toStdString();

    // An interval of 0 leaves no pause between the two readings, which keeps the test short.
    const CliRun monitor = Cli({"monitor", "--interval", "0", "--count", "2"});
    EXPECT_EQ(monitor.exitCode, 0);
    const QStringList readings = monitor.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(readings.size(), 2);
    for (const QString& line : readings) EXPECT_EQ(line.split(";  ").size(), 6) << line.toStdString();

    const CliRun traced = Cli({"--trace", "read", "0"});
    // The request as a whole frame: 07 is the number of bytes from the first address to the last
    // data byte, and 75 is their sum, 6C + 01 + 08. The reply checked next has length 0B, or 11:
    // three header bytes and the eight bytes of the two floats.
    EXPECT_TRUE(traced.err.contains("| 68 07 07 68 00 00 6C 01 00 08 00 75 16")) << traced.err.toStdString();
    EXPECT_TRUE(traced.err.contains("| 68 0B 0B 68 00 00 08")) << traced.err.toStdString();
}

// An unknown option or command names the tool and where its help is, as Linux tools do.
TEST_F(CliTest, anUnknownOptionOrCommandNamesTheToolAndItsHelp) {
    const struct {
        QStringList args;
        const char* says;
    } cases[] = {
        {{"--bogus"}, "unknown option 'bogus'"},
        {{"monitor", "--bogus", "--count", "1"}, "unknown option 'bogus'"},
        {{"frobnicate"}, "unknown command 'frobnicate'"},
        {{"frobnicate", "--help"}, "unknown command 'frobnicate'"},
        {{"--port"}, "missing value after '--port'"},
    };
    for (const auto& c : cases) {
        // No port is given and no simulator runs, so these errors must be found from the arguments
        // alone. Asking for help does not rescue an unknown command: it ends with 2 like the
        // others.
        const CliRun run = Cli(c.args, false);
        EXPECT_EQ(run.exitCode, 2) << c.args.join(' ').toStdString();
        EXPECT_EQ(run.err, QStringLiteral("kalvetra-cli: %1\nTry 'kalvetra-cli --help'.\n").arg(c.says));
        EXPECT_TRUE(run.out.isEmpty());
    }
    // A usage error of a command points at that command's help.
    const CliRun count = Cli({"--port", "/nonexistent/ttyKALVETRA", "monitor", "--count", "x"}, false);
    EXPECT_EQ(count.exitCode, 2);
    EXPECT_TRUE(count.err.endsWith("\nTry 'kalvetra-cli monitor --help'.\n")) << count.err.toStdString();
}

// Each command's help: its usage, its own options and an example, and nothing of the others'.
TEST_F(CliTest, eachCommandHasAHelpOfItsOwn) {
    const struct {
        const char* command;
        QStringList options;
        QStringList notOptions;
    } cases[] = {
        {"ports", {"--json"}, {"--interval", "--broker"}},
        {"probe", {"--json"}, {"--quick"}},
        {"scan", {"--quick", "--json"}, {"--count"}},
        {"ident", {"--json"}, {"--since"}},
        {"read", {"--json"}, {"--count", "--force"}},
        {"write", {"--force", "--journal"}, {"--json"}},
        {"eeprom", {}, {"--json"}},
        {"monitor", {"--interval", "--count", "--json"}, {"--broker", "--since"}},
        {"backup", {}, {"--json", "--force"}},
        {"restore", {"--force", "--journal"}, {"--json"}},
        {"diff", {"--json"}, {"--interval"}},
        {"journal", {"--json", "--since", "--field", "--journal"}, {"--interval"}},
        {"mqtt", {"--broker", "--prefix", "--allow-write", "--remove-discovery", "--interval"}, {"--count"}},
    };
    QSet<QString> texts;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        const CliRun run = Cli({c.command, "--help"}, false);
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_TRUE(run.out.startsWith("Usage: kalvetra-cli ")) << run.out.toStdString();
        // The first line is the usage line, and it must name the command itself. The space in
        // front keeps a longer word that merely ends in the name from matching.
        EXPECT_TRUE(run.out.section('\n', 0, 0).contains(QStringLiteral(" %1").arg(c.command)));
        EXPECT_TRUE(run.out.contains(QStringLiteral("\nExample:\n  kalvetra-cli ")));
        EXPECT_TRUE(run.out.section("\nExample:\n", 1).section('\n', 0, 0).contains(c.command));
        // The two leading spaces and the one after the name match the option's own row in the
        // list, so a mention elsewhere in the text does not count. The options that must be absent
        // are searched for without spaces, anywhere in the text.
        for (const QString& option : c.options)
            EXPECT_TRUE(run.out.contains("  " + option + " ")) << option.toStdString();
        for (const QString& option : c.notOptions)
            EXPECT_FALSE(run.out.contains(option)) << option.toStdString();
        EXPECT_EQ(Cli({"--help", c.command}, false).out, run.out)
            << "the same, the option before the command";
        texts.insert(run.out);
    }
    const CliRun overview = Cli({"--help"}, false);
    EXPECT_TRUE(overview.out.startsWith("Usage: kalvetra-cli [options] command"))
        << overview.out.toStdString();
    EXPECT_FALSE(texts.contains(overview.out));
    // The set drops equal texts, so it is as large as the table only if no two commands share the
    // same help. The line before makes sure that none of them is just the general help.
    EXPECT_EQ(texts.size(), static_cast<qsizetype>(std::size(cases)));
}

// monitor's lines are for scripts: the C locale's numbers and a 24-hour time whatever the
// user's locale.
TEST_F(CliTest, monitorPrintsTheSameNumbersAndTimeInEveryLocale) {
    StartSimulator();
    // Five numbers with a point and one decimal, then the time. A line such as 55.5;  -3.0;  40.0;
    // 0.0;  15.5;  14:05:09 matches, while 55,5 from a Czech or German locale or a time with PM
    // does not.
    const QRegularExpression line("^-?\\d+\\.\\d(;  -?\\d+\\.\\d){4};  \\d\\d:\\d\\d:\\d\\d$");
    for (const char* locale : {"cs_CZ.UTF-8", "en_US.UTF-8", "de_DE.UTF-8", "C"}) {
        SCOPED_TRACE(locale);
        const CliRun run = Cli({"monitor", "--interval", "0", "--count", "2"}, true, [locale](QProcess& p) {
            QProcessEnvironment env = p.processEnvironment();
            env.insert("LC_ALL", locale);
            env.insert("LANG", locale);
            p.setProcessEnvironment(env);
        });
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        const QStringList lines = run.out.split('\n', Qt::SkipEmptyParts);
        ASSERT_EQ(lines.size(), 2);
        for (const QString& text : lines) EXPECT_TRUE(line.match(text).hasMatch()) << text.toStdString();
    }
}

// One naming of the live values in every JSON the tools give: monitor's, read's of table 16
// and the bridge's state.
TEST_F(CliTest, theLiveValuesGoByOneNameInEveryJson) {
    StartSimulator();
    const CliRun monitor = Cli({"monitor", "--count", "1", "--json"});
    ASSERT_EQ(monitor.exitCode, 0) << monitor.err.toStdString();
    QStringList monitorKeys = QJsonDocument::fromJson(monitor.out.toUtf8()).object().keys();

    // Only the names matter here, so zero values will do. The state is built by calling the
    // bridge's own function, without a broker or a second process.
    MeasurementsData m{};
    const QJsonObject state = QJsonDocument::fromJson(BridgePayloads::State(BridgePayloads::ReadingOf(
                                                          m, QDateTime::currentDateTime())))
                                  .object();
    EXPECT_EQ(monitorKeys, state.keys());

    const CliRun read = Cli({"read", "16", "--json"});
    ASSERT_EQ(read.exitCode, 0) << read.err.toStdString();
    const QJsonObject live = QJsonDocument::fromJson(read.out.toUtf8()).object()["16"].toObject();
    EXPECT_EQ(live.keys(),
              (QStringList{"AuxByte1", "AuxByte2", "attenuation", "demanded", "outdoor", "water"}));
    // The two Aux bytes belong to the raw table and are not part of the bridge's state, so they
    // are left out of the comparison. The state in turn has time and deviation, which table 16
    // does not hold.
    for (const QString& key : live.keys()) {
        EXPECT_TRUE(live[key].isDouble()) << key.toStdString();
        if (!key.startsWith("Aux")) {
            EXPECT_TRUE(state.contains(key)) << key.toStdString();
        }
    }
}

// probe, scan and ident in JSON, what answered and what did not.
TEST_F(CliTest, probeScanAndIdentGiveJson) {
    StartSimulator({0, 5});
    // Runs a command with --json added, checks its exit code and parses the output. The parser
    // reports an error for text around the document, so the output must be JSON and nothing else,
    // also when the command fails.
    const auto json = [this](const QStringList& args, int exitCode) {
        const CliRun run = Cli(args + QStringList{"--json"});
        EXPECT_EQ(run.exitCode, exitCode) << args.join(' ').toStdString() << run.err.toStdString();
        QJsonParseError error{};
        const QJsonDocument document = QJsonDocument::fromJson(run.out.toUtf8(), &error);
        EXPECT_EQ(error.error, QJsonParseError::NoError) << run.out.toStdString();
        return document;
    };
    EXPECT_EQ(json({"--da", "5", "probe"}, 0).object(), (QJsonObject{{"address", 5}, {"answers", true}}));
    EXPECT_EQ(json({"--da", "6", "probe"}, 1).object(), (QJsonObject{{"address", 6}, {"answers", false}}));
    EXPECT_EQ(json({"scan", "0", "9"}, 0).array(), (QJsonArray{0, 5}));
    // Finding nothing still prints an empty array, so a script can parse the output in both cases
    // and tell them apart by the exit code.
    EXPECT_EQ(json({"scan", "6", "9"}, 1).array(), QJsonArray());
    const QJsonObject ident = json({"ident"}, 0).object();
    EXPECT_EQ(ident.keys(), (QStringList{"address", "type", "version"}));
    EXPECT_EQ(ident["address"].toInt(), 0);
    EXPECT_TRUE(ident["type"].toString().contains("ZORVAN")) << ident["type"].toString().toStdString();
    EXPECT_FALSE(ident["version"].toString().isEmpty());

    bus->setFaults(sim::Faults{.silent = true});
    const QJsonObject none = json({"ident"}, 1).object();
    // isNull() is false for a key that is absent, so these checks demand that type and version are
    // present with the value null.
    EXPECT_TRUE(none["type"].isNull());
    EXPECT_TRUE(none["version"].isNull());
}

TEST_F(CliTest, simulatorOptionBringsItsOwnRegulator) {
    QProcess process;
    // The environment is built here without the fixture's Start, and just the config folder is
    // redirected. No simulator of the fixture runs, so bus is null and Port() must not be called;
    // the tool has to bring the station itself.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_CONFIG_HOME", config.path());
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(KALVETRA_CLI), {"--simulator", "--da", "9", "read", "7"});
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitCode(), 0);
    // Table 7 holds the station's address, so the 9 shows that the built-in regulator was set up
    // at the address given with --da.
    EXPECT_TRUE(QString::fromUtf8(process.readAllStandardOutput()).startsWith("Address=9\n"));
}

}  // namespace

// Two stations read in turn: each line and each JSON object says whose it is.
TEST_F(CliTest, monitorReadsSeveralStationsInTurn) {
    StartSimulator({1, 5});
    // The count is of rounds and not of lines: two rounds over two stations give four lines, in
    // the order 1, 5, 1, 5.
    const CliRun text = Cli({"--da", "1,5", "monitor", "--interval", "0", "--count", "2"});
    EXPECT_EQ(text.exitCode, 0) << text.err.toStdString();
    QStringList addresses;
    for (const QString& line : text.out.split('\n', Qt::SkipEmptyParts)) {
        // One field more than for a single station, because the address stands in front.
        EXPECT_EQ(line.split(";  ").size(), 7) << line.toStdString();
        addresses << line.section(";  ", 0, 0);
    }
    EXPECT_EQ(addresses, QStringList({"1", "5", "1", "5"}));

    // A station that does not answer is told apart from those that do.
    const CliRun json = Cli({"--da", "5,9", "monitor", "--interval", "0", "--count", "1", "--json"});
    // One silent station is enough for exit code 1, although station 5 was read and its values
    // were printed.
    EXPECT_EQ(json.exitCode, 1);
    const QStringList lines = json.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2) << json.out.toStdString();
    const QJsonObject five = QJsonDocument::fromJson(lines[0].toUtf8()).object();
    const QJsonObject nine = QJsonDocument::fromJson(lines[1].toUtf8()).object();
    // The fallback of -1 is no station address, so a missing key cannot pass for a real one, as
    // toInt() with its default of 0 might for station 0.
    EXPECT_EQ(five.value("address").toInt(-1), 5);
    EXPECT_TRUE(five.value("water").isDouble());
    EXPECT_EQ(nine.value("address").toInt(-1), 9);
    EXPECT_EQ(nine.value("error").toString(), "no valid answer");
    EXPECT_TRUE(json.err.startsWith("9;  ")) << json.err.toStdString();
}
