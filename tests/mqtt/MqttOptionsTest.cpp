/*
 * Checks how the command line of the mqtt command becomes an MqttOptions, or a refusal with a
 * message that names the cause. The tests run whole argument lists through the local Parse helper,
 * which builds a new parser for each call; only the broker table calls ParseBroker directly.
 * Refusals are table-driven and matched by a fragment of the message, so the wording around it may
 * change. Certificates, keys and passwords are files in a QTemporaryDir that is deleted with its
 * test, so the tests share no state.
 */
#include <gtest/gtest.h>

#include <QCommandLineParser>
#include <QFile>
#include <QTemporaryDir>
#include <utility>

#include "MqttOptions.h"

namespace {
// The options as main() gives them, with the tool's --interval beside the command's own.
bool Parse(QStringList args, MqttOptions& options, QString& error) {
    QCommandLineParser parser;
    // The value name is what makes --interval take an argument. No default is given to the parser,
    // so the 10 expected further down has to come from MqttOptions.
    parser.addOption({"interval", "", "S"});
    parser.addOptions(MqttOptions::CommandLineOptions());
    // The parser skips the first element as the program name, and "mqtt" is a positional argument.
    // parse() reports failure by its result, where process() would end the test program. EXPECT,
    // not ASSERT, because an ASSERT cannot return from a function with a result.
    EXPECT_TRUE(parser.parse(QStringList{"kalvetra-cli"} + args + QStringList{"mqtt"}))
        << parser.errorText().toStdString();
    return MqttOptions::Parse(parser, options, error);
}
}  // namespace

// The rows pin the ambiguous colons: "::1" is a whole IPv6 address and takes the default port,
// while "host:1883:1" is neither an address nor a host with a port and is refused. Brackets are
// for IPv6 only, a port must be 1 to 65535 in plain digits, and schemes are case-sensitive.
TEST(MqttOptionsTest, brokerTakesAHostAndAPortDefaultingByTls) {
    const struct {
        const char* text;
        bool ok;
        // Host, port and tls are compared only in rows with ok true; in the others they are
        // fillers.
        const char* host;
        int port;
        bool tls;
    } cases[] = {
        {"broker.local", true, "broker.local", 1883, false},
        {"10.0.0.5:1884", true, "10.0.0.5", 1884, false},
        {"[::1]:8884", true, "::1", 8884, false},
        {"[fe80::1%eth0]:1883", true, "fe80::1%eth0", 1883, false},
        {"::1", true, "::1", 1883, false},
        {"mqtt://127.0.0.1:18841", true, "127.0.0.1", 18841, false},
        {"mqtt://broker.local", true, "broker.local", 1883, false},
        {"mqtts://broker.local", true, "broker.local", 8883, true},
        {"mqtts://broker.local:9883", true, "broker.local", 9883, true},
        {"mqtts://[::1]:9883", true, "::1", 9883, true},
        {"mqtts://[::1]", true, "::1", 8883, true},
        {"host:", false, "", 0, false},
        {"host:0", false, "", 0, false},
        {"host:65536", false, "", 0, false},
        {"host:x", false, "", 0, false},
        {"host:+5", false, "", 0, false},
        {":1883", false, "", 0, false},
        {"[::1", false, "", 0, false},
        {"[broker.local]:1883", false, "", 0, false},
        {"", false, "", 0, false},
        {"mqtt://", false, "", 0, false},
        {"mqtts://:8883", false, "", 0, false},
        {"mqtt://host/", false, "", 0, false},
        {"mqtt://user@host", false, "", 0, false},
        {"ws://host:9001", false, "", 0, false},
        {"tcp://host", false, "", 0, false},
        {"MQTT://host", false, "", 0, false},
        {"host name", false, "", 0, false},
        {"host:1883:1", false, "", 0, false},
    };
    for (const auto& c : cases) {
        // Reset for each row, so that a result left by the row before cannot pass. No accepted row
        // expects port 0, so a port that was never set shows up.
        QString host;
        int port = 0;
        bool tls = false;
        EXPECT_EQ(MqttOptions::ParseBroker(c.text, 1883, host, port, tls), c.ok) << c.text;
        if (!c.ok) continue;
        EXPECT_EQ(host, c.host) << c.text;
        EXPECT_EQ(port, c.port) << c.text;
        EXPECT_EQ(tls, c.tls) << c.text;
    }
}

