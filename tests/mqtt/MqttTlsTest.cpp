// TLS to a real mosquitto broker with certificates made for the test: the right CA connects, an
// unrelated CA or a certificate for another name never does. The broker keeps a plain listener
// for the observer.
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <memory>

#include "Broker.h"
#include "Certificates.h"
#include "MqttClient.h"
#include "Observer.h"
#include "SimulatedBus.h"

namespace {
const QString kPrefix = QStringLiteral("plant/tls");
const char* const kPassword = "Tls-Pw-4r8Zq";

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

class MqttTlsTest : public ::testing::Test {
protected:
    // The broker's own CA, an unrelated one, and a broker certificate for each way of naming it.
    void SetUp() override {
        dir = broker.Dir();
        QString problem;
        ASSERT_TRUE(certificates::MakeCa(dir, "ca", &problem)) << problem.toStdString();
        ASSERT_TRUE(certificates::MakeCa(dir, "other-ca", &problem)) << problem.toStdString();
        ASSERT_TRUE(certificates::MakeServer(dir, "ca", "for-ip", "IP:127.0.0.1", &problem))
            << problem.toStdString();
        ASSERT_TRUE(certificates::MakeServer(dir, "ca", "for-localhost", "DNS:localhost", &problem))
            << problem.toStdString();
    }

    void StartBroker(const QString& certificate) {
        broker.AddTlsListener(File(certificate + ".pem"), File(certificate + ".key"));
        QString problem;
        ASSERT_TRUE(broker.Start(&problem)) << problem.toStdString();
        ASSERT_TRUE(observer.Connect(broker.Port()));
    }

    QString File(const QString& name) const { return dir + "/" + name; }

