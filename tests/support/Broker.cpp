#include "Broker.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QStandardPaths>
#include <QThread>
#include <csignal>

namespace {
int FreeLoopbackPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(fd);
    return port;
}

bool Accepts(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    const bool accepted = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return accepted;
}
}  // namespace

void EndWithTheTest(QProcess& process) {
    process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
}

Broker::Broker() {
    process_.setProcessChannelMode(QProcess::MergedChannels);
    EndWithTheTest(process_);
}

Broker::~Broker() { Stop(); }

bool Broker::Start(QString* problem) {
    // Debian puts the broker in /usr/sbin, which a user's PATH may lack.
    QString program = QStandardPaths::findExecutable(QStringLiteral("mosquitto"));
    if (program.isEmpty())
        program =
            QStandardPaths::findExecutable(QStringLiteral("mosquitto"), {"/usr/sbin", "/usr/local/sbin"});
    if (program.isEmpty()) {
        *problem = QStringLiteral(
            "the mosquitto broker is missing: scripts/deps.sh installs it (Debian package mosquitto)");
        return false;
    }
    if (port_ == 0) port_ = FreeLoopbackPort();
    if (tlsPort_ == 0 && !certFile_.isEmpty()) tlsPort_ = FreeLoopbackPort();
    QFile config(dir_.filePath(QStringLiteral("mosquitto.conf")));
    if (!config.open(QIODevice::WriteOnly)) {
        *problem = config.errorString();
        return false;
    }
    // Started as root, mosquitto would become its own user: that would clear the signal it gets
    // when the test dies, and it could not read the test's files. Another user is kept anyway.
    config.write("user root\n");
    config.write(QStringLiteral("listener %1 127.0.0.1\n").arg(port_).toUtf8());
    config.write(extra_.isEmpty() ? QByteArray("allow_anonymous true\n") : extra_.toUtf8());
    if (tlsPort_ != 0)
        config.write(QStringLiteral("listener %1 127.0.0.1\ncertfile %2\nkeyfile %3\n")
                         .arg(tlsPort_)
                         .arg(certFile_, keyFile_)
                         .toUtf8());
    if (tlsPort_ != 0 && !clientCa_.isEmpty())
        config.write(QStringLiteral("cafile %1\nrequire_certificate true\n").arg(clientCa_).toUtf8());
    config.close();
    process_.start(program, {QStringLiteral("-c"), config.fileName()});
    if (!process_.waitForStarted(5000)) {
        *problem = QStringLiteral("mosquitto did not start: ") + process_.errorString();
        return false;
    }
    const QDeadlineTimer deadline(10000);
    while (!Accepts(port_) || (tlsPort_ != 0 && !Accepts(tlsPort_))) {
        if (deadline.hasExpired() || process_.state() != QProcess::Running) {
            process_.waitForFinished(100);
            *problem = QStringLiteral("mosquitto does not accept on port %1: %2")
                           .arg(port_)
                           .arg(QString::fromUtf8(process_.readAll()));
            return false;
        }
        QThread::msleep(20);
    }
    return true;
}

void Broker::Stop() {
    if (process_.state() == QProcess::NotRunning) return;
    process_.terminate();
    if (!process_.waitForFinished(5000)) {
        process_.kill();
        process_.waitForFinished(5000);
    }
}
