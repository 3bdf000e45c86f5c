// The link's state in the main window's status bar, the panels greyed while the reads fail, the
// log's empty lines, and the port opened again when the device comes back at its path.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineSeries>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <memory>

#include "BusThread.h"
#include "CzechLocale.h"
#include "FakeDialogs.h"
#include "LineBus.h"
#include "LinkStatusBar.h"
#include "MainWindow.h"
#include "ScriptedLine.h"
#include "SerialChannel.h"
#include "SettingsStore.h"
#include "SimulatedBus.h"
#include "TestFrames.h"
#include "WireBytes.h"

namespace {

// The window over a scripted station that answers or falls silent.
class LinkStateTest : public ::testing::Test {
protected:
    // The line must be able to answer before the first tick. The window asks the clock through the
    // lambda at each use, so changing seconds is enough to move its time.
    LinkStateTest() {
        SetSilent(false);
        main.SetClock([this] { return QTime(10, 15, 0).addSecs(seconds); });
        main.LoadSettings();
    }

    // The tick only starts the read on the bus thread; Settle waits until it is done, and without
    // it the checks would race with the result. A failed assertion here leaves this helper, not
    // the calling test.
    void TickAt(int second) {
        seconds = second;
        main.PollTick();
        ASSERT_TRUE(Settle(bus));
    }
    QLabel* Panel(const char* name) { return main.findChild<QLabel*>(name); }
    // Between reads only: the line is the bus thread's while one runs.
    void SetSilent(bool silent) {
        // Without a respond function the line gives no answer, which the window counts as a failed
        // read.
        if (silent)
            line.respond = nullptr;
        else
            line.respond = [](const QByteArray&) { return Table16Answer(45.26f, -3.0f, 40.04f, -5.0f); };
    }

