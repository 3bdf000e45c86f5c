// The broker client against a real mosquitto broker: what a flood in either direction costs it.
#include <gtest/gtest.h>

#include <QDeadlineTimer>

#include "Broker.h"
#include "MqttClient.h"
#include "Observer.h"

namespace {
// Steps the client until done holds, at most ms; true when it did.
template <typename Done>
bool StepUntil(MqttClient& client, int ms, Done done) {
    const QDeadlineTimer deadline(ms);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        client.Step(50);
    }
    return true;
}
}  // namespace

class MqttClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        QString problem;
        ASSERT_TRUE(broker.Start(&problem)) << problem.toStdString();
        ASSERT_TRUE(observer.Connect(broker.Port()));
        MqttClient::Settings settings;
        settings.host = QStringLiteral("127.0.0.1");
        settings.port = broker.Port();
        settings.clientId = QStringLiteral("client-test");
        client = std::make_unique<MqttClient>(settings, [](const QString&) {});
        ASSERT_TRUE(client->Start());
        ASSERT_TRUE(StepUntil(*client, 10000, [&] { return client->Connected(); }));
    }

    Broker broker;
    Observer observer;
    std::unique_ptr<MqttClient> client;
};

// The library reads one packet a call when it awaits no acknowledgement: a flood of commands
// would come in one message a step, a step being what the bridge takes between two transactions.
TEST_F(MqttClientTest, aFloodOfMessagesComesInWithinAFewSteps) {
    ASSERT_TRUE(client->Subscribe(QStringLiteral("flood/#")));
    // Subscribed once a message published after it comes in.
    std::size_t taken = 0;
    ASSERT_TRUE(StepUntil(*client, 10000, [&] {
        observer.Publish(QStringLiteral("flood/probe"), "probe");
        observer.Mark();
        taken += client->TakeMessages().size();
        return taken > 0;
    }));
    // Until the broker has the flood, which it hands the client 20 at a time, acknowledged.
    constexpr int kFlood = 300;
    for (int i = 0; i < kFlood; ++i)
        observer.Publish(QStringLiteral("flood/%1").arg(i), QByteArray::number(i));
    ASSERT_TRUE(observer.WaitFor(QStringLiteral("flood/%1").arg(kFlood - 1), 0).has_value());
    // Probes still on their way are no part of it.
    std::vector<MqttClient::Message> flood;
    for (int step = 0; step < 10 && static_cast<int>(flood.size()) < kFlood; ++step) {
        client->Step(50);
        for (MqttClient::Message& m : client->TakeMessages())
            if (m.topic != QStringLiteral("flood/probe")) flood.push_back(std::move(m));
    }
    ASSERT_EQ(flood.size(), static_cast<std::size_t>(kFlood)) << "in ten steps";
    for (int i = 0; i < kFlood; ++i)
        EXPECT_EQ(flood[static_cast<std::size_t>(i)].payload, QByteArray::number(i));
}

// Beyond the in-flight window, QoS 1 messages wait for the acknowledgements and are all delivered,
// in order.
TEST_F(MqttClientTest, messagesBeyondTheInFlightWindowAreAllDeliveredInOrder) {
    const std::size_t mark = observer.Mark();
    const int count = 3 * MqttClient::kInFlight + 7;
    for (int i = 0; i < count; ++i)
        ASSERT_TRUE(client->Publish(QStringLiteral("burst/n"), QByteArray::number(i), false));
    EXPECT_TRUE(client->Flush(10000));
    ASSERT_TRUE(observer
                    .WaitFor(QStringLiteral("burst/n"), mark,
                             [&](const QByteArray& p) { return p == QByteArray::number(count - 1); })
                    .has_value());
    std::vector<QByteArray> seen;
    for (std::size_t i = mark; i < observer.Messages().size(); ++i)
        if (observer.Messages()[i].topic == QStringLiteral("burst/n"))
            seen.push_back(observer.Messages()[i].payload);
    ASSERT_EQ(seen.size(), static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) EXPECT_EQ(seen[static_cast<std::size_t>(i)], QByteArray::number(i));
}
