#pragma once

#include <QCommandLineOption>
#include <QList>
#include <QString>

#include "LanguageChoice.h"
#include "StationList.h"

class QCommandLineParser;

// The options of kalvetra-cli mqtt, checked before the port is opened.
struct MqttOptions {
    static constexpr int kPlainPort = 1883;
    static constexpr int kTlsPort = 8883;
    static constexpr double kDefaultIntervalS = 10;

    QString host;
    int port = kPlainPort;
    double intervalS = kDefaultIntervalS;
    QString prefix = QStringLiteral("kalvetra");
    QString discoveryPrefix = QStringLiteral("homeassistant");
    QString clientId;
    QString username;
    QString password;  // from the password file only; never printed
    bool tls = false;  // mqtts:// or --tls-ca
    QString caFile;    // empty with tls: the system's CA store
    QString certFile;  // a client certificate and its key, both or neither
    QString keyFile;
    bool allowWrite = false;
    bool removeDiscovery = false;
    QString journalPath;  // the change journal; empty: its default place
    // The entities' names Home Assistant shows: --lang, else the system's language.
    Language language = Language::Czech;
    // The stations polled in turn, as --da names them (the tool's option, set by the tool).
    StationList stations{{0}, false};

    // The options this command adds to the tool's own (--interval is the tool's).
    static QList<QCommandLineOption> CommandLineOptions();
    // False, with the reason, on a usage error. The reason never holds the password.
    static bool Parse(const QCommandLineParser& parser, MqttOptions& options, QString& error);
    // HOST, HOST:PORT, [IPv6]:PORT, mqtt://HOST[:PORT] or mqtts://HOST[:PORT]; the port 1 to
    // 65535, defaultPort when none is given (kTlsPort for mqtts://). tls is set for mqtts:// and
    // left as it was otherwise. A host is a name, an IPv4 or an IPv6 address.
    static bool ParseBroker(const QString& text, int defaultPort, QString& host, int& port, bool& tls);
    // The file's first line without its line end; false, with the reason, when it cannot be read.
    static bool ReadPasswordFile(const QString& path, QString& password, QString& error);
};
