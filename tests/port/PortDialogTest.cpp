#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include "BusSearch.h"
#include "BusWait.h"
#include "FakeDialogs.h"
#include "LineBus.h"
#include "LineGate.h"
#include "PortDialog.h"
#include "PtyPeer.h"
#include "QtPrinters.h"
#include "ScriptedLine.h"
#include "SettingsStore.h"
#include "SimulatedLine.h"
#include "SpontaneousShows.h"
#include "TestFrames.h"

namespace {

const QString kQuestion =
    QStringLiteral("Byly provedeny změny v nastavení.\nOpravdu se chceš vrátit k původnímu nastavení?");
const QString kCom3Fails =
    QStringLiteral("Sériový port COM3 nelze otevřít: zařízení /nonexistent/tty3 neexistuje");

// The FDL status request the link writes to da from sa.
QByteArray ProbeFrame(int da, int sa) {
    QByteArray frame("\x10");
    frame.append(char(da)).append(char(sa)).append('\x69').append(char(da + sa + 0x69)).append('\x16');
    return frame;
}

// The dialog created as start-up creates it, over a bus thread of the derived fixture's making.
class PortDialogFixture : public ::testing::Test {
protected:
    void TearDown() override { port.reset(); }  // before the bus thread goes

    void Create(BusThread& bus) {
        port = std::make_unique<PortDialog>(bus, settings, dialogs);
        port->OpenStoredPort();
    }

    template <typename T>
    T* Child(const char* name) {
        T* child = port->findChild<T*>(QLatin1String(name));
        EXPECT_NE(child, nullptr) << name;
        return child;
    }

    // Picks an item as the user would; what it asks of the bus thread is on its way.
    void Pick(const char* name, int index) {
        auto* box = Child<QComboBox>(name);
        box->setCurrentIndex(index);
        emit box->activated(index);
    }

    int BaudIndex(const char* rate) { return Child<QComboBox>("cb_baudrate")->findText(rate); }

    QString GridText(int address) {
        return Child<QTableWidget>("str_tab")->item(address / 16, address % 16)->text();
    }

    // Every control but Přerušit usable, as between searches.
    void ExpectIdle() {
        for (const char* name : {"tl_ok", "tl_cancel", "tl_najit"})
            EXPECT_TRUE(Child<QPushButton>(name)->isEnabled()) << name;
        for (const char* name : {"cb_com", "cb_baudrate", "cb_da", "cb_sa"})
            EXPECT_TRUE(Child<QComboBox>(name)->isEnabled()) << name;
        EXPECT_FALSE(Child<QPushButton>("tl_prerusit")->isEnabled());
    }

    QTemporaryDir dir;
    SettingsStore settings{dir.filePath("Velkast.ini")};
    FakeDialogs dialogs;
    std::unique_ptr<PortDialog> port;
};

// Real serial devices: COM1 and COM2 on pseudo-terminals, COM3 a device that does not exist.
class PortDialogTest : public PortDialogFixture {
protected:
    PortDialogTest() {
        bus.Channel().Devices().SetOverrides(
            {{"COM1", com1.path()}, {"COM2", com2.path()}, {"COM3", "/nonexistent/tty3"}});
        bus.Start();
    }

    void Create() { PortDialogFixture::Create(bus); }
    SerialChannel& Channel() { return bus.Channel(); }  // read only once the bus has settled

    // What the device at peer's end receives when the device address is probed now.
    QByteArray DeviceProbeOn(PtyPeer& peer) {
        EXPECT_TRUE(AwaitEnd(bus, bus.ProbeDevice(nullptr, {}))) << "the probe ended";
        return peer.read(50);  // written and drained before the probe's read began
    }

    PtyPeer com1;
    PtyPeer com2;
    BusThread bus;
};

TEST_F(PortDialogTest, firstRunOpensCom1At9600WithAddressesZero) {
    Create();
    ASSERT_TRUE(Settle(bus));
    EXPECT_TRUE(dialogs.exceptions.isEmpty());
    EXPECT_TRUE(Channel().IsOpen());
    EXPECT_EQ(Channel().DevicePath(), com1.path());
    EXPECT_EQ(com1.baudRate(), 9600);
    EXPECT_EQ(Child<QComboBox>("cb_com")->currentIndex(), 1);
    EXPECT_EQ(Child<QComboBox>("cb_baudrate")->currentText(), "9600");
    EXPECT_EQ(Child<QComboBox>("cb_baudrate")->count(), 14);
    EXPECT_EQ(Child<QComboBox>("cb_da")->count(), 127);
    EXPECT_EQ(bus.State().destAddress, 0);
    EXPECT_EQ(bus.State().sourceAddress, 0);
    EXPECT_EQ(DeviceProbeOn(com1), ProbeFrame(0, 0));
}

TEST_F(PortDialogTest, storedPortThatDoesNotExistIsNamedAndEveryTransactionFails) {
    settings.WriteInteger("PORT", "COM", 3);
    settings.WriteInteger("ADRESA", "DA", 7);
    Create();
    EXPECT_TRUE(dialogs.exceptions.isEmpty()) << "the failure comes with the opening's result";
    ASSERT_TRUE(Settle(bus));
    EXPECT_EQ(dialogs.exceptions, QStringList{kCom3Fails});
    EXPECT_EQ(Child<QComboBox>("cb_com")->currentIndex(), 0);
    EXPECT_EQ(bus.State().index, 0);
    EXPECT_EQ(Channel().PortIndex(), 0);
    EXPECT_EQ(bus.State().destAddress, 7) << "the addresses are set before the port is opened";

    // With no port open, nothing gets through.
    Awaited<ProbeAnswer> probe;
    bus.ProbeDevice(&probe, probe.Take());
    EXPECT_FALSE(probe.Get().ok);

    // Opening and closing the dialog without choosing a port stores COM1.
    port->show();
    port->reject();
    ASSERT_TRUE(Settle(bus));
    EXPECT_EQ(settings.ReadInteger("PORT", "COM", -1), 1);
    EXPECT_EQ(settings.ReadInteger("ADRESA", "DA", -1), 7);

    // The link itself holds the stored address.
    ASSERT_TRUE(AwaitEnd(bus, bus.OpenPort(1)));
    EXPECT_EQ(DeviceProbeOn(com1), ProbeFrame(7, 0));
}

TEST_F(PortDialogTest, oddStoredBaudRateIsAppliedWithNoSelection) {
    settings.WriteInteger("PORT", "BAUDRATE", 14400);
    Create();
    ASSERT_TRUE(Settle(bus));
    EXPECT_TRUE(Channel().IsOpen());
    EXPECT_EQ(Channel().PortBaudRate(), 14400);
    EXPECT_EQ(bus.State().baudRate, 14400);
    EXPECT_EQ(Child<QComboBox>("cb_baudrate")->currentIndex(), -1);
}

TEST_F(PortDialogTest, stornoWithoutChangesAsksNothing) {
    Create();
    ASSERT_TRUE(Settle(bus));
    port->show();
    QTest::mouseClick(Child<QPushButton>("tl_cancel"), Qt::LeftButton);
    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_FALSE(port->isVisible());
    EXPECT_EQ(settings.ReadInteger("PORT", "BAUDRATE", -1), 9600);
}

TEST_F(PortDialogTest, stornoYesRevertsBaudRateAndPort) {
    Create();
    ASSERT_TRUE(Settle(bus));
    port->show();
    Pick("cb_baudrate", BaudIndex("19200"));
    ASSERT_TRUE(Settle(bus));
    EXPECT_EQ(com1.baudRate(), 19200);
    Pick("cb_com", 2);
    ASSERT_TRUE(Settle(bus));
    EXPECT_EQ(Channel().DevicePath(), com2.path());

    dialogs.answers = {MsgAnswer::Yes};
    QTest::keyClick(port.get(), Qt::Key_Escape);  // Esc is Storno
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages[0].text, kQuestion);
    EXPECT_EQ(dialogs.messages[0].caption, QStringLiteral("Dotaz"));
    EXPECT_EQ(dialogs.messages[0].icon, MsgIcon::Question);
    EXPECT_EQ(dialogs.messages[0].buttons, MsgButtons::YesNo);

