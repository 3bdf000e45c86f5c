#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// Programs a test starts end with it, also when it dies (an assertion, a sanitizer), so none is
// left running.
void EndWithTheTest(QProcess& process);

// A real mosquitto broker on a free loopback port, started by the test. The port is held for it
// from the first Start to the end of the test, so no other program can take it; Stop and Start
// again keep it, as a broker restarted by its service would.
class Broker {
public:
    Broker();
    ~Broker();

    // Lines added to the broker's configuration (a password file, ...), before Start.
    void AddConfig(const QString& lines) { extra_ += lines; }
    // A second listener, TLS with this certificate and key, on a loopback port of its own, before
    // Start. The plain one stays, for an observer. With clientCa, a client must show a
    // certificate that CA signed.
    void AddTlsListener(const QString& certFile, const QString& keyFile, const QString& clientCa = {}) {
        certFile_ = certFile;
        keyFile_ = keyFile;
        clientCa_ = clientCa;
    }
    // False, with the reason, when mosquitto is missing or does not accept connections.
    bool Start(QString* problem);
    void Stop();
    int Port() const { return port_; }
    int TlsPort() const { return tlsPort_; }
    QString Address() const { return QStringLiteral("127.0.0.1:%1").arg(port_); }
    QString Dir() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
    QProcess process_;
    QString extra_;
    QString certFile_;
    QString keyFile_;
    QString clientCa_;
    int port_ = 0;
    int tlsPort_ = 0;
    int portHold_ = -1;  // the sockets that hold the ports
    int tlsPortHold_ = -1;
};
