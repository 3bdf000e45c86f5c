// kalvetra-cli mqtt as a process, between the simulated regulator on a pseudo-terminal and a real
// mosquitto broker on a loopback port.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <cstring>
#include <map>
#include <memory>

#include "Broker.h"
#include "Observer.h"
#include "SimulatedBus.h"
#include "Texts.h"

namespace {
const QString kPrefix = QStringLiteral("plant/b1");
// Cleaning the prefix changes it, so the node id carries its hash.
const QString kNode = QStringLiteral("plant_b1_cb6a3f24");

QJsonObject Json(const QByteArray& bytes) { return QJsonDocument::fromJson(bytes).object(); }

float FloatAt(const std::vector<std::uint8_t>& table, std::size_t at) {
    // Most significant byte first on the wire.
    std::uint8_t host[4] = {table[at + 3], table[at + 2], table[at + 1], table[at]};
    float value = 0;
    std::memcpy(&value, host, 4);
    return value;
}

std::function<bool(const QByteArray&)> Is(const char* text) {
    return [text](const QByteArray& payload) { return payload == text; };
}
}  // namespace

class MqttBridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        QString problem;
        ASSERT_TRUE(broker.Start(&problem)) << problem.toStdString();
        ASSERT_TRUE(observer.Connect(broker.Port()));
    }

    void TearDown() override {
        if (bridge && bridge->state() != QProcess::NotRunning) {
            bridge->kill();
            bridge->waitForFinished(5000);
        }
    }

    void StartRegulator(sim::Faults faults = {}, std::string linkPath = {}, bool pace = false,
                        std::vector<int> addresses = {0}) {
        sim::Options options;
        options.addresses = std::move(addresses);
        options.faults = faults;
        options.pace = pace;
        options.linkPath = std::move(linkPath);
        regulator = std::make_unique<sim::SimulatedBus>(options);
        std::string problem;
        ASSERT_TRUE(regulator->start(&problem)) << problem;
    }

    QStringList BridgeArgs(const QStringList& more) const {
        return QStringList{"--port",
                           QString::fromStdString(regulator->devicePath()),
                           "mqtt",
                           "--broker",
                           broker.Address(),
                           "--prefix",
                           kPrefix,
                           "--interval",
                           "0.3"} +
               more;
    }

    void StartBridge(const QStringList& more = {}) {
        bridge = std::make_unique<QProcess>();
        EndWithTheTest(*bridge);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_CONFIG_HOME", config.path());
        env.insert("XDG_DATA_HOME", config.path());
        bridge->setProcessEnvironment(env);
        bridge->start(QStringLiteral(KALVETRA_CLI), BridgeArgs(more));
        ASSERT_TRUE(bridge->waitForStarted(5000));
    }

    // SIGTERM, as systemd stops it: exit 0. What it wrote on stderr and stdout.
    QString StopBridge() {
        bridge->terminate();
        EXPECT_TRUE(bridge->waitForFinished(15000));
        EXPECT_EQ(bridge->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(bridge->exitCode(), 0);
        return QString::fromUtf8(bridge->readAllStandardError() + bridge->readAllStandardOutput());
    }

    // kalvetra-cli run once against the regulator, as a technician's own command beside the bridge.
    int RunCli(const QStringList& args) {
        QProcess cli;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_CONFIG_HOME", config.path());
        env.insert("XDG_DATA_HOME", config.path());
        cli.setProcessEnvironment(env);
        cli.start(QStringLiteral(KALVETRA_CLI),
                  QStringList{"--port", QString::fromStdString(regulator->devicePath())} + args);
        EXPECT_TRUE(cli.waitForFinished(60000));
        EXPECT_EQ(cli.exitCode(), 0) << cli.readAllStandardError().toStdString();
        return cli.exitCode();
    }

    bool WaitOnline(std::size_t since = 0) {
        return observer.WaitFor(kPrefix + "/availability", since, Is("online")).has_value();
    }

    QByteArray RetainedPayload(const QString& topic) {
        for (const Observer::Message& m : observer.Retained(broker.Port()))
            if (m.topic == topic) return m.payload;
        return {};
    }

    QTemporaryDir config;
    Broker broker;
    Observer observer;
    std::unique_ptr<sim::SimulatedBus> regulator;
    std::unique_ptr<QProcess> bridge;
};

TEST_F(MqttBridgeTest, announcesTheDeviceItsValuesAndAvailability) {
    StartRegulator();
    StartBridge({"--allow-write"});
    ASSERT_TRUE(WaitOnline());
    // The last of a reading's messages and the last of the settings'.
    ASSERT_TRUE(observer.WaitFor(kPrefix + "/deviation", 0).has_value());
    ASSERT_TRUE(observer.WaitFor(kPrefix + "/setting/shift_sun_4", 0).has_value());

    std::map<QString, QByteArray> retained;
    for (const Observer::Message& m : observer.Retained(broker.Port())) retained[m.topic] = m.payload;

    const QString type =
        QString::fromUtf8(sim::kTypeText.data(), static_cast<qsizetype>(sim::kTypeText.size()));
    const QString version =
        QString::fromUtf8(sim::kVersionText.data(), static_cast<qsizetype>(sim::kVersionText.size()));
    const QString deviceId = kNode;
    for (const char* key : {"water", "outdoor", "demanded", "attenuation", "deviation"}) {
        const QString topic =
            QStringLiteral("homeassistant/sensor/%1/%2/config").arg(kNode, QLatin1String(key));
        ASSERT_TRUE(retained.count(topic)) << topic.toStdString();
        const QJsonObject c = Json(retained[topic]);
        EXPECT_FALSE(c.value("name").toString().isEmpty()) << key;
        EXPECT_EQ(c.value("unique_id").toString(), kNode + "_" + key);
        EXPECT_EQ(c.value("state_topic").toString(), kPrefix + "/" + key);
        EXPECT_EQ(c.value("unit_of_measurement").toString(), QString::fromUtf8("°C"));
        // A difference is no temperature to convert: no class, its unit kept.
        const bool difference = QLatin1String(key) == "attenuation" || QLatin1String(key) == "deviation";
        EXPECT_EQ(c.value("device_class").toString(), difference ? "" : "temperature") << key;
        EXPECT_EQ(c.contains("device_class"), !difference) << key;
        EXPECT_EQ(c.value("state_class").toString(), "measurement");
        EXPECT_EQ(c.value("availability_topic").toString(), kPrefix + "/availability");
        EXPECT_EQ(c.value("json_attributes_topic").toString(), kPrefix + "/attributes");
        EXPECT_EQ(c.value("default_entity_id").toString(), "sensor." + kNode + "_0_" + key);
        EXPECT_EQ(c.value("object_id").toString(), kNode + "_0_" + key);
        const QJsonObject device = c.value("device").toObject();
        EXPECT_EQ(device.value("identifiers").toArray(), QJsonArray{deviceId});
        EXPECT_EQ(device.value("name").toString(), type);
        EXPECT_EQ(device.value("sw_version").toString(), version);
        // Each value's own topic holds a number.
        bool number = false;
        retained[kPrefix + "/" + key].toDouble(&number);
        EXPECT_TRUE(number) << key << ": " << retained[kPrefix + "/" + key].toStdString();
    }
    // The link as a diagnostic binary sensor on the availability, which the will turns off.
    const QJsonObject link = Json(retained["homeassistant/binary_sensor/" + kNode + "/link/config"]);
    EXPECT_EQ(link.value("device_class").toString(), "connectivity");
    EXPECT_EQ(link.value("entity_category").toString(), "diagnostic");
    EXPECT_EQ(link.value("state_topic").toString(), kPrefix + "/availability");
    EXPECT_EQ(link.value("payload_on").toString(), "online");
    EXPECT_EQ(link.value("payload_off").toString(), "offline");
    EXPECT_FALSE(link.contains("availability_topic"));
    EXPECT_EQ(link.value("unique_id").toString(), kNode + "_link");
    EXPECT_EQ(link.value("default_entity_id").toString(), "binary_sensor." + kNode + "_0_link");
    EXPECT_EQ(link.value("device").toObject().value("identifiers").toArray(), QJsonArray{deviceId});
    const QJsonObject refresh = Json(retained["homeassistant/button/" + kNode + "/refresh/config"]);
    EXPECT_EQ(refresh.value("command_topic").toString(), kPrefix + "/refresh");
    EXPECT_EQ(refresh.value("availability_topic").toString(), kPrefix + "/availability");
    const QJsonObject curve = Json(retained["homeassistant/number/" + kNode + "/water_at_20/config"]);
    EXPECT_EQ(curve.value("command_topic").toString(), kPrefix + "/set/water_at_20");
    EXPECT_EQ(curve.value("state_topic").toString(), kPrefix + "/setting/water_at_20");
    EXPECT_EQ(curve.value("min").toDouble(), 0);
    EXPECT_EQ(curve.value("max").toDouble(), 100);
    const QJsonObject shift = Json(retained["homeassistant/number/" + kNode + "/shift_sun_4/config"]);
    EXPECT_EQ(shift.value("command_topic").toString(), kPrefix + "/set/shift_sun_4");
    EXPECT_EQ(shift.value("min").toDouble(), -50);
    EXPECT_EQ(shift.value("max").toDouble(), 50);
    // The settings' states are what the regulator holds.
    EXPECT_EQ(retained[kPrefix + "/setting/water_at_20"].toFloat(), FloatAt(regulator->tableBytes(0, 0), 4));
    EXPECT_EQ(retained[kPrefix + "/setting/shift_sun_4"].toFloat(),
              FloatAt(regulator->tableBytes(0, 14), 12));

    const QJsonObject state = Json(retained[kPrefix + "/state"]);
    for (const char* key : {"water", "outdoor", "demanded", "attenuation", "deviation"})
        EXPECT_TRUE(state.value(key).isDouble()) << key;
    const QDateTime time = QDateTime::fromString(state.value("time").toString(), Qt::ISODate);
    EXPECT_TRUE(time.isValid()) << state.value("time").toString().toStdString();
    // With its zone: Z or an offset.
    EXPECT_TRUE(QRegularExpression("(Z|[+-]\\d\\d:\\d\\d)$").match(state.value("time").toString()).hasMatch())
        << state.value("time").toString().toStdString();
    EXPECT_LT(std::abs(time.secsTo(QDateTime::currentDateTime())), 60);
    EXPECT_NEAR(state.value("deviation").toDouble(),
                state.value("water").toDouble() - state.value("demanded").toDouble(), 1e-9);
    const QJsonObject attributes = Json(retained[kPrefix + "/attributes"]);
    EXPECT_EQ(attributes.value("type").toString(), type);
    EXPECT_EQ(attributes.value("version").toString(), version);
    EXPECT_EQ(attributes.value("address").toInt(-1), 0);

    const std::size_t mark = observer.Mark();
    StopBridge();
    EXPECT_TRUE(observer.WaitFor(kPrefix + "/availability", mark, Is("offline")).has_value());
    EXPECT_EQ(RetainedPayload(kPrefix + "/availability"), "offline");
}