    EXPECT_FALSE(port->isVisible());
    EXPECT_EQ(settings.ReadInteger("PORT", "BAUDRATE", -1), 9600);
    EXPECT_EQ(settings.ReadInteger("PORT", "COM", -1), 1);
    ASSERT_TRUE(Settle(bus));
    EXPECT_EQ(Channel().DevicePath(), com1.path()) << "COM2 closed, COM1 opened again";
    EXPECT_EQ(Child<QComboBox>("cb_com")->currentIndex(), 1);
    EXPECT_EQ(Child<QComboBox>("cb_baudrate")->currentText(), "9600");
    EXPECT_EQ(com1.baudRate(), 9600);
    EXPECT_TRUE(dialogs.exceptions.isEmpty());
}

TEST_F(PortDialogTest, stornoNoKeepsTheNewAddressAndStoresIt) {
    Create();
    ASSERT_TRUE(Settle(bus));
    port->show();
    Pick("cb_da", 12);
    EXPECT_EQ(bus.State().destAddress, 12);
    dialogs.answers = {MsgAnswer::No};
    QTest::mouseClick(Child<QPushButton>("tl_cancel"), Qt::LeftButton);
    EXPECT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(bus.State().destAddress, 12);
    EXPECT_EQ(settings.ReadInteger("ADRESA", "DA", -1), 12);
    EXPECT_EQ(DeviceProbeOn(com1), ProbeFrame(12, 0));

    // Declining took a new snapshot: opened again, Storno asks nothing.
    port->show();
    QTest::mouseClick(Child<QPushButton>("tl_cancel"), Qt::LeftButton);
    EXPECT_EQ(dialogs.messages.size(), 1);
}

// Minimising and restoring is the window system's showing, not the program's: the snapshot taken
// when the dialog was opened still stands, so Storno can undo the changes made since.
// Each connection the dialog closes on goes first in the recent ones, with the site's note; one
// chosen from the list sets port, rate and address as the lists do (Storno offers them back), and
// one chosen from the File menu, with the dialog hidden, is stored at once.
TEST_F(PortDialogTest, recentConnectionsAreKeptWithTheirNoteAndChosenInOneStep) {
    const QString note = QStringLiteral("Kotelna Na Příkopě");
    Create();
    ASSERT_TRUE(Settle(bus));
    EXPECT_FALSE(Child<QComboBox>("cb_nedavna")->isEnabled()) << "nothing to choose on a first run";
    port->show();
    Pick("cb_com", 2);
    Pick("cb_baudrate", BaudIndex("19200"));
    Pick("cb_da", 5);
    Child<QLineEdit>("ed_poznamka")->setText(note);
    QTest::mouseClick(Child<QPushButton>("tl_ok"), Qt::LeftButton);
    ASSERT_TRUE(Settle(bus));
    EXPECT_EQ(settings.ReadInteger("NEDAVNA", "1/COM", -1), 2);
    EXPECT_EQ(settings.ReadInteger("NEDAVNA", "1/BAUDRATE", -1), 19200);
    EXPECT_EQ(settings.ReadInteger("NEDAVNA", "1/DA", -1), 5);
    EXPECT_EQ(settings.ReadText("NEDAVNA", "1/POZNAMKA"), note);

    port->show();
    EXPECT_EQ(Child<QLineEdit>("ed_poznamka")->text(), note) << "the note of the connection in force";
    Pick("cb_com", 1);
    Pick("cb_baudrate", BaudIndex("9600"));
    Pick("cb_da", 0);
    EXPECT_EQ(Child<QLineEdit>("ed_poznamka")->text(), QString()) << "another link, no note of its own";
    QSignalSpy changed(port.get(), &PortDialog::recentConnectionsChanged);
    QTest::mouseClick(Child<QPushButton>("tl_ok"), Qt::LeftButton);
    ASSERT_TRUE(Settle(bus));
    const QStringList texts{QStringLiteral("COM1 · 9600 Bd · adresa 0"),
                            QStringLiteral("COM2 · 19200 Bd · adresa 5 · ") + note};
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toStringList(), texts);

    port->show();
    auto* list = Child<QComboBox>("cb_nedavna");
    ASSERT_EQ(list->count(), 2);
    for (int i = 0; i < texts.size(); ++i) EXPECT_EQ(list->itemText(i), texts[i]);
    Pick("cb_nedavna", 1);
    ASSERT_TRUE(Settle(bus));
    EXPECT_EQ(Channel().DevicePath(), com2.path());
    EXPECT_EQ(com2.baudRate(), 19200);
    EXPECT_EQ(bus.State().destAddress, 5);
    EXPECT_EQ(Child<QComboBox>("cb_com")->currentIndex(), 2);
    EXPECT_EQ(Child<QComboBox>("cb_baudrate")->currentText(), "19200");
    EXPECT_EQ(Child<QComboBox>("cb_da")->currentIndex(), 5);
    EXPECT_EQ(Child<QLineEdit>("ed_poznamka")->text(), note);
    EXPECT_EQ(settings.ReadInteger("PORT", "COM", -1), 1) << "stored when the dialog closes";
    dialogs.answers = {MsgAnswer::Yes};
    QTest::mouseClick(Child<QPushButton>("tl_cancel"), Qt::LeftButton);
    ASSERT_EQ(dialogs.messages.size(), 1);
    ASSERT_TRUE(Settle(bus));
    EXPECT_EQ(Channel().DevicePath(), com1.path());
    EXPECT_EQ(com1.baudRate(), 9600);
    EXPECT_EQ(bus.State().destAddress, 0);

    // From the File menu: the dialog stays hidden and the choice is stored at once.
    ASSERT_FALSE(port->isVisible());
    port->UseRecent(1);
    ASSERT_TRUE(Settle(bus));
    EXPECT_EQ(Channel().DevicePath(), com2.path());
    EXPECT_EQ(com2.baudRate(), 19200);
    EXPECT_EQ(bus.State().destAddress, 5);
    EXPECT_EQ(settings.ReadInteger("PORT", "COM", -1), 2);
    EXPECT_EQ(settings.ReadInteger("PORT", "BAUDRATE", -1), 19200);
    EXPECT_EQ(settings.ReadInteger("ADRESA", "DA", -1), 5);
    EXPECT_EQ(port->RecentTexts(), (QStringList{texts[1], texts[0]}));
    port->UseRecent(7);  // no such entry: nothing changes
    ASSERT_TRUE(Settle(bus));
    EXPECT_EQ(bus.State().destAddress, 5);
    EXPECT_TRUE(dialogs.exceptions.isEmpty());
}

