// The link's state in the main window's status bar, the panels greyed while the reads fail, the
// log's empty lines, and the port opened again when the device comes back at its path.
#include <gtest/gtest.h>

#include <QDialog>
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
#include "MainWindow.h"
#include "ScriptedLine.h"
#include "SettingsStore.h"
#include "SimulatedBus.h"
#include "TestFrames.h"
#include "WireBytes.h"

namespace {

// The window over a scripted station that answers or falls silent.
class LinkStateTest : public ::testing::Test {
protected:
    LinkStateTest() {
        SetSilent(false);
        main.SetClock([this] { return QTime(10, 15, 0).addSecs(seconds); });
        main.LoadSettings();
    }

    void TickAt(int second) {
        seconds = second;
        main.PollTick();
        ASSERT_TRUE(Settle(bus));
    }
    QLabel* Panel(const char* name) { return main.findChild<QLabel*>(name); }
    // Between reads only: the line is the bus thread's while one runs.
    void SetSilent(bool silent) {
        if (silent)
            line.respond = nullptr;
        else
            line.respond = [](const QByteArray&) { return Table16Answer(45.26f, -3.0f, 40.04f, -5.0f); };
    }

    CzechLocale czech;
    QTemporaryDir dir;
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
    EXPECT_EQ(main.StatusTexts().at(3), QStringLiteral("bez odpovědi od 10:15:02, neúspěšných čtení: 2"));
    for (const char* name : {"pa_voda", "pa_venkovni", "pa_sp", "pa_utlum", "pa_odchylka"}) {
        EXPECT_FALSE(Panel(name)->isEnabled()) << name;
        EXPECT_NE(Panel(name)->text(), QStringLiteral("0")) << name << ": the values stay";
    }
    ASSERT_EQ(main.Log().Lines().size(), 3);
    EXPECT_EQ(main.Log().Lines().at(0), QStringLiteral("45,3;  -3,0;  40,0;  -5,0;  5,3;  10:15:01"));
    EXPECT_EQ(main.Log().Lines().at(1), QStringLiteral(";  ;  ;  ;  ;  10:15:02"));
    EXPECT_EQ(main.Log().Lines().at(2), QStringLiteral(";  ;  ;  ;  ;  10:15:03"));
    EXPECT_EQ(main.ChartSeries()->count(), 1) << "no point without a reading";

    SetSilent(false);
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

// A port chosen by its path (a USB adapter's stable name) is named by that path.
TEST_F(LinkStateTest, aPortChosenByItsPathIsNamedByIt) {
    bus.OpenPath(QStringLiteral("/dev/serial/by-id/usb-Test_Adapter_123-if00-port0"));
    ASSERT_TRUE(Settle(bus));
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
    EXPECT_TRUE(portChanges.at(0).at(0).value<PortState>().lost);
    EXPECT_EQ(main.StatusTexts().at(3), QStringLiteral("port nedostupný"));
    EXPECT_FALSE(main.findChild<QLabel*>("pa_voda")->isEnabled());
    EXPECT_EQ(main.Log().Lines().last(), QStringLiteral(";  ;  ;  ;  ;  10:15:02"));
    ASSERT_TRUE(tickAt(3));
    EXPECT_EQ(portChanges.size(), 1) << "said once";

    simulator = std::make_unique<sim::SimulatedBus>(options);  // plugged in again
    ASSERT_TRUE(simulator->start(&problem)) << problem;
    ASSERT_TRUE(portChanges.wait(3 * BusThread::kReopenIntervalMs));
    EXPECT_FALSE(portChanges.last().at(0).value<PortState>().lost);
    EXPECT_EQ(main.StatusTexts().at(4), QStringLiteral("znovu připojeno: 1×"));

    ASSERT_TRUE(tickAt(4));
    EXPECT_EQ(main.StatusTexts().at(3), QStringLiteral("spojeno, naposledy přečteno 10:15:04"));
    EXPECT_TRUE(main.findChild<QLabel*>("pa_voda")->isEnabled());
    EXPECT_TRUE(main.Log().Lines().last().endsWith(QStringLiteral("10:15:04")));
    EXPECT_FALSE(main.Log().Lines().last().startsWith(QStringLiteral(";")));
}

}  // namespace
