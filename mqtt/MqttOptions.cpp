/*
 * Turns the mqtt command's parsed options into a checked MqttOptions, stopping at the first usage
 * error with a sentence for the user. Parse drives it and calls ParseBroker for the address and
 * ReadPasswordFile for the secret. Its order matters: the CA file decides TLS and with it the
 * default port, the broker's scheme may then turn TLS on, and only after that can the client
 * certificate be judged. After a failure the options may be partly filled, so they are of use only
 * when Parse returned true.
 */
#include "MqttOptions.h"

#include <QCommandLineParser>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QSysInfo>
#include <cmath>
#include <utility>

#include "BridgeTopics.h"

namespace {
// In bytes, the line end included.
constexpr qint64 kLongestPasswordFile = 4096;
}

// Parse looks these up again by the same strings, which no compiler checks: QCommandLineParser
// treats a name it was not given as unset, with a warning at run time. A renamed option has to
// change in both places.
QList<QCommandLineOption> MqttOptions::CommandLineOptions() {
    return {
        {"broker",
         "mqtt: the broker, HOST[:PORT], [IPv6]:PORT, mqtt://HOST[:PORT] or mqtts://HOST[:PORT] (port 1883, "
         "with TLS 8883).",
         "HOST[:PORT]"},
        {"prefix", "mqtt: the topics' prefix (default kalvetra).", "PREFIX"},
        {"discovery-prefix", "mqtt: Home Assistant's discovery prefix (default homeassistant).", "PREFIX"},
        {"client-id", "mqtt: the client id (default kalvetra-HOSTNAME-PREFIX).", "ID"},
        {"username", "mqtt: the user name at the broker.", "NAME"},
        {"password-file", "mqtt: a file holding the broker password on its first line.", "FILE"},
        {"tls-ca",
         "mqtt: TLS to the broker, its certificate checked against this CA file (mqtts:// alone: the "
         "system's CA store) and its name.",
         "FILE"},
        {"tls-cert", "mqtt: the client certificate shown to the broker over TLS (with --tls-key).", "FILE"},
        {"tls-key", "mqtt: the client certificate's private key (with --tls-cert).", "FILE"},
        {"allow-write", "mqtt: take commands that write the heating curve and the week's shifts."},
        {"lang",
         "mqtt: the language of the names Home Assistant shows, cs or en. Default: the system's "
         "(Czech for Czech and Slovak, else English).",
         "cs|en"},
        {"remove-discovery", "mqtt: clear the bridge's discovery configs and retained topics, then exit."},
    };
}

namespace {
// A host name: labels of letters, digits, '-' and '_' split by dots.
bool HostName(const QString& text) {
    // A dotted IPv4 address passes too, as labels of digits. One dot at the end is allowed; an
    // empty text or an empty label, as in "a..b", is not.
    static const QRegularExpression name(QStringLiteral("^[A-Za-z0-9_-]+(\\.[A-Za-z0-9_-]+)*\\.?$"));
    return name.match(text).hasMatch();
}

// An IPv6 address as written inside brackets or bare; the zone after '%' a name.
bool Ipv6(const QString& text) {
    // Checks the characters and asks for at least one colon; it does not count the groups.
    static const QRegularExpression address(
        QStringLiteral("^[0-9A-Fa-f:.]*:[0-9A-Fa-f:.]*(%[A-Za-z0-9_.-]+)?$"));
    return address.match(text).hasMatch();
}
}  // namespace

bool MqttOptions::ParseBroker(const QString& text, int defaultPort, QString& host, int& port, bool& tls) {
    QString rest = text;
    bool secure = false;
    if (rest.startsWith(QLatin1String("mqtts://"))) {
        secure = true;
        defaultPort = kTlsPort;
        rest = rest.mid(8);
    } else if (rest.startsWith(QLatin1String("mqtt://"))) {
        rest = rest.mid(7);
    } else if (rest.contains(QLatin1String("://"))) {
        return false;  // a scheme the bridge does not speak
    }
    QString portText;
    bool hasPort = false;
    if (rest.startsWith(QLatin1Char('['))) {
        const qsizetype close = rest.indexOf(QLatin1Char(']'));
        if (close < 0) return false;
        // In "[::1]" the bracket closes at index 4, so three characters are taken from index 1.
        // "[]" gives an empty host, which Ipv6 refuses below.
        host = rest.mid(1, close - 1);
        const QString after = rest.mid(close + 1);
        if (!after.isEmpty()) {
            if (!after.startsWith(QLatin1Char(':'))) return false;
            portText = after.mid(1);
            // Kept apart from portText so that "[::1]:" or "host:" counts as a port given but
            // empty, and is refused instead of taking the default.
            hasPort = true;
        }
        // Exactly one colon cannot be IPv6, whose shortest form "::" has two, so it splits name
        // and port.
        if (!Ipv6(host)) return false;
    } else if (rest.count(QLatin1Char(':')) == 1) {
        host = rest.section(QLatin1Char(':'), 0, 0);
        portText = rest.section(QLatin1Char(':'), 1);
        hasPort = true;
        if (!HostName(host)) return false;
    } else if (rest.contains(QLatin1Char(':'))) {
        // Without brackets a port could not be told from the last group: "::1:1883" is taken whole
        // as an address, with the default port.
        host = rest;  // a bare IPv6 address
        if (!Ipv6(host)) return false;
    } else {
        host = rest;
        if (!HostName(host)) return false;
    }
    port = defaultPort;
    if (hasPort) {
        bool ok = false;
        port = portText.toInt(&ok, 10);
        // toInt accepts a leading plus sign, hence the extra test; a negative number falls to the
        // range.
        if (!ok || port < 1 || port > 65535 || portText.startsWith(QLatin1Char('+'))) return false;
    }
    if (secure) tls = true;
    return true;
}

