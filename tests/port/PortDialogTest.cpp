#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include "FakeDialogs.h"
#include "Link.h"
#include "PortError.h"
#include "PtyPeer.h"
#include "ScriptedLine.h"
#include "SerialChannel.h"
#include "SettingsStore.h"
#include "SpontaneousShows.h"
#include "SimulatedBus.h"
#include "PortDialog.h"

namespace {

const QString kQuestion =
    QStringLiteral("Byly provedeny změny v nastavení.\nOpravdu se chceš vrátit k původnímu nastavení?");

// Acknowledges an FDL status request from the stations listed, as they would on the bus.
QByteArray StationsAnswer(const QList<int>& stations, const QByteArray& frame) {
    if (frame.size() != 6 || std::uint8_t(frame[0]) != 0x10 || !stations.contains(std::uint8_t(frame[1]))) return {};
    const std::uint8_t da = frame[2], sa = frame[1];
    return QByteArray::fromRawData("\x10", 1) + QByteArray(1, char(da)) + QByteArray(1, char(sa)) + QByteArray(1, 0) +
           QByteArray(1, char(da + sa)) + QByteArray("\x16", 1);
}

class PortDialogTest : public ::testing::Test {
protected:
    PortDialogTest() : settings(dir.filePath("Velkast.ini")) {
        channel.Devices().SetOverrides({{"COM1", com1.path()}, {"COM2", com2.path()}, {"COM3", "/nonexistent/tty3"}});
    }

    // Creates the window as start-up does; a port failure is shown, and creation goes on.
    void Create() {
        port = std::make_unique<PortDialog>(channel, link, settings, dialogs);
        try {
            port->FormCreate();
        } catch (const PortError& e) {
            dialogs.ShowException(e.text());
        }
    }

    template <typename T>
    T* Child(const char* name) {
        T* child = port->findChild<T*>(QLatin1String(name));
        EXPECT_NE(child, nullptr) << name;
        return child;
    }

    // Picks an item as the user would.
    void Pick(const char* name, int index) {
        auto* box = Child<QComboBox>(name);
        box->setCurrentIndex(index);
        emit box->activated(index);
    }

    QString GridText(int address) {
        return Child<QTableWidget>("str_tab")->item(address / 16, address % 16)->text();
    }

    QTemporaryDir dir;
    SettingsStore settings;
    PtyPeer com1;
    PtyPeer com2;
    SerialChannel channel;
    ScriptedLine line;
    RegulatorImage image;
    FakeDialogs dialogs;
    Link link{line, image, dialogs};
    std::unique_ptr<PortDialog> port;
};

TEST_F(PortDialogTest, firstRunOpensCom1At9600WithAddressesZero) {
    Create();
    EXPECT_TRUE(dialogs.exceptions.isEmpty());
    EXPECT_TRUE(channel.IsOpen());
    EXPECT_EQ(channel.DevicePath(), com1.path());
    EXPECT_EQ(com1.baudRate(), 9600);
    EXPECT_EQ(Child<QComboBox>("cb_com")->currentIndex(), 1);
    EXPECT_EQ(Child<QComboBox>("cb_baudrate")->currentText(), "9600");
    EXPECT_EQ(Child<QComboBox>("cb_baudrate")->count(), 14);
    EXPECT_EQ(Child<QComboBox>("cb_da")->count(), 127);
    EXPECT_EQ(link.GetDestAddress(), 0);
    EXPECT_EQ(link.GetSourceAddress(), 0);
}

TEST_F(PortDialogTest, storedPortThatDoesNotExistIsNamedAndEveryTransactionFails) {
    settings.WriteInteger("PORT", "COM", 3);
    settings.WriteInteger("ADRESA", "DA", 7);
    Create();
    EXPECT_EQ(dialogs.exceptions, QStringList{QStringLiteral("Sériový port COM3 nelze otevřít")});
    EXPECT_EQ(Child<QComboBox>("cb_com")->currentIndex(), 0);
    EXPECT_EQ(channel.PortIndex(), 0);
    EXPECT_EQ(link.GetDestAddress(), 7) << "the addresses are set before the port is opened";

    // Over the real channel, with no port open, nothing gets through.
    FakeDialogs quiet;
    RegulatorImage realImage;
    Link real(channel, realImage, quiet);
    EXPECT_EQ(real.ProbeStation(), 0);

    // Opening and closing the dialog without choosing a port stores COM1.
    port->show();
    port->reject();
    EXPECT_EQ(settings.ReadInteger("PORT", "COM", -1), 1);
    EXPECT_EQ(settings.ReadInteger("ADRESA", "DA", -1), 7);
}

TEST_F(PortDialogTest, oddStoredBaudRateIsAppliedWithNoSelection) {
    settings.WriteInteger("PORT", "BAUDRATE", 14400);
    Create();
    EXPECT_TRUE(channel.IsOpen());
    EXPECT_EQ(channel.PortBaudRate(), 14400);
    EXPECT_EQ(Child<QComboBox>("cb_baudrate")->currentIndex(), -1);
}

TEST_F(PortDialogTest, stornoWithoutChangesAsksNothing) {
    Create();
    port->show();
    QTest::mouseClick(Child<QPushButton>("tl_cancel"), Qt::LeftButton);
    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_FALSE(port->isVisible());
    EXPECT_EQ(settings.ReadInteger("PORT", "BAUDRATE", -1), 9600);
}

TEST_F(PortDialogTest, stornoYesRevertsBaudRateAndPort) {
    Create();
    port->show();
    Pick("cb_baudrate", Child<QComboBox>("cb_baudrate")->findText("19200"));
    EXPECT_EQ(com1.baudRate(), 19200);
    Pick("cb_com", 2);
    EXPECT_EQ(channel.DevicePath(), com2.path());

    dialogs.answers = {MsgAnswer::Yes};
    QTest::keyClick(port.get(), Qt::Key_Escape);  // Esc is Storno
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages[0].text, kQuestion);
    EXPECT_EQ(dialogs.messages[0].caption, QStringLiteral("Dotaz"));
    EXPECT_EQ(dialogs.messages[0].icon, MsgIcon::Question);
    EXPECT_EQ(dialogs.messages[0].buttons, MsgButtons::YesNo);