TEST_F(PortDialogTest, restoringTheMinimisedDialogKeepsTheSnapshotOfItsOpening) {
    Create();
    ASSERT_TRUE(Settle(bus));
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
    EXPECT_EQ(bus.State().destAddress, 0);
    EXPECT_EQ(Child<QComboBox>("cb_da")->currentIndex(), 0);
    EXPECT_EQ(settings.ReadInteger("ADRESA", "DA", -1), 0);
    EXPECT_EQ(DeviceProbeOn(com1), ProbeFrame(0, 0));
}

TEST_F(PortDialogTest, stornoYesFromNoPortLeavesTheOpenedPortInUseAndStoresCom1) {
    settings.WriteInteger("PORT", "COM", 3);  // fails: no port chosen
    Create();
    ASSERT_TRUE(Settle(bus));
    port->show();
    Pick("cb_com", 2);
    ASSERT_TRUE(Settle(bus));
    EXPECT_EQ(Channel().DevicePath(), com2.path());
    Pick("cb_sa", 4);
    dialogs.answers = {MsgAnswer::Yes};
    QTest::mouseClick(Child<QPushButton>("tl_cancel"), Qt::LeftButton);
    ASSERT_TRUE(Settle(bus));
    EXPECT_EQ(Child<QComboBox>("cb_com")->currentIndex(), 0);
    EXPECT_TRUE(Channel().IsOpen());
    EXPECT_EQ(Channel().DevicePath(), com2.path()) << "choosing no port leaves the open port in use";
    EXPECT_EQ(bus.State().sourceAddress, 0);
    EXPECT_EQ(settings.ReadInteger("PORT", "COM", -1), 1);
    EXPECT_EQ(settings.ReadInteger("ADRESA", "SA", -1), 0);
    EXPECT_EQ(DeviceProbeOn(com2), ProbeFrame(0, 0));
}

TEST_F(PortDialogTest, portFailureInAHandlerIsShownAndLeavesNoPortChosen) {
    Create();
    ASSERT_TRUE(Settle(bus));
    port->show();
    Pick("cb_com", 3);
    EXPECT_TRUE(dialogs.exceptions.isEmpty()) << "shown when the opening has ended";
    ASSERT_TRUE(Settle(bus));
    EXPECT_EQ(dialogs.exceptions, QStringList{kCom3Fails});
    EXPECT_EQ(Child<QComboBox>("cb_com")->currentIndex(), 0);
    // With no port, a baud change fails in re-initialisation named COM0; the rate is kept.
    Pick("cb_baudrate", BaudIndex("4800"));
    ASSERT_TRUE(Settle(bus));
    EXPECT_EQ(dialogs.exceptions.last(),
              QStringLiteral("Nepodařila se reinicializace portu COM0: port není otevřen"));
    port->accept();
    EXPECT_EQ(settings.ReadInteger("PORT", "BAUDRATE", -1), 4800);
    EXPECT_EQ(settings.ReadInteger("PORT", "COM", -1), 1);
}

// OK pressed before a failing opening has ended: the port is stored as the opening ended, not
// as it was asked.
TEST_F(PortDialogTest, closedBeforeAFailingOpeningEndedStoresCom1) {
    Create();
    ASSERT_TRUE(Settle(bus));
    port->show();
    Pick("cb_com", 3);
    port->accept();
    ASSERT_TRUE(Settle(bus));
    EXPECT_EQ(dialogs.exceptions, QStringList{kCom3Fails});
    EXPECT_EQ(settings.ReadInteger("PORT", "COM", -1), 1);
    EXPECT_EQ(bus.State().index, 1);
}

// Port changes asked one after another, each before the one before it has ended (the user
// quicker than the bus thread): every failure is shown once, and the list ends showing what
// the channel holds.
struct ChoicesCase {
    const char* name;
    QList<std::pair<const char*, int>> picks;  // list, item
    int shownPort;
    QStringList exceptions;
    QString device;  // the device in use at the end: "COM1", "COM2"
    friend void PrintTo(const ChoicesCase& c, std::ostream* os) { *os << c.name; }
};

class PortChoices : public PortDialogTest, public ::testing::WithParamInterface<ChoicesCase> {};

TEST_P(PortChoices, theListShowsThePortOfTheLastChoiceOnceAllHaveEnded) {
    Create();
    ASSERT_TRUE(Settle(bus));
    port->show();
    for (const auto& [name, index] : GetParam().picks) Pick(name, index);
    ASSERT_TRUE(Settle(bus));
    EXPECT_EQ(dialogs.exceptions, GetParam().exceptions);
    EXPECT_EQ(Child<QComboBox>("cb_com")->currentIndex(), GetParam().shownPort);
    EXPECT_EQ(bus.State().index, GetParam().shownPort);
    EXPECT_EQ(Channel().IsOpen(), !GetParam().device.isEmpty());
    if (!GetParam().device.isEmpty()) {
        EXPECT_EQ(Channel().DevicePath(), GetParam().device == "COM1" ? com1.path() : com2.path());
    }
    port->accept();
    EXPECT_EQ(settings.ReadInteger("PORT", "COM", -1), std::max(GetParam().shownPort, 1));
}

INSTANTIATE_TEST_SUITE_P(
    Port, PortChoices,
    ::testing::Values(
        ChoicesCase{"failureThenAPortThatOpens", {{"cb_com", 3}, {"cb_com", 2}}, 2, {kCom3Fails}, "COM2"},
        ChoicesCase{"aPortThatOpensThenFailure", {{"cb_com", 2}, {"cb_com", 3}}, 0, {kCom3Fails}, ""},
        ChoicesCase{
            "failureThenABaudRate",
            {{"cb_com", 3}, {"cb_baudrate", 5}},
            0,
            {kCom3Fails, QStringLiteral("Nepodařila se reinicializace portu COM0: port není otevřen")},
            ""},
        ChoicesCase{"failureThenNoPort", {{"cb_com", 3}, {"cb_com", 0}}, 0, {kCom3Fails}, ""}),
    [](const auto& tested) { return std::string(tested.param.name); });