TEST(MqttOptionsTest, defaultsAndUsageErrors) {
    MqttOptions o;
    QString error;
    ASSERT_TRUE(Parse({"--broker", "127.0.0.1"}, o, error)) << error.toStdString();
    EXPECT_EQ(o.port, 1883);
    EXPECT_EQ(o.intervalS, 10);
    EXPECT_EQ(o.prefix, "kalvetra");
    EXPECT_EQ(o.discoveryPrefix, "homeassistant");
    // Only the two ends of the generated id are pinned; what stands between them is left open.
    EXPECT_TRUE(o.clientId.startsWith("kalvetra-")) << o.clientId.toStdString();
    EXPECT_TRUE(o.clientId.endsWith("-kalvetra")) << o.clientId.toStdString();
    EXPECT_FALSE(o.allowWrite);

    const struct {
        QStringList args;
        // Must occur in the message: the option at fault, and for most topic prefixes the
        // offending value and the reason too.
        const char* says;
    } errors[] = {
        {{}, "--broker"},
        {{"--broker", "h:99999"}, "--broker"},
        {{"--broker", "h", "--interval", "0"}, "--interval"},
        {{"--broker", "h", "--interval", "nan"}, "--interval"},
        {{"--broker", "h", "--prefix", "a/#"}, "--prefix 'a/#': '+' and '#' are wildcards"},
        {{"--broker", "h", "--prefix", "$SYS/x"}, "--prefix '$SYS/x': a topic level starts with '$'"},
        {{"--broker", "h", "--discovery-prefix", "ha//x"},
         "--discovery-prefix 'ha//x': a topic level is empty"},
        {{"--broker", "h", "--discovery-prefix", ""}, "--discovery-prefix"},
        {{"--broker", "h", "--tls-ca", "/nonexistent/ca.pem"}, "--tls-ca"},
        {{"--broker", "h", "--remove-discovery", "--allow-write"}, "--remove-discovery"},
        {{"--broker", "h", "--client-id", ""}, "--client-id"},
        {{"--broker", "h", "--lang", "de"}, "--lang"},
    };
    for (const auto& e : errors) {
        MqttOptions options;
        QString why;
        EXPECT_FALSE(Parse(e.args, options, why)) << e.args.join(' ').toStdString();
        EXPECT_TRUE(why.contains(QLatin1String(e.says))) << why.toStdString();
    }
}

TEST(MqttOptionsTest, langNamesTheEntitiesLanguage) {
    // Both elements deduce to the same std::pair type, which the braced list needs in order to be
    // iterated.
    for (const auto& [code, language] :
         {std::pair{"cs", Language::Czech}, std::pair{"en", Language::English}}) {
        MqttOptions o;
        QString error;
        ASSERT_TRUE(Parse({"--broker", "h", "--lang", code}, o, error)) << error.toStdString();
        EXPECT_EQ(o.language, language) << code;
    }
}

TEST(MqttOptionsTest, tlsTakesItsOwnPortUnlessOneIsGiven) {
    QTemporaryDir dir;
    QFile ca(dir.filePath("ca.pem"));
    ASSERT_TRUE(ca.open(QIODevice::WriteOnly));
    // The file stays empty and is still accepted below, so parsing does not depend on a
    // certificate being in it.
    ca.close();
    MqttOptions o;
    QString error;
    ASSERT_TRUE(Parse({"--broker", "broker.local", "--tls-ca", ca.fileName()}, o, error))
        << error.toStdString();
    // The broker text has neither scheme nor port: --tls-ca alone switches TLS on and moves the
    // default from 1883 to 8883.
    EXPECT_EQ(o.port, 8883);
    EXPECT_TRUE(o.tls);
    MqttOptions given;
    ASSERT_TRUE(Parse({"--broker", "broker.local:9000", "--tls-ca", ca.fileName()}, given, error));
    EXPECT_EQ(given.port, 9000);
    // A new object for each command line, so tls or caFile from an earlier parse cannot leak into
    // these checks.
    MqttOptions plain;
    ASSERT_TRUE(Parse({"--broker", "mqtt://broker.local"}, plain, error)) << error.toStdString();
    EXPECT_FALSE(plain.tls);
    // mqtts:// alone: TLS with the system's store; with --tls-ca, that CA.
    MqttOptions system;
    ASSERT_TRUE(Parse({"--broker", "mqtts://broker.local"}, system, error)) << error.toStdString();
    EXPECT_TRUE(system.tls);
    EXPECT_TRUE(system.caFile.isEmpty());
    EXPECT_EQ(system.port, 8883);
    MqttOptions own;
    ASSERT_TRUE(Parse({"--broker", "mqtts://broker.local:9001", "--tls-ca", ca.fileName()}, own, error));
    EXPECT_EQ(own.caFile, ca.fileName());
    EXPECT_EQ(own.port, 9001);
}