    CzechLocale czech;
    QTemporaryDir dir;
    // The settings file lies in a fresh directory, so no earlier run can influence the window. The
    // window is declared after the settings, bus and dialogs it uses, and is therefore destroyed
    // before them.
    SettingsStore settings{dir.filePath("Velkast.ini")};
    ScriptedLine line;
    LineBus lineBus{line};
    BusThread& bus = lineBus.bus;
    FakeDialogs dialogs;
    MainWindow main{settings, bus, dialogs};
    int seconds = 0;
};

TEST_F(LinkStateTest, aSilentRegulatorIsCountedGreyedAndLoggedWithoutValues) {
    TickAt(1);
    EXPECT_EQ(main.StatusTexts().at(3), QStringLiteral("spojeno, naposledy přečteno 10:15:01"));
    EXPECT_TRUE(Panel("pa_voda")->isEnabled());

    SetSilent(true);
    TickAt(2);
    TickAt(3);
    // The time is that of the first failure and stays there, while the count goes on: failures at
    // :02 and :03 give "od 10:15:02" and 2.
    EXPECT_EQ(main.StatusTexts().at(3), QStringLiteral("bez odpovědi od 10:15:02, neúspěšných čtení: 2"));
    for (const char* name : {"pa_voda", "pa_venkovni", "pa_sp", "pa_utlum", "pa_odchylka"}) {
        EXPECT_FALSE(Panel(name)->isEnabled()) << name;
        EXPECT_NE(Panel(name)->text(), QStringLiteral("0")) << name << ": the values stay";
    }
    ASSERT_EQ(main.Log().Lines().size(), 3);
    // The last value is the difference of the rounded ones, 45,3 - 40,0 = 5,3; the raw 45.26 -
    // 40.04 = 5.22 would show as 5,2.
    EXPECT_EQ(main.Log().Lines().at(0), QStringLiteral("45,3;  -3,0;  40,0;  -5,0;  5,3;  10:15:01"));
    // A failed read still gets its line, with five empty fields and the time, so gaps stay visible
    // in the log.
    EXPECT_EQ(main.Log().Lines().at(1), QStringLiteral(";  ;  ;  ;  ;  10:15:02"));
    EXPECT_EQ(main.Log().Lines().at(2), QStringLiteral(";  ;  ;  ;  ;  10:15:03"));
    EXPECT_EQ(main.ChartSeries()->count(), 1) << "no point without a reading";

    SetSilent(false);
    // One good read is enough to clear the count and enable the panels.
    TickAt(4);
    EXPECT_EQ(main.StatusTexts().at(3), QStringLiteral("spojeno, naposledy přečteno 10:15:04"));
    EXPECT_TRUE(Panel("pa_voda")->isEnabled());
    EXPECT_EQ(main.Log().Lines().at(3), QStringLiteral("45,3;  -3,0;  40,0;  -5,0;  5,3;  10:15:04"));
}

TEST_F(LinkStateTest, theStatusBarAndTitleNameThePortItsRateAndTheAddress) {
    bus.SetDestAddress(12);
    bus.ChangeBaudRate(19200);
    ASSERT_TRUE(Settle(bus));
    const QStringList texts = main.StatusTexts();
    EXPECT_EQ(texts.at(0), QStringLiteral("COM1")) << "the in-process line has no device of its own";
    EXPECT_EQ(texts.at(1), QStringLiteral("19200 Bd"));
    EXPECT_EQ(texts.at(2), QStringLiteral("adresa 12"));
    EXPECT_EQ(texts.at(3), QStringLiteral("port otevřen, regulátor neodpovídá")) << "nothing answered yet";
    EXPECT_EQ(texts.at(4), QString());
    EXPECT_EQ(main.windowTitle(), QStringLiteral("ZORVAN – COM1"));
}

// While the configuration window is open the main window polls nothing, but the window's own
// transactions tell it whether the regulator answers: the status bar never keeps a stale "spojeno".
TEST_F(LinkStateTest, theStatusFollowsTheTransactionsOfAnotherWindowWhileItIsOpen) {
    TickAt(1);
    ASSERT_EQ(main.StatusTexts().at(3), QStringLiteral("spojeno, naposledy přečteno 10:15:01"));

    QDialog configuration;
    main.SetWindows({.configuration = &configuration});
    QStringList whileOpen;
    QObject window;
    dialogs.onModal = [&](QDialog&) {
        SetSilent(true);
        seconds = 40;
        bus.ReadTables({0, 1, 2}, &window, [](const TablesRead&) {});
        ASSERT_TRUE(Settle(bus));
        whileOpen << main.StatusTexts().at(3);
        SetSilent(false);
        seconds = 50;
        bus.ReadTables({16}, &window, [](const TablesRead&) {});
        ASSERT_TRUE(Settle(bus));
        whileOpen << main.StatusTexts().at(3);
    };
    main.mn_regulClick();
    EXPECT_EQ(whileOpen, (QStringList{QStringLiteral("bez odpovědi od 10:15:40, neúspěšných čtení: 3"),
                                      QStringLiteral("spojeno, naposledy přečteno 10:15:50")}));
}

// Before the first reading the panels show "–", which no reading looks like; the log keeps its
// "0" there, as the files have always had it.
TEST_F(LinkStateTest, thePanelsShowADashUntilTheFirstReadingAndTheLogKeepsItsZero) {
    for (const char* name : {"pa_voda", "pa_venkovni", "pa_sp", "pa_utlum", "pa_odchylka"})
        EXPECT_EQ(Panel(name)->text(), QStringLiteral("–")) << name;
    main.AppendLogLine(QTime(10, 14, 59));
    EXPECT_EQ(main.Log().Lines().last(), QStringLiteral("0;  0;  0;  0;  0;  10:14:59"));
    TickAt(1);
    EXPECT_EQ(Panel("pa_voda")->text(), QStringLiteral("45,3"));
    EXPECT_EQ(Panel("pa_odchylka")->text(), QStringLiteral("5,3"));
}

// "Načíst hodnoty" reads the live values once, with automatic reading off: the panels, the chart
// and the lamp as after a poll, no log line, and polling stays off.
TEST_F(LinkStateTest, readValuesOnceReadsNowWithoutStartingPolling) {
    auto* button = main.findChild<QPushButton*>("tl_nacist");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), QStringLiteral("Načíst &hodnoty"));
    QSignalSpy shown(&main, &MainWindow::readingShown);
    button->click();
    ASSERT_TRUE(Settle(bus));
    EXPECT_EQ(Panel("pa_voda")->text(), QStringLiteral("45,3"));
    EXPECT_EQ(shown.size(), 1);
    EXPECT_EQ(main.ChartSeries()->count(), 1);
    EXPECT_TRUE(main.Log().Lines().isEmpty());
    EXPECT_FALSE(main.PollingActive());
    EXPECT_EQ(line.writes.size(), 1);
}