// The changes reach the channel in the order made, and the probes follow them: a search after
// a change of port and rate goes out on the new port at the new rate, and Storno's restore
// makes the next transaction go out on the first port again.
TEST_F(PortDialogTest, portAndRateChangesGoOutInOrderWithTheProbes) {
    Create();
    ASSERT_TRUE(Settle(bus));
    port->show();
    Pick("cb_com", 2);
    Pick("cb_baudrate", BaudIndex("19200"));
    QSignalSpy results(&bus, &BusThread::ended);
    QTest::mouseClick(Child<QPushButton>("tl_najit"), Qt::LeftButton);
    // Both changes and the first probe.
    ASSERT_TRUE(WaitForResults(bus, [&] { return results.count() >= 3; }));
    QTest::mouseClick(Child<QPushButton>("tl_prerusit"), Qt::LeftButton);
    ASSERT_TRUE(Settle(bus));
    EXPECT_TRUE(com2.read(50).startsWith(ProbeFrame(0, 0)));
    EXPECT_EQ(com2.baudRate(), 19200);
    EXPECT_TRUE(com1.read(50).isEmpty());

    dialogs.answers = {MsgAnswer::Yes};
    QTest::mouseClick(Child<QPushButton>("tl_cancel"), Qt::LeftButton);
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(DeviceProbeOn(com1), ProbeFrame(0, 0));
    EXPECT_EQ(com1.baudRate(), 9600);
    EXPECT_TRUE(com2.read(50).isEmpty());
    EXPECT_TRUE(dialogs.exceptions.isEmpty());
}

// The system's ports as a fake port list and a by-id folder of its own report them: a USB
// adapter (a pseudo-terminal the list reports, with its stable name), a built-in port, a stable
// name whose device is gone, and one whose device the list does not report (a pseudo-terminal
// standing in for an adapter).
class PortListTest : public PortDialogTest {
protected:
    static constexpr int kBuiltIn = 9, kUsb = 10, kGone = 11, kUnlisted = 12, kTyping = 13;

    PortListTest() {
        Link("usb-FTDI_FT232R_USB_UART_A1B2C3-if00-port0", usb.path());
        Link("usb-Prolific_Gone_Cable_77-if00-port0", "/nonexistent/ttyUSB9");
        Link("usb-Test_Adapter_123-if00-port0", unlisted.path());
        records = {{"ttyUSB0", usb.path(), "FT232R USB UART", "FTDI", "A1B2C3", 0x0403, 0x6001},
                   {"ttyS0", "/nonexistent/ttyS0", {}, {}, {}, -1, -1}};
    }

    void Link(const QString& name, const QString& target) { EXPECT_TRUE(QFile::link(target, ById(name))); }
    QString ById(const QString& name) const { return byId.filePath(name); }
    QString UsbPath() const { return ById("usb-FTDI_FT232R_USB_UART_A1B2C3-if00-port0"); }
    QString UnlistedPath() const { return ById("usb-Test_Adapter_123-if00-port0"); }

    PortDialog::PortSource Source() {
        return [this] {
            ++listings;
            return SystemPorts::List(records, byId.path());
        };
    }

    // The dialog created as start-up creates it, over bus.
    void CreateOn(BusThread& on) {
        port = std::make_unique<PortDialog>(on, settings, dialogs);
        port->SetPortSource(Source());
        port->OpenStoredPort();
    }
    void Create() { CreateOn(bus); }

    // The next start of the program: this run's port closed, a new bus thread and dialog over
    // the same settings.
    void Restart() {
        port.reset();
        ASSERT_TRUE(AwaitEnd(bus, bus.ClosePort()));
        next = std::make_unique<BusThread>();
        next->Start();
        CreateOn(*next);
        ASSERT_TRUE(Settle(*next));
    }

    QComboBox* Ports() { return Child<QComboBox>("cb_com"); }
    QString Line(int item) { return Ports()->itemText(item); }
    bool IniHasPath() const {
        return QSettings(settings.FileName(), QSettings::IniFormat).contains("PORT/CESTA");
    }

    PtyPeer usb;
    PtyPeer unlisted;
    QTemporaryDir byId;
    QList<PortRecord> records;
    int listings = 0;
    std::unique_ptr<BusThread> next;  // gone after the dialog
    void TearDown() override {
        port.reset();
        next.reset();
    }
};

TEST_F(PortListTest, theListKeepsItsFixedPlacesThenTheSystemsPortsThenTheTypingEntry) {
    Create();
    ASSERT_TRUE(Settle(bus));
    QComboBox* list = Ports();
    const QString unlistedName =
        unlisted.path().startsWith("/dev/") ? unlisted.path().mid(5) : unlisted.path();
    const QStringList texts{"žádný port",
                            "COM 1",
                            "COM 2",
                            "COM 3",
                            "COM 4",
                            "COM 5",
                            "COM 6",
                            "COM 7",
                            "COM 8",
                            "ttyS0",
                            "ttyUSB0 – FT232R USB UART, FTDI",
                            "ttyUSB9 – Gone Cable, Prolific (odpojeno)",
                            unlistedName + " – Adapter, Test",
                            "zadat cestu…"};
    ASSERT_EQ(list->count(), texts.size());
    for (int i = 0; i < texts.size(); ++i) EXPECT_EQ(Line(i), texts[i]) << i;
    // The closed list shows a system port by its name, which fits.
    EXPECT_EQ(list->itemData(kUsb, PortDialog::kPortNameRole).toString(), "ttyUSB0");
    EXPECT_EQ(list->itemData(kUnlisted, PortDialog::kPortNameRole).toString(), unlistedName);
    EXPECT_EQ(list->currentIndex(), 1) << "the stored COM1, as ever";
    EXPECT_EQ(list->itemData(kBuiltIn).toString(), "/nonexistent/ttyS0");
    EXPECT_EQ(list->itemData(kUsb).toString(), UsbPath());
    EXPECT_EQ(list->itemData(kUnlisted).toString(), UnlistedPath());
    const QString tip = list->itemData(kUsb, Qt::ToolTipRole).toString();
    for (const QString& part :
         {UsbPath(), QStringLiteral("sériové číslo A1B2C3"), QStringLiteral("USB 0403:6001")})
        EXPECT_TRUE(tip.contains(part)) << tip.toStdString();
    // The drop-down is wide enough for the longest entry, though the box keeps its size.
    EXPECT_EQ(list->width(), 100);
    EXPECT_GE(list->view()->minimumWidth(), list->fontMetrics().horizontalAdvance(texts[kGone]));
}