// A command message: what was published on the result topic and what the regulator holds after.
TEST_F(MqttBridgeTest, commandsAreCheckedWrittenAndAnswered) {
    StartRegulator();
    StartBridge({"--allow-write"});
    ASSERT_TRUE(WaitOnline());
    const float waterAt20 = FloatAt(regulator->tableBytes(0, 0), 4);
    const struct {
        const char* key;
        QByteArray payload;
        const char* result;
        int table;       // the table the command may change
        std::size_t at;  // the float's place in it
        float expect;    // what it holds after; NaN: as before
    } cases[] = {
        {"water_at_0", "61.5", "done", 0, 0, 61.5f},
        {"water_at_0", "abc", "invalid", 0, 0, 61.5f},
        {"water_at_0", "", "invalid", 0, 0, 61.5f},
        {"water_at_20", "150", "invalid", 0, 4, waterAt20},
        {"water_at_20", "nan", "invalid", 0, 4, waterAt20},
        {"shift_tue_2", "-7.5", "done", 9, 4, -7.5f},
        {"shift_tue_2", "-50.5", "invalid", 9, 4, -7.5f},
        {"water_at_7", "50", "unknown field", 0, 0, 61.5f},
    };
    for (const auto& c : cases) {
        std::vector<std::vector<std::uint8_t>> before;
        for (int table : {0, 8, 9, 10, 11, 12, 13, 14}) before.push_back(regulator->tableBytes(0, table));
        const std::size_t mark = observer.Mark();
        observer.Publish(kPrefix + "/set/" + c.key, c.payload);
        const auto result = observer.WaitFor(kPrefix + "/result", mark);
        ASSERT_TRUE(result.has_value()) << c.key << " " << c.payload.toStdString();
        const QJsonObject r = Json(result->payload);
        EXPECT_EQ(r.value("field").toString(), c.key);
        EXPECT_EQ(r.value("payload").toString(), QString::fromUtf8(c.payload));
        EXPECT_EQ(r.value("result").toString(), c.result)
            << c.key << " " << c.payload.toStdString() << ": " << r.value("message").toString().toStdString();
        EXPECT_FALSE(r.value("message").toString().isEmpty());
        EXPECT_FALSE(result->retained);
        EXPECT_EQ(FloatAt(regulator->tableBytes(0, c.table), c.at), c.expect)
            << c.key << " " << c.payload.toStdString();
        // Nothing else changed: a bad message changes nothing at all, a good one its field only.
        int i = 0;
        for (int table : {0, 8, 9, 10, 11, 12, 13, 14}) {
            std::vector<std::uint8_t> now = regulator->tableBytes(0, table);
            if (table == c.table) std::copy_n(before[i].begin() + c.at, 4, now.begin() + c.at);
            EXPECT_EQ(now, before[i])
                << "table " << table << " after " << c.key << " " << c.payload.toStdString();
            ++i;
        }
    }
    // The number's state follows the write.
    EXPECT_TRUE(observer.WaitFor(kPrefix + "/setting/water_at_0", 0, Is("61.5")).has_value());
    EXPECT_TRUE(observer.WaitFor(kPrefix + "/setting/shift_tue_2", 0, Is("-7.5")).has_value());
    StopBridge();
}

// Commands for one setting at once on a paced line: those superseded are answered at QoS 0, so
// that a flood costs no acknowledgement for each; a command carried out is answered at QoS 1.
TEST_F(MqttBridgeTest, supersededCommandsAreAnsweredAtQos0AndThoseCarriedOutAtQos1) {
    StartRegulator({}, {}, true);
    StartBridge({"--allow-write"});
    ASSERT_TRUE(WaitOnline());
    ASSERT_TRUE(observer.WaitFor(kPrefix + "/setting/water_at_20", 0).has_value());
    const std::size_t mark = observer.Mark();
    constexpr int kCommands = 6;
    for (int i = 0; i < kCommands; ++i)
        observer.Publish(kPrefix + "/set/water_at_0", QByteArray::number(50 + i));
    int seen = 0;
    observer.WaitFor(
        kPrefix + "/result", mark, [&](const QByteArray&) { return ++seen == kCommands; }, 60000);
    ASSERT_EQ(seen, kCommands);
    std::map<QString, std::vector<int>> qosByWord;
    for (std::size_t i = mark; i < observer.Messages().size(); ++i) {
        const Observer::Message& m = observer.Messages()[i];
        if (m.topic == kPrefix + "/result")
            qosByWord[Json(m.payload).value("result").toString()].push_back(m.qos);
    }
    ASSERT_FALSE(qosByWord["superseded"].empty());
    ASSERT_FALSE(qosByWord["done"].empty());
    EXPECT_EQ(qosByWord.size(), 2U);
    for (int qos : qosByWord["superseded"]) EXPECT_EQ(qos, 0);
    for (int qos : qosByWord["done"]) EXPECT_EQ(qos, 1);
    EXPECT_EQ(FloatAt(regulator->tableBytes(0, 0), 0), 50.0f + kCommands - 1);
    StopBridge();
}