    QString dir;
    Broker broker;
    Observer observer;
};

// The client on its own: which CA and which dialled name the broker's certificate passes with.
TEST_F(MqttTlsTest, theBrokersCertificateIsCheckedAgainstTheCaAndTheDialledName) {
    const struct {
        const char* certificate;
        const char* host;
        const char* ca;
        const char* why;  // in the log when it is refused
    } cases[] = {
        {"for-ip", "127.0.0.1", "ca.pem", nullptr},
        {"for-localhost", "localhost", "ca.pem", nullptr},
        {"for-ip", "127.0.0.1", "other-ca.pem", "certificate verify failed"},
        {"for-localhost", "localhost", "other-ca.pem", "certificate verify failed"},
        // The certificate is good, but for another name than the one dialled.
        {"for-ip", "localhost", "ca.pem", "host name verification failed"},
        {"for-localhost", "127.0.0.1", "ca.pem", "host name verification failed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.certificate) + " dialled as " + c.host + " with " + c.ca);
        Broker tls;
        QString problem;
        tls.AddTlsListener(File(QString(c.certificate) + ".pem"), File(QString(c.certificate) + ".key"));
        ASSERT_TRUE(tls.Start(&problem)) << problem.toStdString();
        MqttClient::Settings settings;
        settings.host = c.host;
        settings.port = tls.TlsPort();
        settings.clientId = QStringLiteral("kalvetra-tls-test");
        settings.tls = true;
        settings.caFile = File(c.ca);
        QStringList log;
        MqttClient client(settings, [&](const QString& line) { log << line; });
        ASSERT_TRUE(client.Start()) << log.join('\n').toStdString();
        // A refused one is tried again after its back-off: the wait covers a second try.
        const bool connects = c.why == nullptr;
        EXPECT_EQ(ConnectsWithin(client, connects ? 5000 : 2500), connects) << log.join('\n').toStdString();
        if (!connects) {
            EXPECT_TRUE(log.join('\n').contains(c.why)) << log.join('\n').toStdString();
        }
    }
}

// A broker that asks for a client certificate takes the one its CA signed and no other, and none.
TEST_F(MqttTlsTest, aClientCertificateIsShownWhenGiven) {
    QString problem;
    ASSERT_TRUE(certificates::MakeClient(dir, "ca", "client", &problem)) << problem.toStdString();
    ASSERT_TRUE(certificates::MakeClient(dir, "other-ca", "stranger", &problem)) << problem.toStdString();
    broker.AddTlsListener(File("for-ip.pem"), File("for-ip.key"), File("ca.pem"));
    ASSERT_TRUE(broker.Start(&problem)) << problem.toStdString();
    const struct {
        const char* certificate;  // nullptr: none shown
        bool connects;
    } cases[] = {{"client", true}, {"stranger", false}, {nullptr, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.certificate ? c.certificate : "no certificate");
        MqttClient::Settings settings;
        settings.host = QStringLiteral("127.0.0.1");
        settings.port = broker.TlsPort();
        settings.clientId = QStringLiteral("kalvetra-client-certificate-test");
        settings.tls = true;
        settings.caFile = File("ca.pem");
        if (c.certificate) {
            settings.certFile = File(QString(c.certificate) + ".pem");
            settings.keyFile = File(QString(c.certificate) + ".key");
        }
        QStringList log;
        MqttClient client(settings, [&](const QString& line) { log << line; });
        ASSERT_TRUE(client.Start()) << log.join('\n').toStdString();
        EXPECT_EQ(ConnectsWithin(client, c.connects ? 5000 : 2500), c.connects)
            << log.join('\n').toStdString();
    }
}

// mqtts:// without --tls-ca trusts the system's CA store: OpenSSL's SSL_CERT_FILE stands for it here,
// holding the broker's CA; without it the store does not know that CA.
TEST_F(MqttTlsTest, mqttsTrustsTheSystemsCaStore) {
    StartBroker("for-localhost");
    QTemporaryDir config;
    sim::SimulatedBus regulator{sim::Options{}};
    std::string simProblem;
    ASSERT_TRUE(regulator.start(&simProblem)) << simProblem;
    const auto run = [&](const QString& certFile, const char* awaited) {
        QProcess bridge;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_CONFIG_HOME", config.path());
        env.remove("SSL_CERT_DIR");
        if (certFile.isEmpty())
            env.remove("SSL_CERT_FILE");
        else
            env.insert("SSL_CERT_FILE", certFile);
        bridge.setProcessEnvironment(env);
        bridge.setProcessChannelMode(QProcess::MergedChannels);
        EndWithTheTest(bridge);
        bridge.start(QStringLiteral(KALVETRA_CLI),
                     {"--port", QString::fromStdString(regulator.devicePath()), "mqtt", "--broker",
                      QStringLiteral("mqtts://localhost:%1").arg(broker.TlsPort()), "--prefix", kPrefix,
                      "--interval", "0.3"});
        EXPECT_TRUE(bridge.waitForStarted(5000));
        QString output;
        const QDeadlineTimer deadline(20000);
        while (!output.contains(QLatin1String(awaited)) && !deadline.hasExpired() &&
               bridge.state() == QProcess::Running)
            if (bridge.waitForReadyRead(1000)) output += QString::fromUtf8(bridge.readAll());
        EXPECT_EQ(bridge.state(), QProcess::Running) << output.toStdString();
        bridge.terminate();
        EXPECT_TRUE(bridge.waitForFinished(15000));
        return output + QString::fromUtf8(bridge.readAll());
    };
    const QString unknown = run({}, "certificate verify failed");
    EXPECT_TRUE(unknown.contains("certificate verify failed")) << unknown.toStdString();
    EXPECT_FALSE(unknown.contains(": connected")) << unknown.toStdString();
    const std::size_t mark = observer.Mark();
    const QString known = run(File("ca.pem"), ": connected");
    EXPECT_TRUE(known.contains(": connected")) << known.toStdString();
    EXPECT_TRUE(observer.WaitFor(kPrefix + "/availability", mark).has_value());
}

// The bridge as a technician starts it: with the broker's CA it publishes over TLS; with another
// CA it says why on stderr, never shows the password and the broker gets nothing from it.
TEST_F(MqttTlsTest, theBridgePublishesOnlyWithTheBrokersCa) {
    StartBroker("for-ip");
    const QString passwordFile = File("password");
    {
        QFile file(passwordFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(kPassword) + "\n");
    }
    QTemporaryDir config;
    sim::SimulatedBus regulator{sim::Options{}};
    std::string simProblem;
    ASSERT_TRUE(regulator.start(&simProblem)) << simProblem;

    const auto start = [&](QProcess& bridge, const QString& ca) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_CONFIG_HOME", config.path());
        bridge.setProcessEnvironment(env);
        EndWithTheTest(bridge);
        bridge.start(QStringLiteral(KALVETRA_CLI),
                     {"--port", QString::fromStdString(regulator.devicePath()), "mqtt", "--broker",
                      QStringLiteral("127.0.0.1:%1").arg(broker.TlsPort()), "--tls-ca", ca, "--username",
                      "bridge", "--password-file", passwordFile, "--prefix", kPrefix, "--interval", "0.3"});
        return bridge.waitForStarted(5000);
    };
    const auto stop = [](QProcess& bridge) {
        bridge.terminate();
        EXPECT_TRUE(bridge.waitForFinished(15000));
        return QString::fromUtf8(bridge.readAllStandardError() + bridge.readAllStandardOutput());
    };

    QProcess refused;
    ASSERT_TRUE(start(refused, File("other-ca.pem")));
    // Two tries, both refused, and why.
    QString err;
    const QDeadlineTimer deadline(20000);
    while (err.count("next try") < 2 && !deadline.hasExpired()) {
        refused.waitForReadyRead(500);
        err += QString::fromUtf8(refused.readAllStandardError());
    }
    err += stop(refused);
    EXPECT_GE(err.count("next try"), 2) << err.toStdString();
    EXPECT_TRUE(err.contains("certificate verify failed")) << err.toStdString();
    EXPECT_FALSE(err.contains("connected")) << err.toStdString();
    EXPECT_FALSE(err.contains(kPassword)) << err.toStdString();
    for (const Observer::Message& m : observer.Retained(broker.Port()))
        EXPECT_FALSE(m.topic.startsWith(kPrefix)) << m.topic.toStdString();
    // Not even a will: the broker never had the bridge as a client.
    EXPECT_FALSE(observer.WaitFor(kPrefix + "/availability", 0, {}, 500).has_value());

    QProcess bridge;
    ASSERT_TRUE(start(bridge, File("ca.pem")));
    EXPECT_TRUE(
        observer.WaitFor(kPrefix + "/availability", 0, [](const QByteArray& p) { return p == "online"; })
            .has_value());
    const auto state = observer.WaitFor(kPrefix + "/state", 0);
    ASSERT_TRUE(state.has_value());
    EXPECT_TRUE(state->payload.contains("\"water\"")) << state->payload.toStdString();
    const QString log = stop(bridge);
    EXPECT_TRUE(log.contains("connected")) << log.toStdString();
    EXPECT_FALSE(log.contains(kPassword)) << log.toStdString();
}

// A CA file that cannot be used must not leave a plain connection carrying the password: the
// same settings without TLS connect to this broker.
TEST(MqttTlsSetUp, aTlsSetUpThatFailsNeverConnects) {
    Broker broker;
    QString problem;
    ASSERT_TRUE(broker.Start(&problem)) << problem.toStdString();
    MqttClient::Settings settings;
    settings.host = QStringLiteral("127.0.0.1");
    settings.port = broker.Port();
    settings.clientId = QStringLiteral("kalvetra-tls-set-up-test");
    settings.username = QStringLiteral("technik");
    settings.password = QString::fromLatin1(kPassword);
    QStringList log;
    {
        MqttClient plain(settings, [&](const QString& line) { log << line; });
        ASSERT_TRUE(plain.Start());
        ASSERT_TRUE(ConnectsWithin(plain, 5000)) << log.join('\n').toStdString();
    }
    settings.tls = true;
    settings.caFile = broker.Dir() + QStringLiteral("/no-such-ca.pem");
    log.clear();
    MqttClient client(settings, [&](const QString& line) { log << line; });
    EXPECT_FALSE(client.Start());
    EXPECT_FALSE(ConnectsWithin(client, 1500));
    EXPECT_TRUE(log.join('\n').contains(QStringLiteral("TLS set-up failed"))) << log.join('\n').toStdString();
}