// The status bar shows whether the log goes to a file and which; a file that cannot be written is
// shown in the warning colour with the system's reason until a line can be written again.
TEST_F(LinkStateTest, theStatusBarShowsTheLogsFileAndItsFailure) {
    auto* field = main.findChild<QLabel*>("lb_zaznam");
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->text(), QStringLiteral("záznam vypnut"));
    EXPECT_FALSE(field->property("warning").toBool());

    ASSERT_TRUE(QDir(dir.path()).mkdir("d"));
    const QString path = dir.filePath("d/mereni.txt");
    dialogs.saveNames = {path};
    auto* spust = main.findChild<QCheckBox*>("check_spust");
    spust->setChecked(true);
    main.check_spustClick();
    EXPECT_EQ(field->text(), QStringLiteral("záznam: mereni.txt"));
    EXPECT_EQ(field->toolTip(),
              QStringLiteral("Záznam měření se ukládá do %1").arg(QDir::toNativeSeparators(path)));
    TickAt(1);

    // The folder turns into a file: the next line cannot be written.
    ASSERT_TRUE(QDir(dir.filePath("d")).removeRecursively());
    {
        QFile blocker(dir.filePath("d"));
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    TickAt(2);
    EXPECT_EQ(field->text(), QStringLiteral("záznam: mereni.txt nelze zapsat"));
    EXPECT_TRUE(field->property("warning").toBool());
    EXPECT_EQ(field->palette().color(QPalette::Window), LinkStatusBar::WarningColor());
    EXPECT_EQ(field->toolTip(),
              QStringLiteral("Soubor %1 nelze zapsat: Not a directory. Řádky záznamu zůstávají "
                             "v paměti, dokud je nepůjde do souboru zapsat.")
                  .arg(QDir::toNativeSeparators(path)));
    TickAt(3);
    EXPECT_TRUE(field->property("warning").toBool()) << "until a line is written";

    ASSERT_TRUE(QFile::remove(dir.filePath("d")));
    ASSERT_TRUE(QDir(dir.path()).mkdir("d"));
    TickAt(4);
    EXPECT_EQ(field->text(), QStringLiteral("záznam: mereni.txt"));
    EXPECT_FALSE(field->property("warning").toBool());
    EXPECT_EQ(main.Log().LineCount(), 9) << "the lines kept are all in the file";
}

// A port chosen by its path (a USB adapter's stable name) is named by that path.
TEST_F(LinkStateTest, aPortChosenByItsPathIsNamedByIt) {
    bus.OpenPath(QStringLiteral("/dev/serial/by-id/usb-Test_Adapter_123-if00-port0"));
    ASSERT_TRUE(Settle(bus));
    // The label holds just the part after the last slash, while the tooltip and the title carry
    // the whole path.
    EXPECT_EQ(main.StatusTexts().at(0), QStringLiteral("usb-Test_Adapter_123-if00-port0"));
    EXPECT_TRUE(main.findChild<QLabel*>("lb_port")->toolTip().startsWith(
        QStringLiteral("/dev/serial/by-id/usb-Test_Adapter_123-if00-port0")));
    EXPECT_EQ(main.windowTitle(),
              QStringLiteral("ZORVAN – /dev/serial/by-id/usb-Test_Adapter_123-if00-port0"));
}

