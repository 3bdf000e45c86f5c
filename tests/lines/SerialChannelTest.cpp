#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include "PortError.h"
#include "PtyPeer.h"
#include "SerialChannel.h"

namespace {

int Write(SerialChannel& channel, const QByteArray& bytes) {
    std::uint32_t written = 0;
    return channel.WritePort(reinterpret_cast<const std::uint8_t*>(bytes.constData()), int(bytes.size()),
                             written);
}

// Counts the socket notifier activations the event loop delivers while it runs for ms.
int NotifierWakeUps(int ms) {
    struct Counter : QObject {
        int count = 0;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::SockAct) ++count;
            return false;
        }
    } counter;
    QCoreApplication::instance()->installEventFilter(&counter);
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
    QCoreApplication::instance()->removeEventFilter(&counter);
    return counter.count;
}

QByteArray Read(SerialChannel& channel, int count, int* result = nullptr) {
    QByteArray buffer(256, '\0');
    std::uint32_t got = 0;
    const int r = channel.ReadPort(reinterpret_cast<std::uint8_t*>(buffer.data()), count, got);
    if (result) *result = r;
    return buffer.left(static_cast<qsizetype>(got));
}

class SerialChannelTest : public ::testing::Test {
protected:
    SerialChannelTest() {
        channel.Devices().SetOverrides({{"COM2", peer.path()}});
        channel.SetPortIndex(2);
        channel.OpenPort(2);
    }
    PtyPeer peer;
    SerialChannel channel;
};

TEST_F(SerialChannelTest, readReturnsWhenTheLastAskedByteArrivesAndLeavesTheRest) {
    peer.write("0123456789");
    ASSERT_TRUE(peer.awaitQueued(10));
    EXPECT_EQ(Read(channel, 4), "0123");
    EXPECT_EQ(Read(channel, 6), "456789");
}

TEST_F(SerialChannelTest, bytesCloserThanTheIntervalAreCollected) {
    peer.feed("ABCDEF", 15);
    int result = 0;
    EXPECT_EQ(Read(channel, 6, &result), "ABCDEF");
    EXPECT_EQ(result, 1);
}

TEST_F(SerialChannelTest, aPauseLongerThanTheIntervalEndsTheRead) {
    peer.feed("abc", 1);
    peer.feed("def", 0, 400);  // starts once "abc" is written, 400 ms later
    int result = 0;
    EXPECT_EQ(Read(channel, 10, &result), "abc");
    EXPECT_EQ(result, 1) << "a time-out is a successful read with fewer bytes";
    peer.waitFed();
    EXPECT_EQ(Read(channel, 3), "def");
}

TEST_F(SerialChannelTest, aSteadyTrickleIsCutByTheTotalTimeOut) {
    // One byte every 50 ms never trips the interval; 500 + 2·40 ms allows about eleven.
    peer.feed(QByteArray(40, 'x'), 50);
    const QByteArray got = Read(channel, 40);
    EXPECT_GE(got.size(), 3);
    EXPECT_LE(got.size(), 14);
}

TEST_F(SerialChannelTest, silenceGivesASuccessfulEmptyRead) {
    int result = 0;
    EXPECT_TRUE(Read(channel, 8, &result).isEmpty());
    EXPECT_EQ(result, 1);
}

TEST_F(SerialChannelTest, writePurgesWhatArrivedUnread) {
    peer.write("stale answer");
    ASSERT_TRUE(peer.awaitQueued(12));
    const QByteArray request = QByteArray::fromHex("100069006916");
    std::uint32_t written = 0;
    EXPECT_EQ(channel.WritePort(reinterpret_cast<const std::uint8_t*>(request.constData()), 6, written), 1);
    EXPECT_EQ(written, 6u);
    EXPECT_EQ(peer.read(200), request);
    peer.write("fresh");
    EXPECT_EQ(Read(channel, 5), "fresh");
}

TEST_F(SerialChannelTest, framesWrittenBackToBackBothReachTheLineWhole) {
    // A broadcast request and the next request go out with nothing read in between.
    const QByteArray broadcast = QByteArray::fromHex("680707687F006C011012000E16");
    const QByteArray probe = QByteArray::fromHex("100500696E16");
    for (int round = 0; round < 20; ++round) {
        ASSERT_EQ(Write(channel, broadcast), 1);
        ASSERT_EQ(Write(channel, probe), 1);
        ASSERT_EQ(peer.read(100).toHex(' '), (broadcast + probe).toHex(' ')) << "round " << round;
    }
}