// Ten commands for each of the 30 settings at once, on a line paced at 9600 baud: only the newest
// of each setting is written, the others are answered at once; the readings keep coming between
// the writes; commands still waiting when the bridge stops are answered too.
TEST_F(MqttBridgeTest, aFloodOfCommandsIsMergedPerSettingAndTakesTurnsWithTheReadings) {
    StartRegulator({}, {}, true);
    StartBridge({"--allow-write", "--interval", "0.1"});
    ASSERT_TRUE(WaitOnline());
    ASSERT_TRUE(observer.WaitFor(kPrefix + "/setting/shift_sun_4", 0).has_value());

    struct Target {
        QString key;
        int table;
        std::size_t at;
    };
    std::vector<Target> targets{{"water_at_0", 0, 0}, {"water_at_20", 0, 4}};
    const char* const days[] = {"mon", "tue", "wed", "thu", "fri", "sat", "sun"};
    for (int day = 0; day < 7; ++day)
        for (int level = 0; level < 4; ++level)
            targets.push_back({QStringLiteral("shift_%1_%2").arg(QLatin1String(days[day])).arg(level + 1),
                               8 + day, static_cast<std::size_t>(level) * 4});
    const auto valueOf = [](const Target& t, int round) {
        return t.table == 0 ? 40.5f + static_cast<float>(round) : -5.0f + 0.5f * static_cast<float>(round);
    };
    const auto flood = [&](int rounds) {
        const std::size_t mark = observer.Mark();
        for (int round = 0; round < rounds; ++round)
            for (const Target& t : targets)
                observer.Publish(kPrefix + "/set/" + t.key, QByteArray::number(valueOf(t, round)));
        return mark;
    };
    // Waits for count results from mark on; the words they carry, by field.
    const auto results = [&](std::size_t mark, std::size_t count) {
        std::size_t seen = 0;
        observer.WaitFor(
            kPrefix + "/result", mark, [&](const QByteArray&) { return ++seen == count; }, 120000);
        EXPECT_EQ(seen, count);
        std::map<QString, QStringList> words;
        for (std::size_t i = mark; i < observer.Messages().size(); ++i) {
            const Observer::Message& m = observer.Messages()[i];
            if (m.topic != kPrefix + "/result") continue;
            const QJsonObject r = Json(m.payload);
            words[r.value("field").toString()] << r.value("result").toString();
        }
        return words;
    };

    constexpr int kRounds = 10;
    const std::size_t mark = flood(kRounds);
    const std::size_t count = targets.size() * kRounds;
    std::map<QString, QStringList> words = results(mark, count);
    int written = 0;
    for (const Target& t : targets) {
        const QStringList& w = words[t.key];
        // One result for each command: the last one written, those before it written or superseded.
        ASSERT_EQ(w.size(), kRounds) << t.key.toStdString();
        EXPECT_EQ(w.last(), "done") << t.key.toStdString();
        for (const QString& word : w)
            EXPECT_TRUE(word == "done" || word == "superseded") << word.toStdString();
        written += static_cast<int>(w.count("done"));
        EXPECT_EQ(FloatAt(regulator->tableBytes(0, t.table), t.at), valueOf(t, kRounds - 1))
            << t.key.toStdString();
    }
    // Commands that came while one was under way were merged: at most twice a setting.
    EXPECT_LE(written, 2 * static_cast<int>(targets.size()));

    // A reading is due after each write on this line, so at most one or two commands' results
    // fall between two states while the backlog is worked off.
    int resultsSinceState = 0;
    int mostBetweenStates = 0;
    int states = 0;
    for (std::size_t i = mark; i < observer.Messages().size(); ++i) {
        const Observer::Message& m = observer.Messages()[i];
        if (m.topic == kPrefix + "/state") {
            ++states;
            resultsSinceState = 0;
        } else if (m.topic == kPrefix + "/result" && Json(m.payload).value("result").toString() == "done") {
            mostBetweenStates = std::max(mostBetweenStates, ++resultsSinceState);
        }
    }
    EXPECT_GE(states, written / 2);
    EXPECT_LE(mostBetweenStates, 2);

    // Stopped with a backlog: every command waiting is answered, none is left without a word. Ten
    // of them, so that the broker hands them all over at once (it sends 20 unacknowledged at most).
    targets.resize(10);
    const std::size_t second = flood(1);
    ASSERT_TRUE(observer.WaitFor(kPrefix + "/result", second).has_value());
    StopBridge();
    words = results(second, targets.size());
    int notExecuted = 0;
    for (const Target& t : targets) {
        ASSERT_EQ(words[t.key].size(), 1) << t.key.toStdString();
        notExecuted += static_cast<int>(words[t.key].count("not executed"));
    }
    EXPECT_GT(notExecuted, 0);
}

TEST_F(MqttBridgeTest, aRefusedWriteIsReportedAsRefused) {
    sim::Faults refuse;
    refuse.refuseTable = 0;
    StartRegulator(refuse);
    StartBridge({"--allow-write"});
    ASSERT_TRUE(WaitOnline());
    const std::vector<std::uint8_t> before = regulator->tableBytes(0, 0);
    const std::size_t mark = observer.Mark();
    observer.Publish(kPrefix + "/set/water_at_0", "55");
    const auto result = observer.WaitFor(kPrefix + "/result", mark);
    ASSERT_TRUE(result.has_value());
    const QJsonObject r = Json(result->payload);
    EXPECT_EQ(r.value("result").toString(), "refused");
    EXPECT_TRUE(r.value("message").toString().contains("function code 2"))
        << r.value("message").toString().toStdString();
    EXPECT_EQ(regulator->tableBytes(0, 0), before);
    // The state published after it is what the regulator still holds, not the refused value.
    const QByteArray held = QByteArray::number(static_cast<double>(FloatAt(before, 0)), 'g', 7);
    EXPECT_TRUE(observer.WaitFor(kPrefix + "/setting/water_at_0", mark, Is(held.constData())).has_value());
    StopBridge();
}

TEST_F(MqttBridgeTest, withoutAllowWriteNothingIsWrittenAndNoNumbersAreAnnounced) {
    StartRegulator();
    // A run with writing announced its numbers; this one takes them back.
    StartBridge({"--allow-write"});
    ASSERT_TRUE(WaitOnline());
    StopBridge();
    ASSERT_FALSE(RetainedPayload("homeassistant/number/" + kNode + "/water_at_0/config").isEmpty());

    std::size_t mark = observer.Mark();
    StartBridge();
    ASSERT_TRUE(WaitOnline(mark));
    ASSERT_TRUE(observer.WaitFor("homeassistant/number/" + kNode + "/shift_sun_4/config", mark).has_value());
    const std::vector<std::uint8_t> before = regulator->tableBytes(0, 0);
    mark = observer.Mark();
    observer.Publish(kPrefix + "/set/water_at_0", "55");
    const auto result = observer.WaitFor(kPrefix + "/result", mark);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(Json(result->payload).value("result").toString(), "writing not allowed");
    EXPECT_EQ(regulator->tableBytes(0, 0), before);

    bool sensors = false;
    for (const Observer::Message& m : observer.Retained(broker.Port())) {
        EXPECT_FALSE(m.topic.startsWith("homeassistant/number/")) << m.topic.toStdString();
        sensors = sensors || m.topic.startsWith("homeassistant/sensor/" + kNode + "/");
    }
    EXPECT_TRUE(sensors);
    StopBridge();
}

