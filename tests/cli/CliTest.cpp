#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QRegularExpression>
#include <cstring>

#include "SimulatedBus.h"
#include "WireBytes.h"

namespace {

struct CliRun {
    int exitCode = -1;
    QString out;
    QString err;
};

class CliTest : public ::testing::Test {
protected:
    void StartSimulator(std::vector<int> addresses = {0}, sim::Faults faults = {}) {
        sim::Options options;
        options.addresses = std::move(addresses);
        options.faults = faults;
        bus = std::make_unique<sim::SimulatedBus>(options);
        std::string problem;
        ASSERT_TRUE(bus->start(&problem)) << problem;
    }

    CliRun Cli(QStringList args, bool withPort = true) {
        if (withPort) args = QStringList{"--port", QString::fromStdString(bus->devicePath())} + args;
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_CONFIG_HOME", config.path());  // no stored settings
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(KALVETRA_CLI), args);
        EXPECT_TRUE(process.waitForFinished(120000)) << args.join(' ').toStdString();
        return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }

    QTemporaryDir config;
    std::unique_ptr<sim::SimulatedBus> bus;
};

TEST_F(CliTest, readPrintsTheRegulatorsValuesAsTextAndJson) {
    StartSimulator();
    const auto table0 = bus->tableBytes(0, 0);
    const CliRun text = Cli({"read", "0"});
    EXPECT_EQ(text.exitCode, 0) << text.err.toStdString();
    EXPECT_EQ(text.out, QStringLiteral("WaterAt0=%1\nWaterAt20=%2\n")
                            .arg(BigEndianFloat(table0, 0))
                            .arg(BigEndianFloat(table0, 4)));

    const CliRun json = Cli({"--json", "read", "0", "6"});
    EXPECT_EQ(json.exitCode, 0);
    const QJsonObject all = QJsonDocument::fromJson(json.out.toUtf8()).object();
    EXPECT_EQ(all["0"].toObject()["WaterAt20"].toDouble(), BigEndianFloat(table0, 4));
    const auto table6 = bus->tableBytes(0, 6);
    EXPECT_EQ(all["6"].toObject()["Password"].toInt(), table6[2] << 8 | table6[3]);
    EXPECT_EQ(all["6"].toObject()["KeypadLock"].toInt(), table6[4]);
}

TEST_F(CliTest, writeChangesOnlyTheNamedFieldsAndRefusalExitsWithThree) {
    StartSimulator();
    const auto before = bus->tableBytes(0, 0);
    const CliRun ok = Cli({"write", "0", "WaterAt0=55.5"});
    EXPECT_EQ(ok.exitCode, 0) << ok.err.toStdString();
    const auto after = bus->tableBytes(0, 0);
    EXPECT_EQ(BigEndianFloat(after, 0), 55.5f);
    EXPECT_EQ(BigEndianFloat(after, 4), BigEndianFloat(before, 4)) << "unnamed fields keep the regulator's values";

    const auto regulation = bus->tableBytes(0, 4);
    const CliRun refused = Cli({"write", "4", "ServoRunTime=2000"});
    EXPECT_EQ(refused.exitCode, 3);
    EXPECT_TRUE(refused.err.contains("refused")) << refused.err.toStdString();
    EXPECT_EQ(bus->tableBytes(0, 4), regulation);

    EXPECT_EQ(Cli({"eeprom"}).exitCode, 0);
    EXPECT_EQ(bus->eepromBytes(0, 0), after);
}

TEST_F(CliTest, usageErrorsExitWithTwoAndSendNothing) {
    StartSimulator();
    const QList<QStringList> cases{
        {},
        {"frobnicate"},
        {"read"},
        {"read", "20"},
        {"read", "x"},
        {"write", "0"},
        {"write", "0", "Foo=1"},
        {"write", "0", "WaterAt0=abc"},
        {"write", "0", "WaterAt0=1,5"},
        {"write", "6", "Password=40000"},
        {"write", "7", "Address=300"},
        {"write", "16", "WaterTemp=1"},
        {"probe", "1"},
        {"scan", "9", "3"},
        {"--da", "200", "probe"},
        {"--baud", "fast", "probe"},
        {"--count", "-1", "monitor"},
    };
    for (const QStringList& args : cases) {
        const CliRun run = Cli(args);
        EXPECT_EQ(run.exitCode, 2) << args.join(' ').toStdString();
        EXPECT_FALSE(run.err.isEmpty()) << args.join(' ').toStdString();
    }
    EXPECT_EQ(bus->requestsSeen(), 0u);
}

TEST_F(CliTest, noAnswerExitsWithOne) {
    sim::Faults silent;
    silent.silent = true;
    StartSimulator({0}, silent);
    for (const QStringList& args : {QStringList{"probe"}, QStringList{"read", "16"}, QStringList{"ident"}}) {
        EXPECT_EQ(Cli(args).exitCode, 1) << args.join(' ').toStdString();
    }
    const CliRun missing = Cli({"--port", "/nonexistent/ttyKALVETRA", "probe"}, false);
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.err.contains(QStringLiteral("Sériový port COM1 nelze otevřít"))) << missing.err.toStdString();
}

