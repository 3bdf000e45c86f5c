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
#include <cerrno>
#include <csignal>
#include <cstring>

namespace {
// A free loopback port, held for the broker: bound with SO_REUSEADDR and never listening. While
// the socket is held the system gives the port to no other socket (no bind to port 0, no
// outgoing connection, no bind without SO_REUSEADDR), yet mosquitto, whose listener sets
// SO_REUSEADDR too, can listen on it. A port merely found free and let go could be taken by
// another test or program before the broker binds it, or between a Stop and the next Start.
// The socket, or -1 with port 0.
int HoldLoopbackPort(int* port) {
    *port = 0;
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    const int on = 1;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) == 0 &&
        ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        *port = ntohs(address.sin_port);
        return fd;
    }
    ::close(fd);
    return -1;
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

Broker::~Broker() {
    Stop();
    for (const int held : {portHold_, tlsPortHold_})
        if (held >= 0) ::close(held);
}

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
    if (portHold_ < 0) portHold_ = HoldLoopbackPort(&port_);
    if (tlsPortHold_ < 0 && !certFile_.isEmpty()) tlsPortHold_ = HoldLoopbackPort(&tlsPort_);
    if (portHold_ < 0 || (!certFile_.isEmpty() && tlsPortHold_ < 0)) {
        *problem =
            QStringLiteral("no loopback port for the broker: ") + QString::fromLocal8Bit(strerror(errno));
        return false;
    }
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