    EXPECT_FALSE(port->isVisible());
    EXPECT_EQ(channel.DevicePath(), com1.path()) << "COM2 closed, COM1 opened again";
    EXPECT_EQ(Child<QComboBox>("cb_com")->currentIndex(), 1);
    EXPECT_EQ(Child<QComboBox>("cb_baudrate")->currentText(), "9600");
    EXPECT_EQ(com1.baudRate(), 9600);
    EXPECT_EQ(settings.ReadInteger("PORT", "BAUDRATE", -1), 9600);
    EXPECT_EQ(settings.ReadInteger("PORT", "COM", -1), 1);
}

TEST_F(PortDialogTest, stornoNoKeepsTheNewAddressAndStoresIt) {
    Create();
    port->show();
    Pick("cb_da", 12);
    EXPECT_EQ(link.GetDestAddress(), 12);
    dialogs.answers = {MsgAnswer::No};
    QTest::mouseClick(Child<QPushButton>("tl_cancel"), Qt::LeftButton);
    EXPECT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(link.GetDestAddress(), 12);
    EXPECT_EQ(settings.ReadInteger("ADRESA", "DA", -1), 12);

    // Declining took a new snapshot: opened again, Storno asks nothing.
    port->show();
    QTest::mouseClick(Child<QPushButton>("tl_cancel"), Qt::LeftButton);
    EXPECT_EQ(dialogs.messages.size(), 1);
}

// Minimising and restoring is the window system's showing, not the program's: the snapshot taken
// when the dialog was opened still stands, so Storno can undo the changes made since.
TEST_F(PortDialogTest, restoringTheMinimisedDialogKeepsTheSnapshotOfItsOpening) {
    Create();
    port->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(port.get()));
    Pick("cb_da", 12);
    SpontaneousShows restored(port.get());
    port->showMinimized();
    port->showNormal();
    QApplication::processEvents();
    ASSERT_GE(restored.count, 1) << "the restore reached the dialog as the window system's showing";
    ASSERT_TRUE(port->isVisible());

    dialogs.answers = {MsgAnswer::Yes};
    QTest::mouseClick(Child<QPushButton>("tl_cancel"), Qt::LeftButton);
    ASSERT_EQ(dialogs.messages.size(), 1) << "the change since the opening is still offered for undoing";
    EXPECT_EQ(dialogs.messages[0].text, kQuestion);
    EXPECT_EQ(link.GetDestAddress(), 0);
    EXPECT_EQ(Child<QComboBox>("cb_da")->currentIndex(), 0);
    EXPECT_EQ(settings.ReadInteger("ADRESA", "DA", -1), 0);
}

TEST_F(PortDialogTest, stornoYesFromNoPortLeavesTheOpenedPortInUseAndStoresCom1) {
    settings.WriteInteger("PORT", "COM", 3);  // fails: no port chosen
    Create();
    port->show();
    Pick("cb_com", 2);
    EXPECT_EQ(channel.DevicePath(), com2.path());
    Pick("cb_sa", 4);
    dialogs.answers = {MsgAnswer::Yes};
    QTest::mouseClick(Child<QPushButton>("tl_cancel"), Qt::LeftButton);
    EXPECT_EQ(Child<QComboBox>("cb_com")->currentIndex(), 0);
    EXPECT_TRUE(channel.IsOpen());
    EXPECT_EQ(channel.DevicePath(), com2.path()) << "choosing no port leaves the open port in use";
    EXPECT_EQ(link.GetSourceAddress(), 0);
    EXPECT_EQ(settings.ReadInteger("PORT", "COM", -1), 1);
    EXPECT_EQ(settings.ReadInteger("ADRESA", "SA", -1), 0);
}