TEST(MqttOptionsTest, aClientCertificateNeedsItsKeyAndTls) {
    QTemporaryDir dir;
    for (const char* name : {"client.pem", "client.key"}) {
        // Opening for writing creates the file, and the destructor closes it at the end of each
        // pass.
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const QString cert = dir.filePath("client.pem");
    const QString key = dir.filePath("client.key");
    MqttOptions o;
    QString error;
    ASSERT_TRUE(Parse({"--broker", "mqtts://h", "--tls-cert", cert, "--tls-key", key}, o, error))
        << error.toStdString();
    EXPECT_EQ(o.certFile, cert);
    EXPECT_EQ(o.keyFile, key);
    const struct {
        QStringList args;
        const char* says;
    } errors[] = {
        {{"--broker", "mqtts://h", "--tls-cert", cert}, "--tls-key"},
        {{"--broker", "mqtts://h", "--tls-key", key}, "--tls-cert"},
        {{"--broker", "h", "--tls-cert", cert, "--tls-key", key}, "needs TLS"},
        {{"--broker", "mqtt://h", "--tls-cert", cert, "--tls-key", key}, "needs TLS"},
        {{"--broker", "mqtts://h", "--tls-cert", dir.filePath("none.pem"), "--tls-key", key}, "--tls-cert"},
        {{"--broker", "mqtts://h", "--tls-cert", cert, "--tls-key", dir.path()}, "--tls-key"},
    };
    for (const auto& e : errors) {
        MqttOptions options;
        QString why;
        EXPECT_FALSE(Parse(e.args, options, why)) << e.args.join(' ').toStdString();
        EXPECT_TRUE(why.contains(QLatin1String(e.says))) << why.toStdString();
    }
}

TEST(MqttOptionsTest, passwordFileGivesItsLineAndNoErrorShowsIt) {
    QTemporaryDir dir;
    // The file is closed, and so flushed, when the lambda returns; Parse then reads the complete
    // bytes through the returned path.
    const auto write = [&](const char* name, const QByteArray& bytes) {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    };
    // One line ending, LF or CRLF, is dropped and spaces stay: " spaces kept \n" gives " spaces
    // kept ". A password without a user name is refused, but an empty file without one passes.
    const struct {
        QByteArray bytes;
        bool withUser;
        bool ok;
        const char* password;
        const char* says;
    } cases[] = {
        {"s3cr3t-Pw\n", true, true, "s3cr3t-Pw", ""},
        {"s3cr3t-Pw\r\n", true, true, "s3cr3t-Pw", ""},
        {"s3cr3t-Pw", true, true, "s3cr3t-Pw", ""},
        {" spaces kept \n", true, true, " spaces kept ", ""},
        {"", false, true, "", ""},  // an open broker: the service still names a file
        {"s3cr3t-Pw\n", false, false, "", "--username"},
        {"s3cr3t-Pw\nsecond\n", true, false, "", "more than one line"},
    };
    int n = 0;
    for (const auto& c : cases) {
        // Each row gets its own file, pw0, pw1 and so on. The temporary name lives until the end
        // of the full expression, so its constData() pointer holds throughout the call.
        const QString path = write(QByteArray("pw" + QByteArray::number(n++)).constData(), c.bytes);
        QStringList args{"--broker", "h", "--password-file", path};
        if (c.withUser)
            args << "--username"
                 << "bridge";
        MqttOptions o;
        QString error;
        EXPECT_EQ(Parse(args, o, error), c.ok) << c.bytes.toStdString();
        if (c.ok)
            EXPECT_EQ(o.password, QString::fromUtf8(c.password));
        else
            EXPECT_TRUE(error.contains(QLatin1String(c.says))) << error.toStdString();
        // Checked for accepted rows as well. Looking for only the start of the password also
        // catches a message that quotes it in part.
        EXPECT_FALSE(error.contains("s3cr3t")) << error.toStdString();
    }
    MqttOptions o;
    QString error;
    EXPECT_FALSE(
        Parse({"--broker", "h", "--username", "u", "--password-file", dir.filePath("missing")}, o, error));
    EXPECT_TRUE(error.contains("cannot read the password file")) << error.toStdString();
    // A directory exists but is no password file; it gets a message of its own, distinct from that
    // for a missing path.
    EXPECT_FALSE(Parse({"--broker", "h", "--username", "u", "--password-file", dir.path()}, o, error));
    EXPECT_TRUE(error.contains("not a regular file")) << error.toStdString();
}
