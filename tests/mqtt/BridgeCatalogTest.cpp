// The bridge in the process, given a catalogue with settings the built-in one does not offer, on
// the simulated regulator (in the process too) and a real mosquitto broker on a loopback port.
#include <gtest/gtest.h>
#include <pthread.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTextStream>
#include <csignal>
#include <cstring>
#include <thread>

#include "Broker.h"
#include "ExtendedCatalog.h"
#include "Link.h"
#include "LoopbackLine.h"
#include "MqttBridge.h"
#include "Observer.h"

namespace {
const QString kPrefix = QStringLiteral("plant/b1");
const QString kNode = QStringLiteral("plant_b1_cb6a3f24");

float FloatAt(const std::vector<std::uint8_t>& table, std::size_t at) {
    // Most significant byte first on the wire.
    std::uint8_t host[4] = {table[at + 3], table[at + 2], table[at + 1], table[at]};
    float value = 0;
    std::memcpy(&value, host, 4);
    return value;
}

int Int16At(const std::vector<std::uint8_t>& table, std::size_t at) {
    return static_cast<std::int16_t>(table[at] << 8 | table[at + 1]);
}

std::function<bool(const QByteArray&)> Is(const QByteArray& text) {
    return [text](const QByteArray& payload) { return payload == text; };
}

// A setting of each type, each in a table the built-in bridge never reads: published as the
// regulator holds it, announced with the step its field takes, and written on command.
TEST(BridgeCatalogTest, aSettingInAnyTableIsPublishedAndWrittenByItsFieldsType) {
    Broker broker;
    QString problem;
    ASSERT_TRUE(broker.Start(&problem)) << problem.toStdString();
    Observer observer;
    ASSERT_TRUE(observer.Connect(broker.Port()));

    sim::LoopbackLine line({0}, {});
    const int runTime = Int16At(line.bus().tableBytes(0, 4), 17);
    RegulatorImage image;
    Link link(line, image);
    QTemporaryDir dir;
    MqttOptions options;
    options.host = QStringLiteral("127.0.0.1");
    options.port = broker.Port();
    options.prefix = kPrefix;
    options.clientId = QStringLiteral("kalvetra-catalog-test");
    options.intervalS = 0.3;
    options.allowWrite = true;
    options.journalPath = dir.filePath(QStringLiteral("journal.jsonl"));
    const ExtendedCatalog extended;
    QString said;
    QTextStream err(&said);
    MqttBridge bridge(link, nullptr, options, err, extended.catalog());
    int status = -1;
    std::thread running([&] { status = bridge.Run(); });

    ASSERT_TRUE(observer.WaitFor(kPrefix + "/availability", 0, Is("online")).has_value());
    // The simulated regulator's table 19 holds the byte 1 and the floats 0 and 1.
    EXPECT_TRUE(observer.WaitFor(kPrefix + "/setting/aux_byte", 0, Is("1")).has_value());
    EXPECT_TRUE(observer.WaitFor(kPrefix + "/setting/aux_value", 0, Is("1")).has_value());
    EXPECT_TRUE(observer.WaitFor(kPrefix + "/setting/servo_run_time", 0, Is(QByteArray::number(runTime)))
                    .has_value());
    const struct {
        const char* key;
        double step, min, max;
    } numbers[] = {{"aux_byte", 1, 0, 10}, {"aux_value", 0.1, -100, 100}, {"servo_run_time", 1, 5, 1000}};
    for (const auto& n : numbers) {
        const auto config =
            observer.WaitFor(QStringLiteral("homeassistant/number/%1/%2/config").arg(kNode, n.key), 0);
        ASSERT_TRUE(config.has_value()) << n.key;
        const QJsonObject c = QJsonDocument::fromJson(config->payload).object();
        EXPECT_EQ(c.value("step").toDouble(), n.step) << n.key;
        EXPECT_EQ(c.value("min").toDouble(), n.min) << n.key;
        EXPECT_EQ(c.value("max").toDouble(), n.max) << n.key;
    }

    const struct {
        const char* key;
        QByteArray payload;
        const char* result;
    } commands[] = {
        {"aux_byte", "4", "done"},
        {"aux_byte", "4.5", "invalid"},  // a byte takes whole numbers
        {"aux_value", "-12.5", "done"},
        {"servo_run_time", "300", "done"},
    };
    for (const auto& c : commands) {
        const std::size_t mark = observer.Mark();
        observer.Publish(kPrefix + "/set/" + c.key, c.payload);
        const auto result = observer.WaitFor(kPrefix + "/result", mark);
        ASSERT_TRUE(result.has_value()) << c.key;
        const QJsonObject r = QJsonDocument::fromJson(result->payload).object();
        EXPECT_EQ(r.value("result").toString(), c.result)
            << c.key << " " << c.payload.toStdString() << ": " << r.value("message").toString().toStdString();
    }
    EXPECT_TRUE(observer.WaitFor(kPrefix + "/setting/aux_byte", 0, Is("4")).has_value());
    EXPECT_TRUE(observer.WaitFor(kPrefix + "/setting/aux_value", 0, Is("-12.5")).has_value());
    EXPECT_TRUE(observer.WaitFor(kPrefix + "/setting/servo_run_time", 0, Is("300")).has_value());

    // SIGTERM, on the bridge's own thread, whose handler stands for it while it runs.
    pthread_kill(running.native_handle(), SIGTERM);
    running.join();
    EXPECT_EQ(status, 0) << said.toStdString();
    const std::vector<std::uint8_t> table19 = line.bus().tableBytes(0, ExtendedCatalog::kTable);
    EXPECT_EQ(table19.at(1), 4);
    EXPECT_EQ(FloatAt(table19, 6), -12.5f);
    EXPECT_EQ(Int16At(line.bus().tableBytes(0, 4), 17), 300);
}

}  // namespace