// The simulated regulator on a pseudo-terminal reached through a fixed path, which goes away
// with it and comes back with the next one: as a USB adapter pulled and plugged in again.
TEST(LinkRecovery, aDeviceThatGoesAndComesBackAtItsPathIsOpenedAgainWithoutAClick) {
    CzechLocale czech;
    QTemporaryDir dir;
    const std::string link = dir.filePath("ttyKalvetra").toStdString();
    sim::Options options;
    options.linkPath = link;
    auto simulator = std::make_unique<sim::SimulatedBus>(options);
    std::string problem;
    ASSERT_TRUE(simulator->start(&problem)) << problem;

    SettingsStore settings(dir.filePath("Velkast.ini"));
    FakeDialogs dialogs;
    BusThread bus;
    bus.Channel().Devices().SetFixedPath(QString::fromStdString(link));
    bus.OpenPort(1);
    MainWindow main(settings, bus, dialogs);
    int seconds = 0;
    main.SetClock([&seconds] { return QTime(10, 15, 0).addSecs(seconds); });
    main.LoadSettings();
    const auto tickAt = [&](int second) {
        seconds = second;
        main.PollTick();
        return Settle(bus);
    };
    QSignalSpy portChanges(&bus, &BusThread::portChanged);

    ASSERT_TRUE(tickAt(1));
    EXPECT_TRUE(main.StatusTexts().at(3).startsWith(QStringLiteral("spojeno")));

    simulator.reset();  // pulled
    ASSERT_TRUE(tickAt(2));
    ASSERT_EQ(portChanges.size(), 1);
    EXPECT_TRUE(portChanges.at(0).at(0).value<LinkState>().lost);
    EXPECT_EQ(main.StatusTexts().at(3), QStringLiteral("port nedostupný"));
    EXPECT_FALSE(main.findChild<QLabel*>("pa_voda")->isEnabled());
    EXPECT_EQ(main.Log().Lines().last(), QStringLiteral(";  ;  ;  ;  ;  10:15:02"));
    ASSERT_TRUE(tickAt(3));
    EXPECT_EQ(portChanges.size(), 1) << "said once";

    simulator = std::make_unique<sim::SimulatedBus>(options);  // plugged in again
    ASSERT_TRUE(simulator->start(&problem)) << problem;
    ASSERT_TRUE(portChanges.wait(3 * BusThread::kReopenIntervalMs));
    EXPECT_FALSE(portChanges.last().at(0).value<LinkState>().lost);
    EXPECT_EQ(main.StatusTexts().at(4), QStringLiteral("znovu připojeno: 1×"));
    EXPECT_EQ(main.StatusTexts().at(3), QStringLiteral("port otevřen, regulátor neodpovídá"))
        << "open again, but nothing has answered yet";

    ASSERT_TRUE(tickAt(4));
    EXPECT_EQ(main.StatusTexts().at(3), QStringLiteral("spojeno, naposledy přečteno 10:15:04"));
    EXPECT_TRUE(main.findChild<QLabel*>("pa_voda")->isEnabled());
    EXPECT_TRUE(main.Log().Lines().last().endsWith(QStringLiteral("10:15:04")));
    EXPECT_FALSE(main.Log().Lines().last().startsWith(QStringLiteral(";")));
}

// The simulated regulator on a pseudo-terminal behind a name of its own, pulled and plugged in
// again; the window polls it.
class ReopenTest : public ::testing::Test {
protected:
    ReopenTest() {
        options.linkPath = link.toStdString();
        main.SetClock([this] { return QTime(10, 15, 0).addSecs(seconds); });
    }
    ~ReopenTest() override { qunsetenv("KALVETRA_BY_ID_DIR"); }

    void Plug(const sim::Faults& faults = {}) {
        options.faults = faults;
        simulator = std::make_unique<sim::SimulatedBus>(options);
        std::string problem;
        ASSERT_TRUE(simulator->start(&problem)) << problem;
    }
    void OpenAndRead() {
        bus.Channel().Devices().SetFixedPath(link);
        bus.OpenPort(1);
        main.LoadSettings();
        TickAt(1);
        ASSERT_TRUE(main.StatusTexts().at(3).startsWith(QStringLiteral("spojeno")));
    }
    // Pulled: the port is found gone at the next read.
    void Pull() {
        simulator.reset();
        TickAt(2);
        ASSERT_EQ(main.StatusTexts().at(3), QStringLiteral("port nedostupný"));
    }
    void TickAt(int second) {
        seconds = second;
        main.PollTick();
        ASSERT_TRUE(Settle(bus));
    }
    // The next report of the port's state, within a few tries of the reopener.
    LinkState NextPortState() {
        QSignalSpy changes(&bus, &BusThread::portChanged);
        if (!changes.wait(3 * BusThread::kReopenIntervalMs)) return {};
        return changes.last().at(0).value<LinkState>();
    }

