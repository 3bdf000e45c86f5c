// The tests' broker keeps its loopback port to itself, also while it is stopped for a restart.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>

#include "Broker.h"

namespace {

// Whether another program, binding as most do (without SO_REUSEADDR), could take the port.
bool AnotherCanBind(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return bound;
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

TEST(TestBroker, keepsItsPortFromOtherProgramsAcrossARestart) {
    Broker broker;
    QString problem;
    ASSERT_TRUE(broker.Start(&problem)) << problem.toStdString();
    const int port = broker.Port();
    ASSERT_GT(port, 0);
    EXPECT_FALSE(AnotherCanBind(port)) << "while the broker runs";

    broker.Stop();
    EXPECT_FALSE(Accepts(port)) << "stopped";
    EXPECT_FALSE(AnotherCanBind(port)) << "between the stop and the next start";

    ASSERT_TRUE(broker.Start(&problem)) << problem.toStdString();
    EXPECT_EQ(broker.Port(), port);
    EXPECT_TRUE(Accepts(port));
}

}  // namespace