TEST_F(PortListTest, aSystemPortIsOpenedAndStoredByItsStableNameAndReopenedAtTheNextStart) {
    Create();
    ASSERT_TRUE(Settle(bus));
    port->show();
    Pick("cb_com", kUsb);
    ASSERT_TRUE(Settle(bus));
    EXPECT_TRUE(dialogs.exceptions.isEmpty());
    EXPECT_EQ(Channel().DevicePath(), UsbPath());
    EXPECT_EQ(DeviceProbeOn(usb), ProbeFrame(0, 0));
    port->accept();
    EXPECT_EQ(settings.ReadText("PORT", "CESTA"), UsbPath());
    EXPECT_EQ(settings.ReadInteger("PORT", "COM", -1), 1) << "the number keeps its meaning";

    Restart();
    EXPECT_TRUE(dialogs.exceptions.isEmpty());
    EXPECT_EQ(next->Channel().DevicePath(), UsbPath());
    EXPECT_EQ(Ports()->currentIndex(), kUsb);
    EXPECT_TRUE(AwaitEnd(*next, next->ProbeDevice(nullptr, {})));
    EXPECT_EQ(usb.read(50), ProbeFrame(0, 0));
}

// A path typed is opened and stored by its stable name where the system has one.
struct TypedCase {
    const char* name;
    bool withStableName;
    friend void PrintTo(const TypedCase& c, std::ostream* os) { *os << c.name; }
};

class TypedPath : public PortListTest, public ::testing::WithParamInterface<TypedCase> {};

TEST_P(TypedPath, opensIsStoredByItsStableNameAndReopensAtTheNextStart) {
    PtyPeer& device = GetParam().withStableName ? unlisted : com2;
    const QString stored = GetParam().withStableName ? UnlistedPath() : com2.path();
    Create();
    ASSERT_TRUE(Settle(bus));
    port->show();
    dialogs.texts = {device.path()};
    Pick("cb_com", kTyping);
    ASSERT_EQ(dialogs.textLabels, QStringList{QStringLiteral("Cesta k zařízení (např. /dev/ttyUSB0):")});
    ASSERT_TRUE(Settle(bus));
    EXPECT_TRUE(dialogs.exceptions.isEmpty());
    EXPECT_EQ(Channel().DevicePath(), stored);
    EXPECT_EQ(Ports()->currentData().toString(), stored);
    EXPECT_EQ(Ports()->currentIndex(), GetParam().withStableName ? kUnlisted : kTyping)
        << "a listed port's own entry, else one for the path just before the typing entry";
    EXPECT_EQ(DeviceProbeOn(device), ProbeFrame(0, 0));
    port->accept();
    EXPECT_EQ(settings.ReadText("PORT", "CESTA"), stored);

    Restart();
    EXPECT_TRUE(dialogs.exceptions.isEmpty());
    EXPECT_EQ(next->Channel().DevicePath(), stored);
    EXPECT_EQ(Ports()->currentData().toString(), stored);
    EXPECT_EQ(Ports()->itemText(Ports()->count() - 1), "zadat cestu…") << "the typing entry stays last";
    ASSERT_TRUE(AwaitEnd(*next, next->ProbeDevice(nullptr, {})));
    EXPECT_EQ(device.read(50), ProbeFrame(0, 0));
}

INSTANTIATE_TEST_SUITE_P(Port, TypedPath,
                         ::testing::Values(TypedCase{"deviceWithAStableName", true},
                                           TypedCase{"deviceWithNone", false}),
                         [](const auto& tested) { return std::string(tested.param.name); });

TEST_F(PortListTest, aCancelledTypingPutsTheListBackAndChangesNothing) {
    Create();
    ASSERT_TRUE(Settle(bus));
    port->show();
    int shownWhileAsked = -1;
    dialogs.whileTextAsked = [&] { shownWhileAsked = Ports()->currentIndex(); };
    Pick("cb_com", kTyping);
    EXPECT_EQ(dialogs.textLabels.size(), 1);
    EXPECT_EQ(shownWhileAsked, 1) << "the port in use, not the typing entry";
    EXPECT_EQ(Ports()->currentIndex(), 1);
    EXPECT_EQ(bus.State().index, 1);
    EXPECT_TRUE(bus.State().path.isEmpty());
    port->reject();
    EXPECT_TRUE(dialogs.messages.isEmpty()) << "nothing to undo";
    ASSERT_TRUE(Settle(bus));
    EXPECT_EQ(Channel().DevicePath(), com1.path());
    EXPECT_FALSE(IniHasPath());
}

TEST_F(PortListTest, aPathThatFailsShowsWhyAndLeavesNoPortStoredAsCom1) {
    Create();
    ASSERT_TRUE(Settle(bus));
    port->show();
    Pick("cb_com", kGone);
    ASSERT_TRUE(Settle(bus));
    const QString gone = ById("usb-Prolific_Gone_Cable_77-if00-port0");
    EXPECT_EQ(dialogs.exceptions,
              QStringList{QStringLiteral("Sériový port %1 nelze otevřít: zařízení neexistuje").arg(gone)});
    EXPECT_EQ(Ports()->currentIndex(), 0);
    EXPECT_TRUE(bus.State().path.isEmpty());
    port->accept();
    EXPECT_EQ(settings.ReadInteger("PORT", "COM", -1), 1);
    EXPECT_FALSE(IniHasPath());
}

TEST_F(PortListTest, choosingACOMPortAgainDropsTheStoredPath) {
    settings.WriteText("PORT", "CESTA", UsbPath());
    settings.WriteInteger("PORT", "COM", 3);
    Create();
    ASSERT_TRUE(Settle(bus));
    EXPECT_EQ(Channel().DevicePath(), UsbPath()) << "the stored path before the number";
    port->show();
    Pick("cb_com", 2);
    port->accept();
    ASSERT_TRUE(Settle(bus));
    EXPECT_EQ(Channel().DevicePath(), com2.path());
    EXPECT_EQ(settings.ReadInteger("PORT", "COM", -1), 2);
    EXPECT_FALSE(IniHasPath());
}

// Storno with Yes puts back a COM port left for a path, and a path left for a COM port, with
// the number stored beside it.
struct StornoCase {
    const char* name;
    bool startOnPath;
    friend void PrintTo(const StornoCase& c, std::ostream* os) { *os << c.name; }
};

class PathStorno : public PortListTest, public ::testing::WithParamInterface<StornoCase> {};

TEST_P(PathStorno, yesPutsThePortOfTheOpeningBack) {
    const bool onPath = GetParam().startOnPath;
    settings.WriteInteger("PORT", "COM", 3);  // COM3 fails; beside a path it is only stored
    if (onPath)
        settings.WriteText("PORT", "CESTA", UsbPath());
    else
        settings.WriteInteger("PORT", "COM", 1);
    Create();
    ASSERT_TRUE(Settle(bus));
    port->show();
    Pick("cb_com", onPath ? 2 : kUsb);
    ASSERT_TRUE(Settle(bus));
    EXPECT_EQ(Channel().DevicePath(), onPath ? com2.path() : UsbPath());
    dialogs.answers = {MsgAnswer::Yes};
    QTest::mouseClick(Child<QPushButton>("tl_cancel"), Qt::LeftButton);
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages[0].text, kQuestion);
    ASSERT_TRUE(Settle(bus));
    EXPECT_TRUE(dialogs.exceptions.isEmpty());
    EXPECT_EQ(Channel().DevicePath(), onPath ? UsbPath() : com1.path());
    EXPECT_EQ(Ports()->currentIndex(), onPath ? kUsb : 1);
    EXPECT_EQ(settings.ReadInteger("PORT", "COM", -1), onPath ? 3 : 1);
    EXPECT_EQ(IniHasPath(), onPath);
    EXPECT_EQ(settings.ReadText("PORT", "CESTA"), onPath ? UsbPath() : QString());
}