    CzechLocale czech;
    QTemporaryDir dir;
    QString link = dir.filePath("ttyKalvetra");
    sim::Options options;
    std::unique_ptr<sim::SimulatedBus> simulator;
    SettingsStore settings{dir.filePath("Velkast.ini")};
    FakeDialogs dialogs;
    BusThread bus;
    MainWindow main{settings, bus, dialogs};
    int seconds = 0;
};

// A port opened again says so, and "spojeno" comes only with an answer: a regulator that stays
// silent after the port came back leaves it "port otevřen, regulátor neodpovídá".
TEST_F(ReopenTest, aPortOpenedAgainWithNoAnswerIsNotCalledConnected) {
    Plug();
    OpenAndRead();
    Pull();
    sim::Faults silent;
    silent.silent = true;
    Plug(silent);
    const LinkState reopened = NextPortState();
    ASSERT_TRUE(reopened.open);
    EXPECT_FALSE(reopened.answered);
    EXPECT_EQ(main.StatusTexts().mid(3, 2), (QStringList{QStringLiteral("port otevřen, regulátor neodpovídá"),
                                                         QStringLiteral("znovu připojeno: 1×")}));
    TickAt(3);
    TickAt(4);
    EXPECT_EQ(main.StatusTexts().at(3), QStringLiteral("port otevřen, regulátor neodpovídá"));

    simulator->setFaults({});
    TickAt(5);
    EXPECT_EQ(main.StatusTexts().at(3), QStringLiteral("spojeno, naposledy přečteno 10:15:05"));
}

// Plugged in again, the name leads to another adapter (another serial number in its stable name):
// that one is not opened, nothing is sent to it, and the status bar says so in the warning colour
// until the adapter opened before is back behind the name.
TEST_F(ReopenTest, anotherAdapterBehindTheNameIsNotOpened) {
    QDir(dir.path()).mkdir(QStringLiteral("by-id"));
    const QString byId = dir.filePath(QStringLiteral("by-id"));
    qputenv("KALVETRA_BY_ID_DIR", byId.toLocal8Bit());
    const QString first = byId + QStringLiteral("/usb-Test_Adapter_AAA111-if00-port0");
    const QString second = byId + QStringLiteral("/usb-Test_Adapter_BBB222-if00-port0");
    Plug();
    ASSERT_TRUE(QFile::link(QFileInfo(link).canonicalFilePath(), first));
    OpenAndRead();
    Pull();
    ASSERT_TRUE(QFile::remove(first));  // its stable name goes with the adapter

    Plug();
    ASSERT_TRUE(QFile::link(QFileInfo(link).canonicalFilePath(), second));
    const LinkState other = NextPortState();
    EXPECT_TRUE(other.lost);
    EXPECT_TRUE(other.otherDevice);
    EXPECT_EQ(other.otherDeviceName, QStringLiteral("S/N BBB222"));
    EXPECT_FALSE(bus.State().open);
    const QString state = main.StatusTexts().at(3);
    EXPECT_EQ(state, QStringLiteral("na portu je jiné zařízení (S/N BBB222), neotevřeno: zvolte port v "
                                    "Konfigurace › Komunikační port"));
    EXPECT_TRUE(main.findChild<QLabel*>("lb_stav")->property("warning").toBool());
    TickAt(3);
    EXPECT_EQ(main.StatusTexts().at(3), state) << "a read changes nothing";
    EXPECT_EQ(simulator->requestsSeen(), 0U) << "nothing was sent to the other device";

    // The adapter opened before is back behind the name.
    ASSERT_TRUE(QFile::remove(second));
    ASSERT_TRUE(QFile::link(QFileInfo(link).canonicalFilePath(), first));
    const LinkState back = NextPortState();
    EXPECT_TRUE(back.open);
    EXPECT_FALSE(back.otherDevice);
    TickAt(4);
    EXPECT_EQ(main.StatusTexts().at(3), QStringLiteral("spojeno, naposledy přečteno 10:15:04"));
    EXPECT_FALSE(main.findChild<QLabel*>("lb_stav")->property("warning").toBool());
}

}  // namespace