TEST_F(CliTest, storedAddressesOutOfRangeReadAsTheDefaults) {
    StartSimulator();
    QFile ini(config.filePath("Velkast.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[ADRESA]\nDA=999\nSA=-5\n");
    ini.close();
    const CliRun run = Cli({"--trace", "probe"});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("-> 10 00 00 69 69 16")) << run.err.toStdString();
}

TEST_F(CliTest, scanFindsEveryStationOnTheBusAndProbeUsesDa) {
    StartSimulator({5, 17});
    const CliRun scan = Cli({"scan", "3", "18"});
    EXPECT_EQ(scan.exitCode, 0);
    EXPECT_EQ(scan.out, "5\n17\n");
    EXPECT_EQ(Cli({"--da", "17", "probe"}).exitCode, 0);
    EXPECT_EQ(Cli({"--da", "6", "probe"}).exitCode, 1);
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

    const CliRun monitor = Cli({"monitor", "--interval", "0", "--count", "2"});
    EXPECT_EQ(monitor.exitCode, 0);
    const QStringList readings = monitor.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(readings.size(), 2);
    for (const QString& line : readings) EXPECT_EQ(line.split(";  ").size(), 6) << line.toStdString();

    const CliRun traced = Cli({"--trace", "read", "0"});
    EXPECT_TRUE(traced.err.contains("-> 68 07 07 68 00 00 6C 01 00 08 00 75 16")) << traced.err.toStdString();
    EXPECT_TRUE(traced.err.contains("<- 68 0B 0B 68 00 00 08")) << traced.err.toStdString();
}

TEST_F(CliTest, restoreBringsBackWhatBackupSaved) {
    StartSimulator();
    const QString file = config.filePath("zaloha.txt");
    ASSERT_EQ(Cli({"backup", file}).exitCode, 0);
    std::vector<std::vector<std::uint8_t>> saved;
    for (int table = 0; table < 18; ++table) saved.push_back(bus->tableBytes(0, table));

    ASSERT_EQ(Cli({"write", "0", "WaterAt0=41.5"}).exitCode, 0);
    ASSERT_EQ(Cli({"write", "10", "Shift[1]=-7.25", "Hour[3]=23"}).exitCode, 0);
    ASSERT_NE(bus->tableBytes(0, 0), saved[0]);

    const CliRun restore = Cli({"restore", file});
    EXPECT_EQ(restore.exitCode, 0) << restore.err.toStdString();
    for (int table : {0, 1, 2, 4, 5, 6, 7, 8, 10, 14, 17}) EXPECT_EQ(bus->tableBytes(0, table), saved[table]) << table;
}

TEST_F(CliTest, restoreChecksTheWholeFileBeforeSendingAnything) {
    StartSimulator();
    const QList<QPair<const char*, QByteArray>> files{
        {"fieldBeforeTable", "WaterAt0=50\n"},
        {"unknownField", "[table 0]\nWaterAt5=50\n"},
        {"badValue", "[table 0]\nWaterAt0=50\n[table 4]\nServoRunTime=lots\n"},
        {"clockNotHeld", "[table 15]\nHour=3\n"},
        {"noTables", "# nothing\n"},
    };
    for (const auto& [name, text] : files) {
        QFile file(config.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        file.close();
        const CliRun run = Cli({"restore", file.fileName()});
        EXPECT_EQ(run.exitCode, 2) << name;
        EXPECT_FALSE(run.err.isEmpty()) << name;
    }
    EXPECT_EQ(Cli({"restore", config.filePath("missing.txt")}).exitCode, 2);
    EXPECT_EQ(bus->requestsSeen(), 0u);
}

TEST_F(CliTest, restoreStopsAtARefusedTable) {
    sim::Faults faults;
    faults.refuseTable = 5;
    StartSimulator({0}, faults);
    const QString file = config.filePath("zaloha.txt");
    ASSERT_EQ(Cli({"backup", file}).exitCode, 0);
    ASSERT_EQ(Cli({"write", "6", "Password=4321"}).exitCode, 0);
    EXPECT_EQ(Cli({"restore", file}).exitCode, 3);
    EXPECT_TRUE(Cli({"--json", "read", "6"}).out.contains("4321")) << "tables after the refused one are not written";
}

TEST_F(CliTest, simulatorOptionBringsItsOwnRegulator) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_CONFIG_HOME", config.path());
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(KALVETRA_CLI), {"--simulator", "--da", "9", "read", "7"});
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitCode(), 0);
    EXPECT_TRUE(QString::fromUtf8(process.readAllStandardOutput()).startsWith("Address=9\n"));
}

}  // namespace