TEST_F(PortDialogTest, portFailureInAHandlerIsShownAndLeavesNoPortChosen) {
    Create();
    port->show();
    Pick("cb_com", 3);
    EXPECT_EQ(dialogs.exceptions, QStringList{QStringLiteral("Sériový port COM3 nelze otevřít")});
    EXPECT_EQ(Child<QComboBox>("cb_com")->currentIndex(), 0);
    // With no port, a baud change fails in re-initialisation named COM0; the rate is kept.
    Pick("cb_baudrate", Child<QComboBox>("cb_baudrate")->findText("4800"));
    EXPECT_EQ(dialogs.exceptions.last(), QStringLiteral("Nepodařila se reinicializace portu COM0"));
    port->accept();
    EXPECT_EQ(settings.ReadInteger("PORT", "BAUDRATE", -1), 4800);
    EXPECT_EQ(settings.ReadInteger("PORT", "COM", -1), 1);
}

TEST_F(PortDialogTest, searchStoppedAfterAddress40KeepsWhatItFoundAndTheChosenAddress) {
    Create();
    line.respond = [](const QByteArray& frame) { return StationsAnswer({5, 17, 60}, frame); };
    Pick("cb_da", 33);
    port->show();
    QTest::mouseClick(Child<QPushButton>("tl_najit"), Qt::LeftButton);
    EXPECT_FALSE(Child<QPushButton>("tl_ok")->isEnabled());
    EXPECT_FALSE(Child<QComboBox>("cb_com")->isEnabled());
    EXPECT_TRUE(Child<QPushButton>("tl_prerusit")->isEnabled());
    for (int a = 0; a <= 40; ++a) port->Timer1Timer();
    QTest::mouseClick(Child<QPushButton>("tl_prerusit"), Qt::LeftButton);

    EXPECT_FALSE(port->Searching());
    EXPECT_TRUE(Child<QPushButton>("tl_ok")->isEnabled());
    EXPECT_TRUE(Child<QComboBox>("cb_da")->isEnabled());
    EXPECT_FALSE(Child<QPushButton>("tl_prerusit")->isEnabled());
    EXPECT_EQ(GridText(5), "5");
    EXPECT_EQ(GridText(17), "17");
    EXPECT_EQ(GridText(16), " ");
    EXPECT_EQ(GridText(60), " ") << "not probed before the stop";
    EXPECT_EQ(link.GetDestAddress(), 33);
    EXPECT_EQ(Child<QComboBox>("cb_da")->currentIndex(), 33);

    // A new search starts over at 0 with a cleared grid.
    QTest::mouseClick(Child<QPushButton>("tl_najit"), Qt::LeftButton);
    EXPECT_EQ(GridText(5), " ");
    port->Timer1Timer();
    EXPECT_EQ(line.writes.last(), QByteArray::fromHex("100000696916")) << "address 0 is probed first";
}

TEST_F(PortDialogTest, closingTheDialogDuringASearchStopsIt) {
    Create();
    line.respond = [](const QByteArray& frame) { return StationsAnswer({}, frame); };
    port->show();
    QTest::mouseClick(Child<QPushButton>("tl_najit"), Qt::LeftButton);
    ASSERT_TRUE(port->Searching());
    port->close();
    EXPECT_FALSE(port->Searching());
    EXPECT_TRUE(Child<QPushButton>("tl_ok")->isEnabled());
    EXPECT_TRUE(dialogs.messages.isEmpty()) << "the close box asks nothing";
}

// The whole search over a real line: one probe per tick, about half a second for every
// address where nobody answers.
TEST(PortDialogSearch, fullSearchFindsTheSimulatedStations) {
    sim::Options options;
    options.addresses = {5, 17};
    sim::SimulatedBus bus(options);
    std::string problem;
    ASSERT_TRUE(bus.start(&problem)) << problem;

    QTemporaryDir dir;
    SettingsStore settings(dir.filePath("Velkast.ini"));
    settings.WriteInteger("ADRESA", "DA", 9);
    SerialChannel channel;
    channel.Devices().SetFixedPath(QString::fromStdString(bus.devicePath()));
    FakeDialogs dialogs;
    RegulatorImage image;
    Link link(channel, image, dialogs);
    PortDialog port(channel, link, settings, dialogs);
    port.FormCreate();
    port.show();
    QTest::mouseClick(port.findChild<QPushButton*>("tl_najit"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!port.Searching(), 120000);

    auto* grid = port.findChild<QTableWidget*>("str_tab");
    for (int a = 0; a < 127; ++a) {
        const QString expected = a == 5 || a == 17 ? QString::number(a) : QStringLiteral(" ");
        EXPECT_EQ(grid->item(a / 16, a % 16)->text(), expected) << a;
    }
    EXPECT_EQ(grid->item(1, 1)->text(), "17");
    EXPECT_TRUE(grid->item(7, 15)->text().isEmpty()) << "the last cell belongs to no address";
    EXPECT_EQ(link.GetDestAddress(), 9);
    EXPECT_EQ(port.DeviceAddress(), 9);
}

}  // namespace
