#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <ostream>

#include "QtPrinters.h"
#include "SystemPorts.h"

void PrintTo(const SystemPort& p, std::ostream* os) {
    *os << "{" << p.name.toStdString() << ", " << p.path.toStdString() << ", device "
        << p.device.toStdString() << ", \"" << p.description.toStdString() << "\", \""
        << p.manufacturer.toStdString() << "\", serial \"" << p.serialNumber.toStdString() << "\", "
        << p.vendorId << ":" << p.productId << (p.usb ? ", usb" : "") << (p.present ? "" : ", gone") << "}";
}

namespace {

// A system as the port list and udev would show it, in a folder of its own: devices are plain
// files, the by-id folder holds relative links as udev makes them.
class SystemPortsTest : public ::testing::Test {
protected:
    SystemPortsTest() {
        QDir(root.path()).mkpath("dev/serial/by-id");
        for (const char* device : {"ttyUSB0", "ttyS0", "pts5"}) {
            QFile file(Dev(device));
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        }
        Link("usb-FTDI_FT232R_USB_UART_A1B2C3-if00-port0", "../../ttyUSB0");
        Link("usb-Test_Adapter_123-if00-port0", "../../pts5");
        Link("usb-Prolific_Gone_Cable_77-if00-port0", "../../ttyUSB9");
    }

    QString Dev(const QString& name) const { return root.filePath("dev/" + name); }
    QString ById(const QString& name = {}) const { return root.filePath("dev/serial/by-id/" + name); }
    void Link(const QString& name, const QString& target) const {
        EXPECT_TRUE(QFile::link(target, ById(name))) << name.toStdString();
    }

    QList<PortRecord> Reported() const {
        PortRecord usb{"ttyUSB0", Dev("ttyUSB0"), "FT232R USB UART", "FTDI", "A1B2C3", 0x0403, 0x6001};
        PortRecord builtIn{"ttyS0", Dev("ttyS0"), {}, {}, {}, -1, -1};
        return {usb, builtIn};
    }

    QTemporaryDir root;
};

TEST_F(SystemPortsTest, everyKindOfPortIsListedWithWhatIsKnownOfIt) {
    const QList<SystemPort> ports = SystemPorts::List(Reported(), ById());
    const QString dev = QFileInfo(root.path()).canonicalFilePath() + "/dev/";
    const QList<SystemPort> expected{
        // The reported ports first, by name. A built-in port has no stable name: its own path.
        {"ttyS0", Dev("ttyS0"), Dev("ttyS0"), {}, {}, {}, -1, -1, false, true},
        // A USB adapter: the port list's words, offered by its stable name.
        {"ttyUSB0", ById("usb-FTDI_FT232R_USB_UART_A1B2C3-if00-port0"), Dev("ttyUSB0"), "FT232R USB UART",
         "FTDI", "A1B2C3", 0x0403, 0x6001, true, true},
        // Stable names no reported port matches, described from the name: one whose device is
        // there (a device the port list does not know) and one whose device is gone.
        {"ttyUSB9", ById("usb-Prolific_Gone_Cable_77-if00-port0"), dev + "ttyUSB9", "Gone Cable", "Prolific",
         "77", -1, -1, true, false},
        {"pts5", ById("usb-Test_Adapter_123-if00-port0"), dev + "pts5", "Adapter", "Test", "123", -1, -1,
         true, true},
    };
    ASSERT_EQ(ports.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) EXPECT_EQ(ports[i], expected[i]) << i;
}

TEST_F(SystemPortsTest, withNoByIdFolderEveryReportedPortIsOfferedByItsOwnPath) {
    for (const QString& folder : {QString(), root.filePath("missing")}) {
        const QList<SystemPort> ports = SystemPorts::List(Reported(), folder);
        ASSERT_EQ(ports.size(), 2);
        EXPECT_EQ(ports[0].path, Dev("ttyS0"));
        EXPECT_EQ(ports[1].path, Dev("ttyUSB0"));
        EXPECT_TRUE(ports[1].usb);
    }
}

TEST_F(SystemPortsTest, aTypedDevicePathIsRememberedByItsStableName) {
    const QList<SystemPort> ports = SystemPorts::List(Reported(), ById());
    struct Case {
        QString typed;
        QString stable;
    };
    for (const Case& c :
         {Case{Dev("ttyUSB0"), ById("usb-FTDI_FT232R_USB_UART_A1B2C3-if00-port0")},
          Case{Dev("pts5"), ById("usb-Test_Adapter_123-if00-port0")},
          Case{ById("usb-Test_Adapter_123-if00-port0"), ById("usb-Test_Adapter_123-if00-port0")},
          Case{Dev("ttyS0"), Dev("ttyS0")},
          // No port of the list: kept as typed, a gone device's name included.
          Case{Dev("ttyUSB9"), Dev("ttyUSB9")}, Case{"COM12", "COM12"}}) {
        EXPECT_EQ(SystemPorts::StableName(c.typed, ports), c.stable) << c.typed.toStdString();
    }
}

TEST(SystemPortsNames, makerModelAndSerialAreTakenFromAByIdName) {
    struct Case {
        const char* fileName;
        const char* manufacturer;
        const char* description;
        const char* serial;
    };
    for (const Case& c : {
             Case{"usb-FTDI_FT232R_USB_UART_A1B2C3-if00-port0", "FTDI", "FT232R USB UART", "A1B2C3"},
             Case{"usb-Test_Adapter_123-if00-port0", "Test", "Adapter", "123"},
             // A model's own dash stays; a last word with no digit is no serial number.
             Case{"usb-Prolific_Technology_Inc._USB-Serial_Controller-if00-port0", "Prolific",
                  "Technology Inc. USB-Serial Controller", ""},
             // Two words: maker and model, however the model looks.
             Case{"usb-1a86_USB2.0-Serial-if00-port0", "1a86", "USB2.0-Serial", ""},
             Case{"usb-Arduino_Uno_7573-if00", "Arduino", "Uno", "7573"},
             Case{"pci-Adapter", "", "Adapter", ""},
         }) {
        SystemPort port;
        SystemPorts::DescribeFromByIdName(c.fileName, port);
        EXPECT_EQ(port.manufacturer, c.manufacturer) << c.fileName;
        EXPECT_EQ(port.description, c.description) << c.fileName;
        EXPECT_EQ(port.serialNumber, c.serial) << c.fileName;
    }
}

}  // namespace