TEST_F(MqttBridgeTest, aSilentRegulatorGoesOfflineAndOnlineWhenItAnswersAgain) {
    StartRegulator();
    StartBridge({"--allow-write"});
    ASSERT_TRUE(WaitOnline());
    std::size_t mark = observer.Mark();
    sim::Faults silent;
    silent.silent = true;
    regulator->setFaults(silent);
    ASSERT_TRUE(observer.WaitFor(kPrefix + "/availability", mark, Is("offline")).has_value());
    EXPECT_EQ(RetainedPayload(kPrefix + "/availability"), "offline");

    // A command while it is silent is not taken for done.
    mark = observer.Mark();
    observer.Publish(kPrefix + "/set/water_at_0", "70");
    const auto result = observer.WaitFor(kPrefix + "/result", mark);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(Json(result->payload).value("result").toString(), "no answer");

    mark = observer.Mark();
    regulator->setFaults({});
    ASSERT_TRUE(WaitOnline(mark));
    ASSERT_TRUE(observer.WaitFor(kPrefix + "/state", mark).has_value());
    StopBridge();
}

// The device is pulled and plugged in again at its path: offline meanwhile, then opened again by
// itself and online.
TEST_F(MqttBridgeTest, aDeviceThatCameBackIsOpenedAgainAndOnline) {
    const std::string link = config.filePath("ttyKalvetra").toStdString();
    StartRegulator({}, link);
    StartBridge();
    ASSERT_TRUE(WaitOnline());
    std::size_t mark = observer.Mark();
    regulator.reset();  // pulled
    ASSERT_TRUE(observer.WaitFor(kPrefix + "/availability", mark, Is("offline")).has_value());
    mark = observer.Mark();
    StartRegulator({}, link);  // plugged in again
    ASSERT_TRUE(WaitOnline(mark));
    ASSERT_TRUE(observer.WaitFor(kPrefix + "/state", mark).has_value());
    const QString log = StopBridge();
    EXPECT_EQ(log.count("the port's device has gone"), 1) << log.toStdString();
    EXPECT_TRUE(log.contains("reconnects: 1")) << log.toStdString();
}

// The texts take 100 ms of silence each: read at the first answer, then kept while the broker
// restarts and while the device is pulled and plugged in again.
TEST_F(MqttBridgeTest, aStationsTextsAreReadOnceAcrossTheBrokersAndTheDevicesReconnections) {
    const std::string link = config.filePath("ttyKalvetra").toStdString();
    StartRegulator({}, link);
    StartBridge();
    ASSERT_TRUE(observer.WaitFor(kPrefix + "/attributes", 0).has_value());
    EXPECT_EQ(regulator->textRequestsSeen(), 2u) << "the type and the version text, once each";

    broker.Stop();
    QThread::sleep(1);
    QString problem;
    ASSERT_TRUE(broker.Start(&problem)) << problem.toStdString();
    Observer after;
    ASSERT_TRUE(after.Connect(broker.Port()));
    // Announced again with the texts it holds, and read again.
    const auto attributes = after.WaitFor(kPrefix + "/attributes", 0, {}, 30000);
    ASSERT_TRUE(attributes.has_value());
    const QString type =
        QString::fromUtf8(sim::kTypeText.data(), static_cast<qsizetype>(sim::kTypeText.size()));
    EXPECT_EQ(Json(attributes->payload).value("type").toString(), type);
    std::size_t mark = after.Mark();
    ASSERT_TRUE(after.WaitFor(kPrefix + "/state", mark).has_value());
    EXPECT_EQ(regulator->textRequestsSeen(), 2u);

    mark = after.Mark();
    regulator.reset();  // pulled
    ASSERT_TRUE(after.WaitFor(kPrefix + "/availability", mark, Is("offline")).has_value());
    mark = after.Mark();
    StartRegulator({}, link);  // plugged in again
    ASSERT_TRUE(after.WaitFor(kPrefix + "/availability", mark, Is("online")).has_value());
    ASSERT_TRUE(after.WaitFor(kPrefix + "/state", mark).has_value());
    EXPECT_EQ(regulator->textRequestsSeen(), 0u);
    const QString log = StopBridge();
    EXPECT_EQ(log.count(QRegularExpression("regulator: [^\\n]*, address 0")), 1) << log.toStdString();
}

// A station that stopped answering on a device still there may be another regulator when it
// answers again: its texts are read again, and other texts announce it anew.
TEST_F(MqttBridgeTest, aStationThatAnswersAgainIsIdentifiedAgainAndAnotherTypeAnnounced) {
    StartRegulator();
    StartBridge();
    ASSERT_TRUE(observer.WaitFor(kPrefix + "/attributes", 0).has_value());
    EXPECT_EQ(regulator->textRequestsSeen(), 2u);
    sim::Faults silent;
    silent.silent = true;

    // The same regulator back: read again, nothing to announce anew.
    std::size_t mark = observer.Mark();
    regulator->setFaults(silent);
    ASSERT_TRUE(observer.WaitFor(kPrefix + "/availability", mark, Is("offline")).has_value());
    mark = observer.Mark();
    regulator->setFaults({});
    ASSERT_TRUE(WaitOnline(mark));
    ASSERT_TRUE(observer.WaitFor(kPrefix + "/state", mark).has_value());
    EXPECT_EQ(regulator->textRequestsSeen(), 4u);

    // Another model in its place.
    mark = observer.Mark();
    regulator->setFaults(silent);
    ASSERT_TRUE(observer.WaitFor(kPrefix + "/availability", mark, Is("offline")).has_value());
    mark = observer.Mark();
    sim::Faults other;
    other.otherType = true;
    regulator->setFaults(other);
    const QString otherType =
        QString::fromUtf8(sim::kOtherTypeText.data(), static_cast<qsizetype>(sim::kOtherTypeText.size()));
    const auto attributes = observer.WaitFor(kPrefix + "/attributes", mark);
    ASSERT_TRUE(attributes.has_value());
    EXPECT_EQ(Json(attributes->payload).value("type").toString(), otherType);
    const auto water = observer.WaitFor("homeassistant/sensor/" + kNode + "/water/config", mark);
    ASSERT_TRUE(water.has_value());
    EXPECT_EQ(Json(water->payload).value("device").toObject().value("name").toString(), otherType);
    const QString log = StopBridge();
    EXPECT_EQ(log.count(QRegularExpression("regulator: [^\\n]*, address 0")), 2) << log.toStdString();
    EXPECT_TRUE(log.contains("regulator: " + otherType)) << log.toStdString();
}

TEST_F(MqttBridgeTest, aRestartedBrokerGetsEverythingAgain) {
    StartRegulator();
    // Readings far apart: the one from before the broker went must not come back as the state.
    StartBridge({"--interval", "600"});
    ASSERT_TRUE(WaitOnline());
    broker.Stop();
    QThread::sleep(2);
    QDateTime restarted = QDateTime::currentDateTime();
    restarted.setTime(QTime(restarted.time().hour(), restarted.time().minute(), restarted.time().second()));
    QString problem;
    ASSERT_TRUE(broker.Start(&problem)) << problem.toStdString();
    // The broker kept nothing: what it holds now the bridge sent after its reconnection.
    Observer after;
    ASSERT_TRUE(after.Connect(broker.Port()));
    ASSERT_TRUE(after.WaitFor(kPrefix + "/availability", 0, Is("online"), 30000).has_value());
    ASSERT_TRUE(after.WaitFor("homeassistant/sensor/" + kNode + "/water/config", 0, {}, 30000).has_value());
    ASSERT_TRUE(after.WaitFor(kPrefix + "/attributes", 0).has_value());
    const auto state = after.WaitFor(kPrefix + "/state", 0);
    ASSERT_TRUE(state.has_value());
    const QDateTime read = QDateTime::fromString(Json(state->payload).value("time").toString(), Qt::ISODate);
    EXPECT_GE(read, restarted) << state->payload.toStdString();
    // And commands reach it again: the subscription was made anew.
    const std::size_t mark = after.Mark();
    after.Publish(kPrefix + "/set/water_at_0", "55");
    const auto result = after.WaitFor(kPrefix + "/result", mark);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(Json(result->payload).value("result").toString(), "writing not allowed");
    const QString log = StopBridge();
    EXPECT_TRUE(log.contains("connection lost")) << log.toStdString();
}