INSTANTIATE_TEST_SUITE_P(Port, PathStorno,
                         ::testing::Values(StornoCase{"fromAPathToACOMPort", true},
                                           StornoCase{"fromACOMPortToAPath", false}),
                         [](const auto& tested) { return std::string(tested.param.name); });

// The list is read again when the program shows the dialog, not when the window system restores
// it; the port chosen stays listed when the system no longer reports it.
TEST_F(PortListTest, theListIsReadAgainAtEachShowingAndKeepsThePortChosen) {
    Create();
    ASSERT_TRUE(Settle(bus));
    EXPECT_EQ(listings, 1);
    port->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(port.get()));
    EXPECT_EQ(listings, 2);
    Pick("cb_com", kUsb);
    ASSERT_TRUE(Settle(bus));
    SpontaneousShows restored(port.get());
    port->showMinimized();
    port->showNormal();
    QApplication::processEvents();
    ASSERT_GE(restored.count, 1);
    EXPECT_EQ(listings, 2) << "not read again at a restore";
    port->accept();

    // The adapter is pulled: the list no longer reports it, and udev takes its stable name away.
    records.removeFirst();
    ASSERT_TRUE(QFile::remove(UsbPath()));
    records.append({"ttyACM0", "/nonexistent/ttyACM0", "Modem", "Acme", {}, 0x1234, 0x0001});
    port->show();
    EXPECT_EQ(listings, 3);
    QComboBox* list = Ports();
    EXPECT_EQ(Line(kBuiltIn), "ttyACM0 – Modem, Acme") << "a port that came is listed";
    EXPECT_EQ(list->currentData().toString(), UsbPath()) << "the port chosen is still shown";
    EXPECT_EQ(list->currentText(), UsbPath());
    EXPECT_EQ(list->findText("ttyUSB0 – FT232R USB UART, FTDI"), -1);
    EXPECT_EQ(list->itemText(list->count() - 1), "zadat cestu…");
    port->reject();
    EXPECT_TRUE(dialogs.messages.isEmpty()) << "nothing changed since the showing";
    EXPECT_EQ(settings.ReadText("PORT", "CESTA"), UsbPath());
}

// Arrowing through the closed list only shows the ports; Enter opens the one shown, and leaving
// the list unchosen shows the port in use again.
TEST_F(PortListTest, arrowsShowThePortsAndOnlyEnterOpensOne) {
    Create();
    ASSERT_TRUE(Settle(bus));
    port->show();
    port->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(port.get()));
    QComboBox* list = Ports();
    list->setFocus();
    ASSERT_EQ(list->currentIndex(), 1);
    QSignalSpy activated(list, &QComboBox::activated);
    for (int i = 0; i < 3; ++i) QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Up);
    EXPECT_EQ(list->currentIndex(), 3) << "COM 3 shown";
    EXPECT_EQ(Child<QLabel>("lb_cesta")->text(), "Zařízení: /nonexistent/tty3") << "the device it opens";
    ASSERT_TRUE(Settle(bus));
    EXPECT_TRUE(activated.isEmpty());
    EXPECT_TRUE(dialogs.exceptions.isEmpty()) << "no port opened, none failed";
    EXPECT_EQ(bus.State().index, 1);

    QTest::keyClick(list, Qt::Key_Return);
    ASSERT_TRUE(Settle(bus));
    EXPECT_EQ(activated.count(), 1);
    EXPECT_EQ(dialogs.exceptions, QStringList{kCom3Fails}) << "COM 3 chosen and tried";
    EXPECT_TRUE(port->isVisible()) << "Enter choosing a port does not close the dialog";

    // Shown and left by Tab: the port in use is shown again, nothing opened.
    Pick("cb_com", 2);
    ASSERT_TRUE(Settle(bus));
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(list->currentIndex(), 3);
    QTest::keyClick(list, Qt::Key_Tab);
    EXPECT_EQ(list->currentIndex(), 2);
    ASSERT_TRUE(Settle(bus));
    EXPECT_EQ(dialogs.exceptions.size(), 1);
    EXPECT_EQ(Channel().DevicePath(), com2.path());
    EXPECT_EQ(Child<QLabel>("lb_cesta")->text(), "Zařízení: " + com2.path());
}

// The device a COM number leads to is listed once, as that number, described in its tooltip; a
// path typed is shown whole.
TEST_F(PortListTest, aDeviceIsListedOnceAndATypedPathShowsWhole) {
    records.append({"ttyS1", com2.path(), "16550A UART", {}, {}, -1, -1});
    Create();
    ASSERT_TRUE(Settle(bus));
    QComboBox* list = Ports();
    EXPECT_EQ(list->count(), kTyping + 1) << "no second item for COM 2's device";
    EXPECT_EQ(list->findText("ttyS1 – 16550A UART"), -1);
    EXPECT_TRUE(list->itemData(2, Qt::ToolTipRole).toString().contains("16550A UART"));
    EXPECT_EQ(Line(kBuiltIn), "ttyS0") << "another device keeps its item";

    port->show();
    dialogs.texts = {UnlistedPath()};
    Pick("cb_com", kTyping);
    ASSERT_TRUE(Settle(bus));
    EXPECT_TRUE(dialogs.exceptions.isEmpty()) << dialogs.exceptions.value(0).toStdString();
    auto* path = Child<QLabel>("lb_cesta");
    EXPECT_EQ(list->currentData().toString(), UnlistedPath());
    EXPECT_EQ(path->text(), "Zařízení: " + UnlistedPath());
    EXPECT_GE(path->width(), path->fontMetrics().horizontalAdvance(path->text()));
    EXPECT_TRUE(port->rect().contains(path->geometry()));
}

// The search over a scripted line: every port leads to it, and every frame written is kept.
// The line answers or stays silent at once, so the full search ticks as fast as it can.
class PortSearchTest : public PortDialogFixture {
protected:
    void Create() {
        PortDialogFixture::Create(bus);
        port->SetSearchTimes({.tickMs = 1, .probeWaitMs = 0});
    }

    void ClickSearch() { QTest::mouseClick(Child<QPushButton>("tl_najit"), Qt::LeftButton); }
    void ClickStop() { QTest::mouseClick(Child<QPushButton>("tl_prerusit"), Qt::LeftButton); }

    ScriptedLine line;
    LineBus lineBus{line};
    BusThread& bus = lineBus.bus;
};

