#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include "DeviceFacts.h"
#include "MarkingTranslator.h"
#include "PortError.h"
#include "PortLock.h"
#include "PtyPeer.h"
#include "QtPrinters.h"
#include "SerialChannel.h"
#include "SimulatedBus.h"

namespace {

QString OpenFailure(SerialChannel& channel, const QString& path) {
    try {
        channel.OpenPath(path);
    } catch (const PortError& e) {
        return e.text();
    }
    return QStringLiteral("(opened)");
}

// The reason for each kind of failure. Tests run as root, whom no device refuses, so a denied
// access is covered here through the facts a user's refusal gives, not by a device.
TEST(OpenFailureReason, eachKindOfFailureHasItsCzechReason) {
    struct Case {
        const char* name;
        QSerialPort::SerialPortError error;
        DeviceFacts facts;
        QString reason;
    };
    const QString path = QStringLiteral("/dev/ttyUSB0");
    const QList<Case> cases{
        {"missing",
         QSerialPort::DeviceNotFoundError,
         {false, false, true, {}, {}},
         "zařízení /dev/ttyUSB0 neexistuje"},
        {"goneBeforeTheFactsWereTaken",
         QSerialPort::UnknownError,
         {false, false, true, {}, {}},
         "zařízení /dev/ttyUSB0 neexistuje"},
        {"folder",
         QSerialPort::UnknownError,
         {true, true, true, "root", {}},
         "/dev/ttyUSB0 je složka, ne zařízení"},
        {"deniedToAUserOutsideTheGroup",
         QSerialPort::PermissionError,
         {true, false, false, "dialout", {}},
         "přístup k zařízení /dev/ttyUSB0 odepřen, uživatel není ve skupině dialout"},
        {"deniedWithNoGroupKnown",
         QSerialPort::PermissionError,
         {true, false, false, {}, {}},
         "přístup k zařízení /dev/ttyUSB0 odepřen"},
        {"busy",
         QSerialPort::PermissionError,
         {true, false, true, "dialout", {}},
         "zařízení /dev/ttyUSB0 používá jiný program"},
        {"busyWithItsHolderKnown",
         QSerialPort::PermissionError,
         {true, false, true, "dialout", "process 1234 (minicom)"},
         "zařízení /dev/ttyUSB0 používá jiný program: process 1234 (minicom)"},
        {"notASerialDevice",
         QSerialPort::UnsupportedOperationError,
         {true, false, true, "root", {}},
         "/dev/ttyUSB0 není sériové zařízení"},
        {"anythingElse",
         QSerialPort::ResourceError,
         {true, false, true, "dialout", {}},
         "systém hlásí: Input/output error"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(OpenFailureReason(c.error, QStringLiteral("Input/output error"), path, c.facts), c.reason)
            << c.name;
    }
}

// A text that names the path already ("Sériový port /dev/ttyUSB0 …") gets the reason without it.
TEST(OpenFailureReason, withNoPathTheDeviceIsLeftUnnamed) {
    struct Case {
        QSerialPort::SerialPortError error;
        DeviceFacts facts;
        QString reason;
    };
    for (const Case& c :
         {Case{QSerialPort::DeviceNotFoundError, {false, false, true, {}, {}}, "zařízení neexistuje"},
          Case{QSerialPort::UnknownError, {true, true, true, {}, {}}, "je to složka, ne zařízení"},
          Case{QSerialPort::PermissionError,
               {true, false, false, "dialout", {}},
               "přístup k zařízení odepřen, uživatel není ve skupině dialout"},
          Case{QSerialPort::PermissionError, {true, false, true, {}, {}}, "zařízení používá jiný program"},
          Case{QSerialPort::UnsupportedOperationError,
               {true, false, true, {}, {}},
               "není to sériové zařízení"}}) {
        EXPECT_EQ(OpenFailureReason(c.error, {}, {}, c.facts), c.reason);
    }
}

// The window shows the open failure in the program's language: the sentence and its reason are
// each translated whole.
TEST(OpenFailureReason, theTextAndItsReasonGoThroughTheTranslator) {
    QTemporaryDir dir;
    const QString path = dir.filePath("ttyUSB7");
    const MarkingTranslator marking;
    SerialChannel channel;
    EXPECT_EQ(
        OpenFailure(channel, path),
        QString::fromUtf8("[SerialChannel] Sériový port %1 nelze otevřít: [DeviceFacts] zařízení neexistuje")
            .arg(path));
    EXPECT_EQ(OpenFailureReason(QSerialPort::PermissionError, {}, path,
                                DeviceFacts{true, false, false, "dialout", {}}),
              QString::fromUtf8("[DeviceFacts] přístup k zařízení %1 odepřen, uživatel není ve skupině %2")
                  .arg(path, "dialout"));
}

// Real devices and files that do not open, by path: the text names the path and the reason,
// and no port is left chosen.
TEST(OpenFailureReason, realPathsThatDoNotOpenSayWhy) {
    QTemporaryDir dir;
    QFile plain(dir.filePath("plain"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    PtyPeer peer;
    SerialChannel holder;  // the other program
    holder.OpenPath(peer.path());

    struct Case {
        const char* name;
        QString path;
        QString text;
    };
    const QList<Case> cases{
        {"missing", dir.filePath("ttyUSB7"),
         QStringLiteral("Sériový port %1 nelze otevřít: zařízení neexistuje").arg(dir.filePath("ttyUSB7"))},
        {"folder", dir.path(),
         QStringLiteral("Sériový port %1 nelze otevřít: je to složka, ne zařízení").arg(dir.path())},
        {"plainFile", plain.fileName(),
         QStringLiteral("Sériový port %1 nelze otevřít: není to sériové zařízení").arg(plain.fileName())},
        {"inUse", peer.path(),
         QStringLiteral("Sériový port %1 nelze otevřít: zařízení používá jiný program").arg(peer.path())},
    };
    for (const Case& c : cases) {
        SerialChannel channel;
        channel.SetPortIndex(2);
        EXPECT_EQ(OpenFailure(channel, c.path), c.text) << c.name;
        // The command line's English words: a device held by another program is said so.
        EXPECT_EQ(channel.FailureReason().startsWith(QStringLiteral("in use by another program (")),
                  QLatin1String(c.name) == QLatin1String("inUse"))
            << c.name << ": " << channel.FailureReason().toStdString();
        EXPECT_FALSE(channel.IsOpen()) << c.name;
        EXPECT_EQ(channel.PortIndex(), 0) << c.name;
        EXPECT_TRUE(channel.PortPath().isEmpty()) << c.name;
    }
    EXPECT_TRUE(holder.IsOpen()) << "the holder keeps its port";

    // A COM number names the device it stands for.
    SerialChannel numbered;
    numbered.Devices().SetOverrides({{"COM4", dir.path()}});
    try {
        numbered.OpenPort(4);
        ADD_FAILURE() << "opened a folder";
    } catch (const PortError& e) {
        EXPECT_EQ(
            e.text(),
            QStringLiteral("Sériový port COM4 nelze otevřít: %1 je složka, ne zařízení").arg(dir.path()));
    }
}

// A lock another program left in the system's lock folder for the device (minicom's kind: the
// process id as text), with the lock written as the port object finds it for a pseudo-terminal.
class PortLockTest : public ::testing::Test {
protected:
    void SetUp() override {
        lock = PortLock::PathFor(QFileInfo(peer.path()).canonicalFilePath());
        ASSERT_FALSE(lock.isEmpty());
        ASSERT_FALSE(QFileInfo::exists(lock)) << lock.toStdString() << " is another's";
    }
    void TearDown() override { QFile::remove(lock); }

    void Lock(qint64 pid) {
        QFile file(lock);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray::number(pid).rightJustified(10, ' ') + '\n');
    }

    PtyPeer peer;  // held for the test, so no one else's lock names it
    QString lock;
};

// A running process's lock keeps the port closed, however old, and the failure names the process.
TEST_F(PortLockTest, aLockOfARunningProcessNamesIt) {
    QProcess holder;
    holder.start("sleep", {"30"});
    ASSERT_TRUE(holder.waitForStarted());
    Lock(holder.processId());
    SerialChannel channel;
    EXPECT_EQ(
        OpenFailure(channel, peer.path()),
        QStringLiteral("Sériový port %1 nelze otevřít: zařízení používá jiný program: process %2 (sleep)")
            .arg(peer.path())
            .arg(holder.processId()));
    EXPECT_EQ(channel.FailureReason(),
              QStringLiteral("in use by process %1 (sleep)").arg(holder.processId()));
    EXPECT_TRUE(QFileInfo::exists(lock)) << "the holder's lock stays";
    holder.kill();
    holder.waitForFinished();
}

// The lock of a process that no longer runs is taken away with a note, and the port opens.
TEST_F(PortLockTest, aLockOfAProcessGoneIsRemovedWithANote) {
    QProcess gone;
    gone.start("true", {});
    const qint64 pid = gone.processId();
    ASSERT_TRUE(gone.waitForFinished());
    Lock(pid);
    SerialChannel channel;
    channel.OpenPath(peer.path());
    EXPECT_TRUE(channel.IsOpen());
    EXPECT_EQ(channel.LockNote(),
              QStringLiteral("removed the lock %1 of process %2, which no longer runs").arg(lock).arg(pid));
}

// A stable link and the device's own name are one device: a program holding it by one name
// keeps another off it by the other.
TEST(OpenPath, oneDeviceUnderTwoNamesIsHeldOnce) {
    QTemporaryDir dir;
    PtyPeer peer;
    const QString link = dir.filePath(QStringLiteral("usb-FTDI_FT232R_USB_UART_A1B2C3-if00-port0"));
    ASSERT_TRUE(QFile::link(peer.path(), link));
    SerialChannel holder;
    holder.OpenPath(link);
    ASSERT_TRUE(holder.IsOpen());
    EXPECT_EQ(holder.DevicePath(), link) << "shown by the name chosen";
    SerialChannel second;
    EXPECT_EQ(
        OpenFailure(second, peer.path()),
        QStringLiteral("Sériový port %1 nelze otevřít: zařízení používá jiný program").arg(peer.path()));
    holder.ClosePort();
    SerialChannel again;
    again.OpenPath(peer.path());
    EXPECT_TRUE(again.IsOpen()) << "free again once the holder closed it";
}

TEST(OpenPath, aPathOpensBesideTheStoredNumberAndAComNumberDropsIt) {
    PtyPeer peer;
    PtyPeer com2;
    SerialChannel channel;
    channel.Devices().SetOverrides({{"COM2", com2.path()}});
    channel.SetPortIndex(0);  // no port chosen before
    channel.OpenPath(peer.path());
    EXPECT_TRUE(channel.IsOpen());
    EXPECT_EQ(channel.DevicePath(), peer.path());
    EXPECT_EQ(channel.PortPath(), peer.path());
    EXPECT_EQ(channel.PortIndex(), 1) << "a port is chosen: the number beside it is COM1";
    std::uint32_t written = 0;
    ASSERT_EQ(channel.WritePort(reinterpret_cast<const std::uint8_t*>("ab"), 2, written), 1);
    EXPECT_EQ(peer.read(200), "ab");

    // A re-initialisation failure names the path chosen.
    channel.ClosePort();
    try {
        channel.ChangeBaudRate(4800);
        FAIL() << "re-initialised a closed port";
    } catch (const PortError& e) {
        EXPECT_EQ(
            e.text(),
            QStringLiteral("Nepodařila se reinicializace portu %1: port není otevřen").arg(peer.path()));
    }
    EXPECT_TRUE(channel.PortPath().isEmpty());

    channel.OpenPath(peer.path());
    channel.SetPortIndex(2);
    EXPECT_EQ(channel.PortPath(), peer.path()) << "the number beside the path changes alone";
    channel.OpenPort(2);
    EXPECT_TRUE(channel.PortPath().isEmpty());
    EXPECT_EQ(channel.DevicePath(), com2.path());

    channel.OpenPath(peer.path());
    channel.SetPortIndex(0);
    EXPECT_TRUE(channel.PortPath().isEmpty()) << "no port chosen, no path either";
    EXPECT_TRUE(channel.IsOpen()) << "the open port stays in use";
}

// The port object applies the line settings it holds when it opens a device. Even parity,
// taken by a real UART, must not make the simulated regulator's pseudo-terminal (which has no
// parity) fail to open when it is chosen after a built-in port that was tried with nothing on
// its line.
TEST(OpenPath, theSimulatorOpensAfterABuiltInPortThatTookEvenParity) {
    sim::SimulatedBus simulated(sim::Options{});
    std::string problem;
    ASSERT_TRUE(simulated.start(&problem)) << problem;
    const QString path = QString::fromStdString(simulated.devicePath());
    // The line as a program that died while it had it open left it: in that program's settings.
    const pid_t other = fork();
    if (other == 0) {
        QSerialPort port(path);
        _exit(port.open(QIODevice::ReadWrite) ? 0 : 1);
    }
    int status = -1;
    ASSERT_EQ(waitpid(other, &status, 0), other);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    SerialChannel channel;
    channel.Devices().SetOverrides({{"COM1", "/dev/ttyS0"}});
    try {
        channel.OpenPort(1);
    } catch (const PortError& e) {
        GTEST_SKIP() << "no serial port here that takes even parity: " << e.text().toStdString();
    }
    // The FDL status request to station 0, from 0.
    const QByteArray probe = QByteArray::fromHex("100000696916");
    std::uint32_t count = 0;
    std::uint8_t answer[6] = {};
    channel.WritePort(reinterpret_cast<const std::uint8_t*>(probe.constData()), 6, count);
    channel.ReadPort(answer, 6, count);
    channel.ClosePort();

    EXPECT_NO_THROW(channel.OpenPath(path));
    ASSERT_TRUE(channel.IsOpen());
    ASSERT_EQ(channel.WritePort(reinterpret_cast<const std::uint8_t*>(probe.constData()), 6, count), 1);
    ASSERT_EQ(channel.ReadPort(answer, 6, count), 1);
    EXPECT_EQ(count, 6u) << "the station answers";
    EXPECT_EQ(answer[0], 0x10);
}

}  // namespace
