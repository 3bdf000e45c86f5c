/*
 * Turns the parsed command line into a checked MqttOptions, or stops at the first usage error with
 * a reason in error. Parse() drives the rest: it sends the broker text through ParseBroker() and
 * the password file through ReadPasswordFile(), and BridgeTopics judges the prefixes. Its order
 * matters, as the CA file decides the default port and the prefix goes into the default client id.
 * After a false return the options may be half filled, so a caller must not use them.
 */
#include "MqttOptions.h"

#include <QCommandLineParser>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSysInfo>
#include <cmath>

#include "BridgeTopics.h"

namespace {
constexpr qint64 kLongestPasswordFile = 4096;
}

// Parse() looks these up by the same strings, so a rename has to be made in both places. An entry
// with a value name takes a value; the last two are plain flags.
QList<QCommandLineOption> MqttOptions::CommandLineOptions() {
    return {
        {"broker", "mqtt: the broker, HOST[:PORT] (port 1883, with --tls-ca 8883).", "HOST[:PORT]"},
        {"prefix", "mqtt: the topics' prefix (default kalvetra).", "PREFIX"},
        {"discovery-prefix", "mqtt: Home Assistant's discovery prefix (default homeassistant).", "PREFIX"},
        {"client-id", "mqtt: the client id (default kalvetra-HOSTNAME-PREFIX).", "ID"},
        {"username", "mqtt: the user name at the broker.", "NAME"},
        {"password-file", "mqtt: a file holding the broker password on its first line.", "FILE"},
        {"tls-ca", "mqtt: TLS to the broker, its certificate checked against this CA file and its name.",
         "FILE"},
        {"allow-write", "mqtt: take commands that write the heating curve and the week's shifts."},
        {"remove-discovery", "mqtt: clear the bridge's discovery configs and retained topics, then exit."},
    };
}

// Exactly one colon splits host from port; with more, the text is taken as a bare IPv6 address, so
// "::1" gets defaultPort and an IPv6 address with a port needs brackets. "[::1]:8884" has its
// closing bracket at 4: mid(1, 3) gives "::1" and the rest, ":8884", gives the port. A colon with
// nothing after it is refused, not read as the default.
bool MqttOptions::ParseBroker(const QString& text, int defaultPort, QString& host, int& port) {
    QString portText;
    if (text.startsWith(QLatin1Char('['))) {
        const qsizetype close = text.indexOf(QLatin1Char(']'));
        if (close < 0) return false;
        host = text.mid(1, close - 1);
        const QString rest = text.mid(close + 1);
        if (!rest.isEmpty()) {
            if (!rest.startsWith(QLatin1Char(':'))) return false;
            portText = rest.mid(1);
            if (portText.isEmpty()) return false;
        }
    } else if (text.count(QLatin1Char(':')) == 1) {
        host = text.section(QLatin1Char(':'), 0, 0);
        portText = text.section(QLatin1Char(':'), 1);
        if (portText.isEmpty()) return false;
    } else {
        host = text;  // a name, an IPv4 address or a bare IPv6 address
    }
    if (host.isEmpty() || host.contains(QLatin1Char(' '))) return false;
    port = defaultPort;
    if (portText.isEmpty()) return true;
    bool ok = false;
    // 65536 converts without trouble and fails only at the range check; text that is no number
    // leaves ok false.
    port = portText.toInt(&ok, 10);
    return ok && port >= 1 && port <= 65535;
}