// Commands carried out while the broker is away keep their results, and the broker gets every
// one once it is back: each result the bridge logged arrives, those of the outage too.
TEST_F(MqttBridgeTest, theResultsOfCommandsCarriedOutWhileTheBrokerIsAwayArriveOnceItIsBack) {
    // Paced: the commands take long enough for many of them to fall into the outage.
    StartRegulator({}, {}, true);
    StartBridge({"--allow-write", "--interval", "1"});
    ASSERT_TRUE(WaitOnline());
    ASSERT_TRUE(observer.WaitFor(kPrefix + "/setting/shift_sun_4", 0).has_value());
    QString log;
    const auto awaitLog = [&](const QRegularExpression& pattern, int count, int timeoutMs) {
        const QDeadlineTimer deadline(timeoutMs);
        while (log.count(pattern) < count && !deadline.hasExpired()) {
            bridge->waitForReadyRead(100);
            log += QString::fromUtf8(bridge->readAllStandardError());
        }
        return log.count(pattern) >= count;
    };

    const std::size_t mark = observer.Mark();
    for (const char* day : {"mon", "tue", "wed", "thu", "fri", "sat", "sun"})
        for (int level = 1; level <= 4; ++level)
            observer.Publish(kPrefix + QStringLiteral("/set/shift_%1_%2").arg(QLatin1String(day)).arg(level),
                             "-3.5");
    ASSERT_TRUE(observer.WaitFor(kPrefix + "/result", mark).has_value());
    broker.Stop();
    // Back once the bridge's second try has failed and it waits 4 s for the next, so that the
    // observer subscribes before the bridge is there again.
    ASSERT_TRUE(awaitLog(QRegularExpression("next try in 4 s"), 1, 30000)) << log.toStdString();
    QString problem;
    ASSERT_TRUE(broker.Start(&problem)) << problem.toStdString();
    Observer after;
    ASSERT_TRUE(after.Connect(broker.Port(), kPrefix + "/result"));
    ASSERT_TRUE(awaitLog(QRegularExpression(": connected\n"), 2, 30000)) << log.toStdString();
    log += StopBridge();

    // The results as the bridge logged them ("command shift_mon_1: done (…)"), and how many of
    // them came while the broker was away.
    const QRegularExpression line("^command (\\w+): ([a-z ]+) \\(", QRegularExpression::MultilineOption);
    QStringList logged;
    for (auto it = line.globalMatch(log); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        logged << m.captured(1) + ' ' + m.captured(2);
    }
    const qsizetype lost = log.indexOf("connection lost");
    const qsizetype back = log.indexOf(": connected\n", lost);
    ASSERT_GT(lost, 0) << log.toStdString();
    const int duringOutage = static_cast<int>(log.mid(lost, back - lost).count(line));
    ASSERT_GT(duringOutage, 0) << "no command fell into the outage: " << log.toStdString();

    // At least once: a result whose acknowledgement went with the connection may come twice,
    // the same message sent again.
    std::map<QByteArray, QString> arrived;
    const auto note = [&](const QByteArray& payload) {
        const QJsonObject r = Json(payload);
        arrived[payload] = r.value("field").toString() + ' ' + r.value("result").toString();
        return arrived.size() >= static_cast<std::size_t>(logged.size());
    };
    for (std::size_t i = mark; i < observer.Messages().size(); ++i)
        if (observer.Messages()[i].topic == kPrefix + "/result") note(observer.Messages()[i].payload);
    const std::size_t before = arrived.size();
    after.WaitFor(kPrefix + "/result", 0, note, 30000);
    QStringList fields;
    for (const auto& [payload, field] : arrived) fields << field;
    logged.sort();
    fields.sort();
    EXPECT_GT(arrived.size(), before) << "nothing came after the outage";
    EXPECT_EQ(fields.join(", ").toStdString(), logged.join(", ").toStdString())
        << duringOutage << " carried out while the broker was away";
}

TEST_F(MqttBridgeTest, removeDiscoveryClearsEveryRetainedTopicOfTheBridge) {
    StartRegulator();
    StartBridge({"--allow-write"});
    ASSERT_TRUE(WaitOnline());
    ASSERT_TRUE(observer.WaitFor(kPrefix + "/setting/shift_sun_4", 0).has_value());
    StopBridge();
    // Another bridge's topics stay.
    observer.Publish("homeassistant/sensor/other/water/config", "{}");
    QProcess remove;
    remove.start(QStringLiteral(KALVETRA_CLI),
                 {"mqtt", "--broker", broker.Address(), "--prefix", kPrefix, "--remove-discovery"});
    ASSERT_TRUE(remove.waitForFinished(30000));
    EXPECT_EQ(remove.exitCode(), 0) << remove.readAllStandardError().toStdString();
    for (const Observer::Message& m : observer.Retained(broker.Port())) {
        EXPECT_FALSE(m.topic.startsWith(kPrefix + "/")) << m.topic.toStdString();
        EXPECT_FALSE(m.topic.contains("/" + kNode + "/")) << m.topic.toStdString();
    }
}