TEST_F(PortSearchTest, searchStoppedAfterAddress40KeepsWhatItFoundAndTheChosenAddress) {
    line.respond = [](const QByteArray& frame) { return StationsAnswer({5, 17, 60}, frame); };
    Create();
    Pick("cb_da", 33);
    ASSERT_TRUE(Settle(bus));
    port->show();
    QSignalSpy probes(&bus, &BusThread::ended);
    ClickSearch();
    EXPECT_TRUE(port->Searching());
    EXPECT_FALSE(Child<QPushButton>("tl_ok")->isEnabled());
    EXPECT_FALSE(Child<QComboBox>("cb_com")->isEnabled());
    EXPECT_TRUE(Child<QPushButton>("tl_prerusit")->isEnabled());
    ASSERT_TRUE(WaitForResults(
        bus, [&] { return probes.count() >= 41; }, 30000))
        << "addresses 0 to 40 probed";
    ClickStop();

    EXPECT_FALSE(port->Searching());
    ExpectIdle();
    EXPECT_EQ(GridText(5), "5");
    EXPECT_EQ(GridText(17), "17");
    EXPECT_EQ(GridText(16), " ");
    EXPECT_EQ(GridText(60), " ") << "not probed before the stop";
    // What a screen reader hears of each cell.
    const auto said = [this](int a) {
        auto* grid = Child<QTableWidget>("str_tab");
        return grid->item(a / 16, a % 16)->data(Qt::AccessibleTextRole).toString();
    };
    EXPECT_EQ(said(5), "adresa 5: odpovídá");
    EXPECT_EQ(said(16), "adresa 16: neodpovídá");
    EXPECT_EQ(said(60), "adresa 60") << "not probed: nothing said of it";
    EXPECT_EQ(Child<QTableWidget>("str_tab")->item(7, 15)->data(Qt::AccessibleTextRole).toString(),
              "bez adresy");
    EXPECT_EQ(bus.State().destAddress, 33);
    EXPECT_EQ(Child<QComboBox>("cb_da")->currentIndex(), 33);
    ASSERT_TRUE(Settle(bus));
    const qsizetype probed = line.writes.size();
    ASSERT_TRUE(AwaitEnd(bus, bus.ProbeDevice(nullptr, {})));
    EXPECT_EQ(line.writes.mid(probed), QList<QByteArray>{ProbeFrame(33, 0)}) << "the device address is back";

    // A new search starts over at 0 with a cleared grid.
    QSignalSpy again(&bus, &BusThread::ended);
    ClickSearch();
    EXPECT_EQ(GridText(5), " ");
    ASSERT_TRUE(WaitForResults(bus, [&] { return again.count() >= 1; }));
    ClickStop();
    ASSERT_TRUE(Settle(bus));
    ASSERT_GT(line.writes.size(), probed + 1);
    EXPECT_EQ(line.writes[probed + 1], ProbeFrame(0, 0)) << "address 0 is probed first";
}

// The search says where it is and what it found, and how it ended.
TEST_F(PortSearchTest, theSearchSaysItsProgressAndItsResult) {
    line.respond = [](const QByteArray& frame) { return StationsAnswer({5, 17}, frame); };
    Create();
    port->show();
    auto* state = Child<QLabel>("lb_hledani");
    // Each text as the dialog shows it on the search's steps, however fast they follow.
    QStringList said;
    auto* search = port->findChild<BusSearch*>();
    ASSERT_NE(search, nullptr);
    const auto note = [&] { said << state->text(); };
    QObject::connect(search, &BusSearch::probing, port.get(), note);
    QObject::connect(search, &BusSearch::found, port.get(), note);
    ClickSearch();
    ASSERT_TRUE(WaitForResults(
        bus, [&] { return !port->Searching(); }, 60000));
    EXPECT_TRUE(said.contains("Hledám: adresa 37 z 126 · nalezeno: 2")) << said.join('\n').toStdString();
    EXPECT_EQ(state->text(), "Hledání skončilo · nalezeno: 2 (5, 17)");

    line.respond = [](const QByteArray& frame) { return StationsAnswer({}, frame); };
    QSignalSpy probes(&bus, &BusThread::ended);
    ClickSearch();
    ASSERT_TRUE(WaitForResults(
        bus, [&] { return probes.count() >= 3; }, 30000));
    ClickStop();
    EXPECT_TRUE(state->text().startsWith("Hledání přerušeno u adresy ")) << state->text().toStdString();
    EXPECT_TRUE(state->text().endsWith(" · nalezeno: 0"));
}

// A station found is picked from the grid by a double click or by Enter and becomes the device
// address at once; an empty cell, the last one, and any cell while the search runs pick nothing.
TEST_F(PortSearchTest, aFoundStationIsPickedFromTheGrid) {
    line.respond = [](const QByteArray& frame) { return StationsAnswer({5, 17}, frame); };
    Create();
    port->show();
    ClickSearch();
    auto* grid = Child<QTableWidget>("str_tab");
    ASSERT_TRUE(WaitForResults(
        bus, [&] { return grid->item(1, 1)->text() == "17"; }, 30000));
    const auto doubleClick = [&](int address) {
        const QPoint cell = grid->visualRect(grid->model()->index(address / 16, address % 16)).center();
        // A double click begins with a click.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell);
    };
    doubleClick(5);
    EXPECT_EQ(Child<QComboBox>("cb_da")->currentIndex(), 0) << "not while searching";
    ClickStop();

    doubleClick(17);
    EXPECT_EQ(Child<QComboBox>("cb_da")->currentIndex(), 17);
    EXPECT_EQ(bus.State().destAddress, 17);
    doubleClick(6);
    EXPECT_EQ(bus.State().destAddress, 17) << "no station there";

    grid->setFocus();
    grid->setCurrentCell(0, 5);
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(Child<QComboBox>("cb_da")->currentIndex(), 5);
    EXPECT_EQ(bus.State().destAddress, 5);
    EXPECT_TRUE(port->isVisible()) << "Enter on the grid picks, it does not close the dialog";
    EXPECT_FALSE(grid->item(7, 15)->flags() & Qt::ItemIsEnabled) << "the last cell is no address";
    ASSERT_TRUE(Settle(bus));
}

// Přerušit and the close box end the search at once, while a probe is still on the line: the
// controls are free again, no further probe goes out, and the stopped probe's answer is not
// shown, even when the station did answer it.
struct StopCase {
    const char* name;
    bool closeBox;
    bool stationAnswers;
    friend void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }
};

class SearchStop : public PortSearchTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(SearchStop, endsAtOnceAndShowsNothingOfTheProbeUnderWay) {
    LineGate gate;
    const bool answers = GetParam().stationAnswers;
    line.respond = [&gate, answers](const QByteArray& frame) {
        gate.Hold();
        return answers ? StationsAnswer({0}, frame) : QByteArray();
    };
    Create();
    ASSERT_TRUE(Settle(bus));
    port->show();
    ClickSearch();
    ASSERT_TRUE(gate.AwaitHeld()) << "the probe of address 0 is on the line";