bool MqttOptions::ReadPasswordFile(const QString& path, QString& password, QString& error) {
    const QFileInfo info(path);
    // Tested before opening, since opening a FIFO could block until something writes to it.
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
    // One byte over the limit is enough to tell a file of exactly 4096 bytes, accepted, from a
    // longer one, without reading all of it.
    QByteArray bytes = file.read(kLongestPasswordFile + 1);
    if (file.error() != QFileDevice::NoError || bytes.size() > kLongestPasswordFile) {
        error = QStringLiteral("cannot read the password file %1: %2")
                    .arg(path, bytes.size() > kLongestPasswordFile ? QStringLiteral("too large")
                                                                   : file.errorString());
        return false;
    }
    // The order handles both line ends: "abc\r\n" loses the newline, then the carriage return.
    // Only one line end goes, so "abc\n\n" is refused below. Spaces stay part of the password.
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
    const QString lang = parser.value("lang");
    if (parser.isSet("lang") && !LanguageChoice::FromCode(lang)) {
        error = QStringLiteral("--lang takes cs or en, not '%1'").arg(lang);
        return false;
    }
    o.language = LanguageChoice::Choose(lang, QString(), QLocale::system());
    o.removeDiscovery = parser.isSet("remove-discovery");
    o.allowWrite = parser.isSet("allow-write");
    if (o.removeDiscovery && o.allowWrite) {
        error = QStringLiteral("--remove-discovery and --allow-write go not together");
        return false;
    }
    // True also for an option not given, whose path is left alone. An empty value is refused as no
    // file, so from here on a non-empty path means the option was given.
    const auto readable = [&error, &parser](const char* option, QString& path) {
        if (!parser.isSet(QLatin1String(option))) return true;
        path = parser.value(QLatin1String(option));
        const QFileInfo file(path);
        if (file.isFile() && file.isReadable()) return true;
        error = QStringLiteral("--%1: cannot read %2").arg(QLatin1String(option), path);
        return false;
    };
    if (!readable("tls-ca", o.caFile) || !readable("tls-cert", o.certFile) || !readable("tls-key", o.keyFile))
        return false;
    if (o.certFile.isEmpty() != o.keyFile.isEmpty()) {
        error = QStringLiteral("--tls-cert and --tls-key go together");
        return false;
    }
    // Must come before ParseBroker, which needs it for the default port and only ever switches TLS
    // on, never off.
    o.tls = !o.caFile.isEmpty();
    if (!parser.isSet("broker")) {
        error = QStringLiteral("mqtt needs --broker HOST[:PORT]");
        return false;
    }
    if (!ParseBroker(parser.value("broker"), o.tls ? kTlsPort : kPlainPort, o.host, o.port, o.tls)) {
        error = QStringLiteral(
            "--broker takes HOST, HOST:PORT, [IPv6]:PORT, mqtt://HOST[:PORT] or mqtts://HOST[:PORT] with a "
            "port 1 to 65535");
        return false;
    }
    // A certificate shown in the clear would prove nothing and tell everything.
    if (!o.certFile.isEmpty() && !o.tls) {
        error = QStringLiteral("--tls-cert needs TLS: mqtts:// or --tls-ca");
        return false;
    }
    if (parser.isSet("interval")) {
        bool ok = false;
        o.intervalS = QLocale::c().toDouble(parser.value("interval"), &ok);
        // The C locale keeps the decimal point whatever the system's language. NaN needs the
        // isfinite test, as both comparisons are false for it.
        if (!ok || !std::isfinite(o.intervalS) || o.intervalS < 0.1 || o.intervalS > 86400) {
            error = QStringLiteral("--interval takes seconds from 0.1 to 86400 for mqtt");
            return false;
        }
    }
    if (parser.isSet("prefix")) o.prefix = parser.value("prefix");
    if (parser.isSet("discovery-prefix")) o.discoveryPrefix = parser.value("discovery-prefix");
    // The defaults pass through the same check as given values.
    for (const auto& [option, prefix] :
         {std::pair{"--prefix", o.prefix}, {"--discovery-prefix", o.discoveryPrefix}}) {
        const QString problem = BridgeTopics::PrefixProblem(prefix);
        if (problem.isEmpty()) continue;
        error = QStringLiteral("%1 '%2': %3; it takes topic levels split by '/', such as kalvetra/boiler")
                    .arg(QLatin1String(option), prefix, problem);
        return false;
    }
    // Built only after the prefix has passed its check, as the default id derives from it.
    o.clientId = parser.isSet("client-id")
                     ? parser.value("client-id")
                     : QStringLiteral("kalvetra-%1-%2")
                           .arg(QSysInfo::machineHostName(), BridgeTopics::NodeId(o.prefix));
    // Only an explicitly empty --client-id gets here; the default always has its fixed beginning.
    if (o.clientId.isEmpty()) {
        error = QStringLiteral("--client-id takes a name");
        return false;
    }
    // Read before the password, which is refused without it; a user name alone is accepted.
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
