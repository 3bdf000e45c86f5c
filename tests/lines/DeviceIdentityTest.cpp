// Which device a name leads to: an adapter plugged in again in another's place is told apart.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "DeviceIdentity.h"
#include "SystemPorts.h"

namespace {

TEST(DeviceIdentity, anotherSerialNumberOrStableNameIsAnotherDevice) {
    struct Case {
        const char* name;
        DeviceIdentity opened;
        DeviceIdentity now;
        bool admitted;
    };
    const DeviceIdentity none;
    const DeviceIdentity a{QStringLiteral("A1B2C3"), {QStringLiteral("usb-FTDI_FT232R_A1B2C3-if00-port0")}};
    const DeviceIdentity b{QStringLiteral("X9Y8Z7"), {QStringLiteral("usb-FTDI_FT232R_X9Y8Z7-if00-port0")}};
    const DeviceIdentity aByNameOnly{{}, a.stableNames};
    const DeviceIdentity aBySerialOnly{a.serialNumber, {}};
    const QList<Case> cases{
        {"nothingKnownAtOpening", none, b, true},
        {"theSameAdapter", a, a, true},
        {"anotherAdapter", a, b, false},
        {"theSameStableNameWithoutASerial", aByNameOnly, a, true},
        {"anotherSerialUnderTheSameName", a, DeviceIdentity{b.serialNumber, a.stableNames}, false},
        {"theSameSerialWithoutAStableName", a, aBySerialOnly, true},
        {"nothingKnownNowOfAKnownOne", a, none, false},
    };
    for (const Case& c : cases) EXPECT_EQ(c.opened.Admits(c.now), c.admitted) << c.name;
    EXPECT_EQ(a.Describe(), QStringLiteral("S/N A1B2C3"));
    EXPECT_EQ(aByNameOnly.Describe(), QStringLiteral("usb-FTDI_FT232R_A1B2C3-if00-port0"));
    EXPECT_EQ(none.Describe(), QString());
}

// The identity comes from the system's ports whose device the path leads to, by any name.
TEST(DeviceIdentity, isTakenFromThePortsLeadingToTheSameDevice) {
    QTemporaryDir dir;
    QFile device(dir.filePath("ttyUSB0"));
    ASSERT_TRUE(device.open(QIODevice::WriteOnly));
    device.close();
    ASSERT_TRUE(QFile::link(device.fileName(), dir.filePath("mine")));
    SystemPort usb;
    usb.path = dir.filePath("usb-FTDI_FT232R_A1B2C3-if00-port0");
    usb.device = device.fileName();
    usb.serialNumber = QStringLiteral("A1B2C3");
    SystemPort other;
    other.path = other.device = dir.filePath("ttyS0");
    other.serialNumber = QStringLiteral("OTHER");

    const DeviceIdentity identity = DeviceIdentity::Of(dir.filePath("mine"), {other, usb});
    EXPECT_EQ(identity.serialNumber, QStringLiteral("A1B2C3"));
    EXPECT_EQ(identity.stableNames, QStringList{QStringLiteral("usb-FTDI_FT232R_A1B2C3-if00-port0")});
    EXPECT_FALSE(DeviceIdentity::Of(dir.filePath("gone"), {other, usb}).Known());
}

}  // namespace