    if (GetParam().closeBox)
        port->close();
    else
        ClickStop();
    EXPECT_FALSE(port->Searching());
    ExpectIdle();

    gate.LetGo();
    ASSERT_TRUE(Settle(bus));
    EXPECT_FALSE(port->Searching());
    EXPECT_EQ(line.writes, QList<QByteArray>{ProbeFrame(0, 0)});
    EXPECT_EQ(GridText(0), " ");
    EXPECT_TRUE(dialogs.messages.isEmpty()) << "nothing asks";
}

INSTANTIATE_TEST_SUITE_P(Search, SearchStop,
                         ::testing::Values(StopCase{"stopOverASilentLine", false, false},
                                           StopCase{"stopWhileTheStationAnswers", false, true},
                                           StopCase{"closeBoxWhileTheStationAnswers", true, true}),
                         [](const auto& tested) { return std::string(tested.param.name); });

// Přerušit and Najít at once: the stopped probe's answer arrives during the new search and is
// not taken for the new probe of the same address.
TEST_F(PortSearchTest, aSearchStartedAgainAtOnceTakesNoAnswerFromTheStoppedOne) {
    LineGate gate;
    int written = 0;  // on the bus thread only
    line.respond = [&](const QByteArray& frame) {
        if (++written > 1) return QByteArray();  // only the first probe is answered
        gate.Hold();
        return StationsAnswer({0}, frame);
    };
    Create();
    ASSERT_TRUE(Settle(bus));
    port->show();
    ClickSearch();
    ASSERT_TRUE(gate.AwaitHeld());
    ClickStop();
    QSignalSpy results(&bus, &BusThread::ended);
    ClickSearch();
    gate.LetGo();
    // The stopped probe, then the new search's first.
    ASSERT_TRUE(WaitForResults(bus, [&] { return results.count() >= 2; }));
    ClickStop();
    ASSERT_TRUE(Settle(bus));
    ASSERT_GE(line.writes.size(), 2);
    EXPECT_EQ(line.writes[1], ProbeFrame(0, 0));
    EXPECT_EQ(GridText(0), " ");
}

// The addresses chosen go to the link in order with the probes: a search after a change of the
// computer's address probes from it, the device address is back after the search, and Storno
// puts both back before the next transaction.
TEST_F(PortSearchTest, addressChangesReachTheLinkInOrderWithTheProbes) {
    line.respond = [](const QByteArray& frame) { return StationsAnswer({}, frame); };
    Create();
    ASSERT_TRUE(Settle(bus));
    port->show();
    Pick("cb_sa", 4);
    Pick("cb_da", 12);
    QSignalSpy results(&bus, &BusThread::ended);
    ClickSearch();
    ASSERT_TRUE(WaitForResults(bus, [&] { return results.count() >= 2 + 3; }))
        << "both changes, three probes";
    ClickStop();
    bus.ProbeDevice(nullptr, {});
    dialogs.answers = {MsgAnswer::Yes};
    QTest::mouseClick(Child<QPushButton>("tl_cancel"), Qt::LeftButton);
    ASSERT_EQ(dialogs.messages.size(), 1);
    bus.ProbeDevice(nullptr, {});
    ASSERT_TRUE(Settle(bus));

    const QList<QByteArray> writes = line.writes;
    ASSERT_GE(writes.size(), 3 + 2);
    for (int a = 0; a < writes.size() - 2; ++a) EXPECT_EQ(writes[a], ProbeFrame(a, 4)) << a;
    EXPECT_EQ(writes[writes.size() - 2], ProbeFrame(12, 4)) << "the device address back after the search";
    EXPECT_EQ(writes.last(), ProbeFrame(0, 0)) << "both addresses put back by Storno";
    EXPECT_EQ(settings.ReadInteger("ADRESA", "SA", -1), 0);
    EXPECT_EQ(settings.ReadInteger("ADRESA", "DA", -1), 0);
}

// The whole search over a real line. The full one asks a probe per tick and waits for each
// answer; users' half a second for every address where nobody answers is shortened here to a
// fifth, still three times the quick search's wait at 9600 Bd.
struct WholeSearchCase {
    const char* name;
    bool quick;
    int lateMs;  // within the quick search's wait
    friend void PrintTo(const WholeSearchCase& c, std::ostream* os) { *os << c.name; }
};

class PortDialogSearch : public ::testing::TestWithParam<WholeSearchCase> {};

TEST_P(PortDialogSearch, findsTheSimulatedStations) {
    sim::Options options;
    options.addresses = {5, 17};
    options.faults.lateMs = GetParam().lateMs;
    SimulatedLine simulated;
    BusThread bus;
    std::string problem;
    ASSERT_TRUE(simulated.StartFor(bus, options, &problem)) << problem;

    QTemporaryDir dir;
    SettingsStore settings(dir.filePath("Velkast.ini"));
    settings.WriteInteger("ADRESA", "DA", 17);
    FakeDialogs dialogs;
    PortDialog port(bus, settings, dialogs);
    port.SetSearchTimes({.tickMs = 1, .probeWaitMs = 100});
    port.OpenStoredPort();
    port.show();
    port.findChild<QCheckBox*>("check_rychle")->setChecked(GetParam().quick);
    QTest::mouseClick(port.findChild<QPushButton*>("tl_najit"), Qt::LeftButton);
    ASSERT_TRUE(WaitForResults(
        bus, [&] { return !port.Searching(); }, 120000));
    EXPECT_TRUE(port.findChild<QPushButton*>("tl_najit")->isEnabled());

    auto* grid = port.findChild<QTableWidget*>("str_tab");
    for (int a = 0; a < 127; ++a) {
        const QString expected = a == 5 || a == 17 ? QString::number(a) : QStringLiteral(" ");
        EXPECT_EQ(grid->item(a / 16, a % 16)->text(), expected) << a;
    }
    EXPECT_EQ(grid->item(1, 1)->text(), "17");
    EXPECT_TRUE(grid->item(7, 15)->text().isEmpty()) << "the last cell belongs to no address";
    EXPECT_EQ(bus.State().destAddress, 17);
    EXPECT_EQ(port.DeviceAddress(), 17);
    // The last probe went to 126; the device address answers again.
    Awaited<ProbeAnswer> device;
    bus.ProbeDevice(&device, device.Take());
    EXPECT_TRUE(device.Get().ok);
    EXPECT_TRUE(dialogs.exceptions.isEmpty());
}

// The full search costs a minute of silent addresses (here 13 s); the quick one seconds.
INSTANTIATE_TEST_SUITE_P(Search, PortDialogSearch,
                         ::testing::Values(WholeSearchCase{"fullSearch", false, 0},
                                           WholeSearchCase{"quickSearchWithALateStation", true, 10}),
                         [](const auto& tested) { return std::string(tested.param.name); });

}  // namespace