TEST_F(MqttBridgeTest, thePasswordIsUsedAndNeverShown) {
    const QString passwords = broker.Dir() + "/passwd";
    QProcess passwd;
    passwd.start("mosquitto_passwd", {"-b", "-c", passwords, "bridge", "Pw-7f3kQ9"});
    ASSERT_TRUE(passwd.waitForFinished(10000));
    ASSERT_EQ(passwd.exitCode(), 0) << passwd.readAllStandardError().toStdString();
    Broker secured;
    QFile::copy(passwords, secured.Dir() + "/passwd");
    secured.AddConfig(QStringLiteral("allow_anonymous false\npassword_file %1/passwd\n").arg(secured.Dir()));
    QString problem;
    ASSERT_TRUE(secured.Start(&problem)) << problem.toStdString();

    QTemporaryDir files;
    const auto passwordFile = [&](const char* name, const QByteArray& text) {
        QFile file(files.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return file.fileName();
    };
    StartRegulator();
    const auto run = [&](const QString& file, const char* awaited) {
        bridge = std::make_unique<QProcess>();
        EndWithTheTest(*bridge);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_CONFIG_HOME", config.path());
        bridge->setProcessEnvironment(env);
        bridge->setProcessChannelMode(QProcess::MergedChannels);
        bridge->start(
            QStringLiteral(KALVETRA_CLI),
            {"--port", QString::fromStdString(regulator->devicePath()), "--trace", "mqtt", "--broker",
             secured.Address(), "--username", "bridge", "--password-file", file, "--interval", "0.3"});
        QString output;
        const QDeadlineTimer deadline(20000);
        while (!output.contains(QLatin1String(awaited)) && !deadline.hasExpired() &&
               bridge->waitForReadyRead(1000))
            output += QString::fromUtf8(bridge->readAll());
        EXPECT_TRUE(output.contains(QLatin1String(awaited))) << output.toStdString();
        bridge->terminate();
        EXPECT_TRUE(bridge->waitForFinished(15000));
        return output + QString::fromUtf8(bridge->readAll());
    };
    const QString refused = run(passwordFile("wrong", "Wrong-Pw-1x\n"), "refused the connection");
    EXPECT_FALSE(refused.contains("Wrong-Pw")) << refused.toStdString();
    const QString accepted = run(passwordFile("right", "Pw-7f3kQ9\n"), "connected");
    EXPECT_FALSE(accepted.contains("Pw-7f3kQ9")) << accepted.toStdString();
}

// The broker hands a retained command over again at every connection; carried out, it would undo
// what was set since. Published while the bridge is connected, the broker passes it on as a
// message of now, which is carried out once.
TEST_F(MqttBridgeTest, aRetainedCommandIsNeverCarriedOut) {
    StartRegulator();
    // As the regulator leaves the factory, from one not started: this thread reads the running
    // one's only after the bridge has started. A thread sanitizer loses what orders an earlier
    // read when Qt starts a program (it clones the process with its memory shared).
    const std::vector<std::uint8_t> factory = sim::SimulatedBus(sim::Options{}).tableBytes(0, 0);
    observer.Publish(kPrefix + "/set/water_at_0", "44", true);
    ASSERT_TRUE(observer.WaitFor(kPrefix + "/set/water_at_0", 0, Is("44")).has_value());

    std::size_t mark = observer.Mark();
    StartBridge({"--allow-write"});
    auto result = observer.WaitFor(kPrefix + "/result", mark);
    ASSERT_TRUE(result.has_value());
    QJsonObject r = Json(result->payload);
    EXPECT_EQ(r.value("field").toString(), "water_at_0");
    EXPECT_EQ(r.value("payload").toString(), "44");
    EXPECT_EQ(r.value("result").toString(), "ignored");
    EXPECT_EQ(r.value("message").toString(), "retained message: a stale command is not executed");
    ASSERT_TRUE(WaitOnline(mark));
    EXPECT_EQ(regulator->tableBytes(0, 0), factory);

    mark = observer.Mark();
    observer.Publish(kPrefix + "/set/water_at_0", "45", true);
    result = observer.WaitFor(kPrefix + "/result", mark);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(Json(result->payload).value("result").toString(), "done");
    EXPECT_EQ(FloatAt(regulator->tableBytes(0, 0), 0), 45.0f);
    StopBridge();

    // Set at the panel since; the bridge's next start leaves it so.
    ASSERT_EQ(RunCli({"write", "0", "WaterAt0=52"}), 0);
    mark = observer.Mark();
    StartBridge({"--allow-write"});
    result = observer.WaitFor(kPrefix + "/result", mark);
    ASSERT_TRUE(result.has_value());
    r = Json(result->payload);
    EXPECT_EQ(r.value("payload").toString(), "45");
    EXPECT_EQ(r.value("result").toString(), "ignored");
    ASSERT_TRUE(observer.WaitFor(kPrefix + "/setting/water_at_0", mark, Is("52")).has_value());
    EXPECT_EQ(FloatAt(regulator->tableBytes(0, 0), 0), 52.0f);
    const QString log = StopBridge();
    EXPECT_TRUE(log.contains("command water_at_0: ignored")) << log.toStdString();
}

// Three prefixes that clean to the same text: three devices in Home Assistant, and three bridges
// that stay connected side by side with their default client ids.
TEST_F(MqttBridgeTest, prefixesThatCleanAlikeMakeThreeDevicesAndThreeClients) {
    const QStringList prefixes{"plant/b1", "plant_b1", "Plant/B1"};
    std::vector<std::unique_ptr<sim::SimulatedBus>> regulators;
    std::vector<std::unique_ptr<QProcess>> bridges;
    for (const QString& prefix : prefixes) {
        regulators.push_back(std::make_unique<sim::SimulatedBus>(sim::Options{}));
        std::string problem;
        ASSERT_TRUE(regulators.back()->start(&problem)) << problem;
        auto process = std::make_unique<QProcess>();
        EndWithTheTest(*process);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_CONFIG_HOME", config.path());
        process->setProcessEnvironment(env);
        process->start(QStringLiteral(KALVETRA_CLI),
                       {"--port", QString::fromStdString(regulators.back()->devicePath()), "mqtt", "--broker",
                        broker.Address(), "--prefix", prefix, "--interval", "0.3"});
        ASSERT_TRUE(process->waitForStarted(5000));
        bridges.push_back(std::move(process));
    }
    for (const QString& prefix : prefixes)
        ASSERT_TRUE(observer.WaitFor(prefix + "/attributes", 0).has_value()) << prefix.toStdString();
    // Long enough for a client that knocked another off to have done it at least once.
    const std::size_t mark = observer.Mark();
    for (const QString& prefix : prefixes)
        ASSERT_TRUE(observer.WaitFor(prefix + "/state", mark).has_value()) << prefix.toStdString();

    QStringList nodes;
    QStringList uniqueIds;
    for (const Observer::Message& m : observer.Retained(broker.Port())) {
        if (!m.topic.startsWith("homeassistant/sensor/") || !m.topic.endsWith("/water/config")) continue;
        nodes << m.topic.section('/', 2, 2);
        uniqueIds << Json(m.payload).value("unique_id").toString();
    }
    nodes.sort();
    EXPECT_EQ(nodes, QStringList({"plant_b1", "plant_b1_644ab5fa", "plant_b1_cb6a3f24"}));
    uniqueIds.removeDuplicates();
    EXPECT_EQ(uniqueIds.size(), 3);

    for (auto& process : bridges) {
        process->terminate();
        EXPECT_TRUE(process->waitForFinished(15000));
        EXPECT_EQ(process->exitCode(), 0);
        const QString log = QString::fromUtf8(process->readAllStandardError());
        EXPECT_EQ(log.count(": connected"), 1) << log.toStdString();
        EXPECT_FALSE(log.contains("connection lost")) << log.toStdString();
    }
}

// kalvetra-cli write 0 WaterAt0=500 --force is taken by the regulator, which names no range for
// the curve.
TEST_F(MqttBridgeTest, aValueHeldOutsideTheNumbersRangeReachesHomeAssistantAsUnknownWithItsValue) {
    StartRegulator();
    ASSERT_EQ(RunCli({"write", "0", "WaterAt0=500", "--force"}), 0);
    StartBridge({"--allow-write"});
    ASSERT_TRUE(WaitOnline());
    ASSERT_TRUE(observer.WaitFor(kPrefix + "/setting/shift_sun_4/attributes", 0).has_value());

    std::map<QString, QByteArray> retained;
    for (const Observer::Message& m : observer.Retained(broker.Port())) retained[m.topic] = m.payload;
    const QJsonObject number = Json(retained["homeassistant/number/" + kNode + "/water_at_0/config"]);
    EXPECT_EQ(number.value("max").toDouble(), 100);
    EXPECT_EQ(number.value("payload_reset").toString(), "None");
    EXPECT_EQ(number.value("json_attributes_topic").toString(), kPrefix + "/setting/water_at_0/attributes");
    EXPECT_EQ(retained[kPrefix + "/setting/water_at_0"], "None");
    EXPECT_EQ(Json(retained[kPrefix + "/setting/water_at_0/attributes"]),
              QJsonObject({{"held", 500}, {"in_range", false}}));
    // The other point of the curve lies in the range, and says so.
    const QByteArray waterAt20 = retained[kPrefix + "/setting/water_at_20"];
    EXPECT_EQ(waterAt20.toFloat(), FloatAt(regulator->tableBytes(0, 0), 4));
    EXPECT_EQ(Json(retained[kPrefix + "/setting/water_at_20/attributes"]).value("in_range").toBool(false),
              true);

    // Put back in range from Home Assistant, the number shows it again.
    const std::size_t mark = observer.Mark();
    observer.Publish(kPrefix + "/set/water_at_0", "60");
    ASSERT_TRUE(observer.WaitFor(kPrefix + "/setting/water_at_0", mark, Is("60")).has_value());
    ASSERT_TRUE(
        observer
            .WaitFor(kPrefix + "/setting/water_at_0/attributes", mark, Is(R"({"held":60,"in_range":true})"))
            .has_value());
    StopBridge();
}

// An acknowledgement one byte short: the read-back shows the value held, and the result says both.
TEST_F(MqttBridgeTest, aWriteHeldWithoutAValidAcknowledgementSaysSo) {
    sim::Faults faults;
    faults.shortAcknowledgements = true;
    StartRegulator(faults);
    StartBridge({"--allow-write"});
    ASSERT_TRUE(WaitOnline());
    const std::size_t mark = observer.Mark();
    observer.Publish(kPrefix + "/set/water_at_0", "61.5");
    const auto result = observer.WaitFor(kPrefix + "/result", mark);
    ASSERT_TRUE(result.has_value());
    const QJsonObject r = Json(result->payload);
    EXPECT_EQ(r.value("result").toString(), "not acknowledged");
    EXPECT_EQ(r.value("message").toString(),
              "WaterAt0 (table 0) set to 61.5: not acknowledged, but the regulator holds it");
    EXPECT_TRUE(observer.WaitFor(kPrefix + "/setting/water_at_0", mark, Is("61.5")).has_value());
    StopBridge();
}

// The regulator acknowledges the write of table 0 and keeps its old values; the week's tables it
// keeps as written. Each change is recorded with the bridge's client id.
TEST_F(MqttBridgeTest, aWriteTheRegulatorDoesNotKeepIsNotKeptAndEveryChangeIsJournalled) {
    sim::Faults faults;
    faults.ignoreTable = 0;
    StartRegulator(faults);
    const QString journal = config.filePath("own/journal.jsonl");
    StartBridge({"--allow-write", "--client-id", "bridge-b1", "--journal", journal});
    ASSERT_TRUE(WaitOnline());

    std::size_t mark = observer.Mark();
    observer.Publish(kPrefix + "/set/shift_tue_2", "-7.5");
    auto result = observer.WaitFor(kPrefix + "/result", mark);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(Json(result->payload).value("result").toString(), "done");

    mark = observer.Mark();
    observer.Publish(kPrefix + "/set/water_at_0", "61.5");
    result = observer.WaitFor(kPrefix + "/result", mark);
    ASSERT_TRUE(result.has_value());
    const QJsonObject r = Json(result->payload);
    EXPECT_EQ(r.value("result").toString(), "not kept");
    EXPECT_EQ(r.value("message").toString(), "table 0 WaterAt0: sent 61.5, the regulator holds 60");
    // The number shows what the regulator holds.
    EXPECT_TRUE(observer.WaitFor(kPrefix + "/setting/water_at_0", mark, Is("60")).has_value());
    StopBridge();

    QFile file(journal);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << journal.toStdString();
    const QList<QByteArray> lines = file.readAll().split('\n');
    ASSERT_EQ(lines.size(), 3) << "two records and the last line's end";
    const QJsonObject shift = Json(lines[0]);
    const QJsonObject curve = Json(lines[1]);
    const QString type =
        QString::fromUtf8(sim::kTypeText.data(), static_cast<qsizetype>(sim::kTypeText.size()));
    for (const QJsonObject& record : {shift, curve}) {
        EXPECT_EQ(record.value("source").toString(), "mqtt:bridge-b1");
        EXPECT_EQ(record.value("port").toString(), QString::fromStdString(regulator->devicePath()));
        EXPECT_EQ(record.value("address").toInt(-1), 0);
        EXPECT_EQ(record.value("type").toString(), type);
    }
    EXPECT_EQ(shift.value("table").toInt(), 9);
    EXPECT_EQ(shift.value("field").toString(), "Shift[1]");
    EXPECT_EQ(shift.value("new").toDouble(), -7.5);
    EXPECT_EQ(shift.value("verified").toBool(false), true);
    EXPECT_EQ(curve.value("field").toString(), "WaterAt0");
    EXPECT_EQ(curve.value("old").toDouble(), 60.0);
    EXPECT_EQ(curve.value("new").toDouble(), 61.5);
    EXPECT_EQ(curve.value("verified").toBool(true), false);
    EXPECT_FALSE(QFileInfo::exists(config.filePath("kalvetra/journal.jsonl")))
        << "--journal names the only journal";
}

// The write stands and is answered as it went; the journal's failure is in the log.
TEST_F(MqttBridgeTest, aJournalThatCannotBeWrittenIsLoggedAndTheCommandStillDone) {
    StartRegulator();
    // A journal under a plain file: no folder can be made for it. (A folder itself as the journal
    // is a usage error at start.)
    QFile plain(config.filePath("plain"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    StartBridge({"--allow-write", "--journal", config.filePath("plain/journal.jsonl")});
    ASSERT_TRUE(WaitOnline());
    const std::size_t mark = observer.Mark();
    observer.Publish(kPrefix + "/set/water_at_0", "58");
    const auto result = observer.WaitFor(kPrefix + "/result", mark);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(Json(result->payload).value("result").toString(), "done");
    EXPECT_EQ(FloatAt(regulator->tableBytes(0, 0), 0), 58.0f);
    const QString log = StopBridge();
    EXPECT_TRUE(log.contains("the change journal cannot be written: ")) << log.toStdString();
}

// Three regulators on one line through one bridge: three devices, each with its topics, ids,
// availability and commands; the bridge's own availability beside them.
TEST_F(MqttBridgeTest, severalStationsAreDevicesOfTheirOwn) {
    StartRegulator({}, {}, false, {1, 5, 17});
    // The broker given as a URL.
    StartBridge({"--da", "1,5,17", "--allow-write", "--broker", "mqtt://" + broker.Address()});
    for (const char* address : {"1", "5", "17"}) {
        ASSERT_TRUE(observer.WaitFor(kPrefix + "/" + address + "/availability", 0, Is("online")).has_value())
            << address;
        ASSERT_TRUE(observer.WaitFor(kPrefix + "/" + address + "/setting/shift_sun_4", 0).has_value())
            << address;
    }
    std::map<QString, QByteArray> retained;
    for (const Observer::Message& m : observer.Retained(broker.Port())) retained[m.topic] = m.payload;
    EXPECT_EQ(retained[kPrefix + "/availability"], "online");
    EXPECT_FALSE(retained.count(kPrefix + "/state")) << "no station stands at the prefix itself";
    const QString type =
        QString::fromUtf8(sim::kTypeText.data(), static_cast<qsizetype>(sim::kTypeText.size()));
    QStringList devices;
    for (const char* address : {"1", "5", "17"}) {
        SCOPED_TRACE(address);
        const QString node = kNode + "_" + address;
        const QString base = kPrefix + "/" + address;
        const QJsonObject water = Json(retained["homeassistant/sensor/" + node + "/water/config"]);
        EXPECT_EQ(water.value("unique_id").toString(), node + "_water");
        EXPECT_EQ(water.value("default_entity_id").toString(), "sensor." + node + "_water");
        EXPECT_EQ(water.value("object_id").toString(), node + "_water");
        EXPECT_EQ(water.value("state_topic").toString(), base + "/water");
        EXPECT_EQ(water.value("json_attributes_topic").toString(), base + "/attributes");
        EXPECT_FALSE(water.contains("availability_topic"));
        EXPECT_EQ(water.value("availability_mode").toString(), "all");
        const QJsonArray availability = water.value("availability").toArray();
        ASSERT_EQ(availability.size(), 2);
        EXPECT_EQ(availability[0].toObject().value("topic").toString(), kPrefix + "/availability");
        EXPECT_EQ(availability[1].toObject().value("topic").toString(), base + "/availability");
        for (const QJsonValue& a : availability) {
            EXPECT_EQ(a.toObject().value("payload_available").toString(), "online");
            EXPECT_EQ(a.toObject().value("payload_not_available").toString(), "offline");
        }
        const QJsonObject device = water.value("device").toObject();
        EXPECT_EQ(device.value("identifiers").toArray(), QJsonArray{node});
        EXPECT_EQ(device.value("name").toString(), type + " (" + address + ")");
        devices << device.value("name").toString();
        const QJsonObject link = Json(retained["homeassistant/binary_sensor/" + node + "/link/config"]);
        EXPECT_EQ(link.value("state_topic").toString(), base + "/availability");
        EXPECT_EQ(link.value("availability_topic").toString(), kPrefix + "/availability");
        EXPECT_EQ(link.value("device_class").toString(), "connectivity");
        EXPECT_EQ(link.value("entity_category").toString(), "diagnostic");
        const QJsonObject curve = Json(retained["homeassistant/number/" + node + "/water_at_0/config"]);
        EXPECT_EQ(curve.value("command_topic").toString(), base + "/set/water_at_0");
        EXPECT_EQ(curve.value("unique_id").toString(), node + "_water_at_0");
        EXPECT_EQ(Json(retained[base + "/attributes"]).value("address").toInt(-1), QString(address).toInt());
        EXPECT_TRUE(Json(retained[base + "/state"]).value("water").isDouble());
    }
    devices.removeDuplicates();
    EXPECT_EQ(devices.size(), 3);

    // A command reaches its station and no other.
    const std::vector<std::uint8_t> at1 = regulator->tableBytes(1, 0);
    const std::vector<std::uint8_t> at17 = regulator->tableBytes(17, 0);
    const std::size_t mark = observer.Mark();
    observer.Publish(kPrefix + "/5/set/water_at_0", "57.5");
    const auto result = observer.WaitFor(kPrefix + "/5/result", mark);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(Json(result->payload).value("result").toString(), "done");
    EXPECT_EQ(FloatAt(regulator->tableBytes(5, 0), 0), 57.5f);
    EXPECT_EQ(regulator->tableBytes(1, 0), at1);
    EXPECT_EQ(regulator->tableBytes(17, 0), at17);
    EXPECT_TRUE(observer.WaitFor(kPrefix + "/5/setting/water_at_0", mark, Is("57.5")).has_value());

    const std::size_t stop = observer.Mark();
    StopBridge();
    for (const char* topic : {"/availability", "/1/availability", "/5/availability", "/17/availability"})
        EXPECT_TRUE(observer.WaitFor(kPrefix + topic, stop, Is("offline")).has_value()) << topic;
}

// A station that stops answering goes offline alone, the others keep coming; one that never
// answered is announced by the bridge's names, unavailable; a refresh asks a station at once.
TEST_F(MqttBridgeTest, aSilentStationGoesOfflineAloneAndARefreshAsksItAgain) {
    StartRegulator({}, {}, false, {1, 5});
    StartBridge({"--da", "1,5,9"});
    ASSERT_TRUE(observer.WaitFor(kPrefix + "/5/availability", 0, Is("online")).has_value());
    ASSERT_TRUE(observer.WaitFor(kPrefix + "/9/availability", 0, Is("offline")).has_value());
    const QJsonObject never =
        Json(observer.WaitFor("homeassistant/sensor/" + kNode + "_9/water/config", 0)->payload);
    EXPECT_EQ(never.value("device").toObject().value("name").toString(), "ZORVAN VEDU (" + kPrefix + ", 9)");
    EXPECT_EQ(RetainedPayload(kPrefix + "/9/attributes"), "");

    std::size_t mark = observer.Mark();
    sim::Faults five;
    five.silentStations = {5};
    regulator->setFaults(five);
    ASSERT_TRUE(observer.WaitFor(kPrefix + "/5/availability", mark, Is("offline")).has_value());
    // Station 1 goes on.
    mark = observer.Mark();
    ASSERT_TRUE(observer.WaitFor(kPrefix + "/1/state", mark).has_value());
    ASSERT_TRUE(observer.WaitFor(kPrefix + "/1/state", observer.Mark()).has_value());
    EXPECT_EQ(RetainedPayload(kPrefix + "/1/availability"), "online");

    regulator->setFaults({});
    mark = observer.Mark();
    observer.Publish(kPrefix + "/5/refresh", "refresh");
    ASSERT_TRUE(observer.WaitFor(kPrefix + "/5/availability", mark, Is("online"), 5000).has_value());
    ASSERT_TRUE(observer.WaitFor(kPrefix + "/5/state", mark).has_value());
    const QString log = StopBridge();
    EXPECT_TRUE(log.contains("station 5: no valid answer; offline")) << log.toStdString();
    EXPECT_TRUE(log.contains("station 5: answering; online")) << log.toStdString();
}

// --da all: the stations a quick search finds, each a device.
TEST_F(MqttBridgeTest, allIsTheStationsASearchFinds) {
    StartRegulator({}, {}, false, {3, 40});
    StartBridge({"--da", "all"});
    ASSERT_TRUE(observer.WaitFor(kPrefix + "/3/availability", 0, Is("online"), 30000).has_value());
    ASSERT_TRUE(observer.WaitFor(kPrefix + "/40/availability", 0, Is("online")).has_value());
    ASSERT_TRUE(observer.WaitFor(kPrefix + "/40/state", 0).has_value());
    for (const Observer::Message& m : observer.Retained(broker.Port())) {
        if (m.topic.startsWith("homeassistant/sensor/") && m.topic.endsWith("/water/config")) {
            EXPECT_TRUE(m.topic.contains(kNode + "_3/") || m.topic.contains(kNode + "_40/"))
                << m.topic.toStdString();
        }
    }
    const QString log = StopBridge();
    EXPECT_TRUE(log.contains("search: stations at 3, 40")) << log.toStdString();

    // Taken away again, all of it.
    QProcess remove;
    remove.start(QStringLiteral(KALVETRA_CLI), {"--da", "all", "mqtt", "--broker", broker.Address(),
                                                "--prefix", kPrefix, "--remove-discovery"});
    ASSERT_TRUE(remove.waitForFinished(60000));
    EXPECT_EQ(remove.exitCode(), 0) << remove.readAllStandardError().toStdString();
    for (const Observer::Message& m : observer.Retained(broker.Port())) {
        EXPECT_FALSE(m.topic.startsWith(kPrefix + "/")) << m.topic.toStdString();
        EXPECT_FALSE(m.topic.contains(kNode)) << m.topic.toStdString();
    }
}

// A regulator that has not answered yet is announced, unavailable, under the bridge's name; its
// type and attributes follow once it answers.
TEST_F(MqttBridgeTest, aRegulatorNotAnsweringYetIsAnnouncedByItsFallbackName) {
    sim::Faults silent;
    silent.silent = true;
    StartRegulator(silent);
    StartBridge();
    const auto first = observer.WaitFor("homeassistant/sensor/" + kNode + "/water/config", 0);
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(Json(first->payload).value("device").toObject().value("name").toString(),
              "ZORVAN VEDU (" + kPrefix + ")");
    ASSERT_TRUE(observer.WaitFor(kPrefix + "/availability", 0, Is("offline")).has_value());
    EXPECT_EQ(RetainedPayload(kPrefix + "/attributes"), "");

    const std::size_t mark = observer.Mark();
    regulator->setFaults({});
    ASSERT_TRUE(WaitOnline(mark));
    const QString type =
        QString::fromUtf8(sim::kTypeText.data(), static_cast<qsizetype>(sim::kTypeText.size()));
    EXPECT_TRUE(observer
                    .WaitFor("homeassistant/sensor/" + kNode + "/water/config", mark,
                             [&](const QByteArray& p) {
                                 return Json(p).value("device").toObject().value("name").toString() == type;
                             })
                    .has_value());
    EXPECT_TRUE(observer.WaitFor(kPrefix + "/attributes", mark).has_value());
    StopBridge();
}

// Home Assistant's birth message has everything announced again; one the broker kept does not.
// A refresh has the values read at once, long before the interval.
TEST_F(MqttBridgeTest, homeAssistantsStartGetsTheDiscoveryAgainAndARefreshReadsNow) {
    observer.Publish("homeassistant/status", "online", true);
    StartRegulator();
    StartBridge({"--interval", "600"});
    ASSERT_TRUE(WaitOnline());
    ASSERT_TRUE(observer.WaitFor(kPrefix + "/state", 0).has_value());
    std::size_t mark = observer.Mark();
    EXPECT_FALSE(
        observer.WaitFor("homeassistant/sensor/" + kNode + "/water/config", mark, {}, 1000).has_value())
        << "the kept birth message is no new start";
    observer.Publish("homeassistant/status", "offline");
    observer.Publish("homeassistant/status", "online");
    const auto again = observer.WaitFor("homeassistant/sensor/" + kNode + "/deviation/config", mark);
    ASSERT_TRUE(again.has_value());
    EXPECT_FALSE(again->retained);
    ASSERT_TRUE(observer.WaitFor("homeassistant/binary_sensor/" + kNode + "/link/config", mark).has_value());

    mark = observer.Mark();
    observer.Publish(kPrefix + "/refresh", "refresh");
    ASSERT_TRUE(observer.WaitFor(kPrefix + "/state", mark, {}, 5000).has_value());
    const QString log = StopBridge();
    EXPECT_EQ(log.count("Home Assistant started: discovery sent again"), 1) << log.toStdString();
    observer.Publish("homeassistant/status", "", true);
}