TEST_F(SerialChannelTest, aFailedWriteLeavesNothingQueued) {
    peer.hangUp();
    EXPECT_EQ(Write(channel, QByteArray::fromHex("100500696E16")), 0);
    // A frame left behind would be retried by the event loop as fast as it can spin.
    EXPECT_LT(NotifierWakeUps(300), 20);
    EXPECT_EQ(Write(channel, QByteArray::fromHex("100600696F16")), 0)
        << "and the next one fails the same way";
    EXPECT_LT(NotifierWakeUps(300), 20);
}

TEST_F(SerialChannelTest, everyOfferedRateAndAStoredOddOneApply) {
    for (int rate :
         {110, 300, 600, 1200, 2400, 4800, 9600, 19200, 38400, 56000, 57600, 115200, 128000, 256000, 14400}) {
        EXPECT_NO_THROW(channel.ChangeBaudRate(rate)) << rate;
        EXPECT_EQ(channel.PortBaudRate(), rate);
        if (rate == 9600 || rate == 115200) {
            EXPECT_EQ(peer.baudRate(), rate);
        }
    }
    EXPECT_TRUE(channel.IsOpen());
}

TEST_F(SerialChannelTest, closedPortFailsReadsAndWrites) {
    EXPECT_TRUE(channel.ClosePort());
    EXPECT_FALSE(channel.ClosePort());
    int result = 1;
    EXPECT_TRUE(Read(channel, 4, &result).isEmpty());
    EXPECT_EQ(result, 0);
    std::uint32_t written = 7;
    EXPECT_EQ(channel.WritePort(reinterpret_cast<const std::uint8_t*>("ab"), 2, written), 0);
    EXPECT_EQ(written, 0u);
}

TEST(SerialChannelFailures, missingDeviceNamesThePortAndLeavesNoPortChosen) {
    SerialChannel channel;
    channel.Devices().SetOverrides({{"COM3", "/nonexistent/ttyKALVETRA"}});
    channel.SetPortBaudRate(19200);
    channel.SetPortIndex(3);
    try {
        channel.OpenPort(3);
        FAIL() << "opened a missing device";
    } catch (const PortError& e) {
        EXPECT_EQ(
            e.text(),
            QStringLiteral("Sériový port COM3 nelze otevřít: zařízení /nonexistent/ttyKALVETRA neexistuje"));
    }
    EXPECT_EQ(channel.PortIndex(), 0);
    EXPECT_EQ(channel.PortBaudRate(), 19200);
    EXPECT_FALSE(channel.IsOpen());

    // A baud change with no port open fails in re-initialisation, named after PortIndex 0.
    try {
        channel.ChangeBaudRate(4800);
        FAIL() << "re-initialised a closed port";
    } catch (const PortError& e) {
        EXPECT_EQ(e.text(), QStringLiteral("Nepodařila se reinicializace portu COM0: port není otevřen"));
    }
    EXPECT_EQ(channel.PortBaudRate(), 4800) << "the new rate is kept for the next open";
}

TEST(SerialChannelFailures, storedPortZeroTriesTheNameCom0) {
    SerialChannel channel;
    channel.SetPortIndex(0);
    try {
        channel.OpenPort(0);
        FAIL();
    } catch (const PortError& e) {
        EXPECT_EQ(e.text(),
                  QStringLiteral("Sériový port COM0 nelze otevřít: zařízení /dev/ttyS-1 neexistuje"));
    }
}

TEST(DeviceNamesTest, namesResolveThroughOverridesThenTheDefaultDevices) {
    DeviceNames names;
    names.SetOverrides({{"COM1", "/dev/ttyUSB0"}});
    EXPECT_EQ(names.Resolve("COM1"), "/dev/ttyUSB0");
    EXPECT_EQ(names.Resolve("COM4"), "/dev/ttyS3");
    names.SetFixedPath("/dev/pts/9");
    EXPECT_EQ(names.Resolve("COM4"), "/dev/pts/9");
    EXPECT_EQ(DeviceNames::PortName(7), "COM7");
}

}  // namespace
