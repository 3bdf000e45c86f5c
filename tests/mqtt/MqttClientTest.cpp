// The broker client on its own against a real mosquitto broker on a loopback port.
#include <gtest/gtest.h>

#include <QDeadlineTimer>

#include "Broker.h"
#include "MqttClient.h"

namespace {
MqttClient::Settings PlainBroker(int port) {
    MqttClient::Settings settings;
    settings.host = QStringLiteral("127.0.0.1");
    settings.port = port;
    settings.clientId = QStringLiteral("kalvetra-client-test");
    settings.username = QStringLiteral("technik");
    settings.password = QStringLiteral("tajne-heslo");
    return settings;
}

// Steps the client for up to ms; true as soon as the broker accepted it.
bool ConnectsWithin(MqttClient& client, int ms) {
    const QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired()) {
        client.Step(50);
        if (client.Connected()) return true;
    }
    return false;
}
}  // namespace

TEST(MqttClientTest, connectsToAPlainBroker) {
    Broker broker;
    QString problem;
    ASSERT_TRUE(broker.Start(&problem)) << problem.toStdString();
    QStringList log;
    MqttClient client(PlainBroker(broker.Port()), [&](const QString& line) { log << line; });
    ASSERT_TRUE(client.Start());
    EXPECT_TRUE(ConnectsWithin(client, 5000)) << log.join('\n').toStdString();
}

// A CA file that cannot be used must not leave a plain connection carrying the password.
TEST(MqttClientTest, aTlsSetUpThatFailsNeverConnects) {
    Broker broker;
    QString problem;
    ASSERT_TRUE(broker.Start(&problem)) << problem.toStdString();
    MqttClient::Settings settings = PlainBroker(broker.Port());
    settings.caFile = broker.Dir() + QStringLiteral("/no-such-ca.pem");
    QStringList log;
    MqttClient client(settings, [&](const QString& line) { log << line; });
    EXPECT_FALSE(client.Start());
    EXPECT_FALSE(ConnectsWithin(client, 1500));
    EXPECT_TRUE(log.join('\n').contains(QStringLiteral("TLS set-up failed"))) << log.join('\n').toStdString();
}