bool MqttOptions::ReadPasswordFile(const QString& path, QString& password, QString& error) {
    const QFileInfo info(path);
    // Refused before the open, so a directory or a named pipe is not opened; opening a pipe could
    // block until something writes to it.
    if (!info.exists() || !info.isFile()) {
        error = QStringLiteral("cannot read the password file %1: %2")
                    .arg(path, info.exists() ? QStringLiteral("not a regular file")
                                             : QStringLiteral("no such file"));
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("cannot read the password file %1: %2").arg(path, file.errorString());
        return false;
    }
    // One byte beyond the limit is asked for: 4097 bytes back mean too large, and 4096, line end
    // included, still pass.
    QByteArray bytes = file.read(kLongestPasswordFile + 1);
    if (file.error() != QFileDevice::NoError || bytes.size() > kLongestPasswordFile) {
        error = QStringLiteral("cannot read the password file %1: %2")
                    .arg(path, bytes.size() > kLongestPasswordFile ? QStringLiteral("too large")
                                                                   : file.errorString());
        return false;
    }
    // One line end goes, LF before CR, so "abc\r\n" becomes "abc". With "abc\n\n" one LF is left,
    // which the next check takes for a second line.
    if (bytes.endsWith('\n')) bytes.chop(1);
    if (bytes.endsWith('\r')) bytes.chop(1);
    if (bytes.contains('\n')) {
        error = QStringLiteral("the password file %1 holds more than one line").arg(path);
        return false;
    }
    password = QString::fromUtf8(bytes);
    return true;
}

bool MqttOptions::Parse(const QCommandLineParser& parser, MqttOptions& o, QString& error) {
    o.removeDiscovery = parser.isSet("remove-discovery");
    o.allowWrite = parser.isSet("allow-write");
    if (o.removeDiscovery && o.allowWrite) {
        error = QStringLiteral("--remove-discovery and --allow-write go not together");
        return false;
    }
    if (parser.isSet("tls-ca")) {
        o.caFile = parser.value("tls-ca");
        const QFileInfo ca(o.caFile);
        if (!ca.isFile() || !ca.isReadable()) {
            error = QStringLiteral("--tls-ca: cannot read %1").arg(o.caFile);
            return false;
        }
    }
    if (!parser.isSet("broker")) {
        error = QStringLiteral("mqtt needs --broker HOST[:PORT]");
        return false;
    }
    // The CA file is known by now: without one, a bare host gets 1883, with one 8883.
    if (!ParseBroker(parser.value("broker"), o.caFile.isEmpty() ? kPlainPort : kTlsPort, o.host, o.port)) {
        error = QStringLiteral("--broker takes HOST, HOST:PORT or [IPv6]:PORT with a port 1 to 65535");
        return false;
    }
    if (parser.isSet("interval")) {
        bool ok = false;
        // The C locale reads "0.5" alike under every system locale. NaN would pass both range
        // comparisons, so isfinite has to catch it.
        o.intervalS = QLocale::c().toDouble(parser.value("interval"), &ok);
        if (!ok || !std::isfinite(o.intervalS) || o.intervalS < 0.1 || o.intervalS > 86400) {
            error = QStringLiteral("--interval takes seconds from 0.1 to 86400 for mqtt");
            return false;
        }
    }
    if (parser.isSet("prefix")) o.prefix = parser.value("prefix");
    if (parser.isSet("discovery-prefix")) o.discoveryPrefix = parser.value("discovery-prefix");
    if (!BridgeTopics::ValidPrefix(o.prefix) || !BridgeTopics::ValidPrefix(o.discoveryPrefix)) {
        error = QStringLiteral(
            "--prefix and --discovery-prefix take topic levels split by '/', none empty, "
            "without '+' or '#'");
        return false;
    }
    // NodeId() gets a prefix already checked. The built default is never empty, so the check below
    // can fail only for an empty --client-id.
    o.clientId = parser.isSet("client-id")
                     ? parser.value("client-id")
                     : QStringLiteral("kalvetra-%1-%2")
                           .arg(QSysInfo::machineHostName(), BridgeTopics::NodeId(o.prefix));
    if (o.clientId.isEmpty()) {
        error = QStringLiteral("--client-id takes a name");
        return false;
    }
    o.username = parser.value("username");
    if (parser.isSet("password-file")) {
        if (!ReadPasswordFile(parser.value("password-file"), o.password, error)) return false;
        // An empty file stands for no password, so a service can name one for an open broker.
        if (!o.password.isEmpty() && o.username.isEmpty()) {
            error = QStringLiteral("a password needs --username");
            return false;
        }
    }
    return true;
}
