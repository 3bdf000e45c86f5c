/*
 * Checks that the trend window's heating curve and operating point come from what the regulator
 * reports, and that missing data shows as unknown. The simulator tests send real bus traffic: a
 * poll by the main window emits a reading, which a signal carries to the trend window, while the
 * curve itself comes from reads of table 0. The other tests use a scripted line with no answers,
 * either to let the curve read fail or to feed readings directly with chosen times.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "BusWait.h"
#include "CzechLocale.h"
#include "FakeDialogs.h"
#include "HeatingCurvePlot.h"
#include "LineBus.h"
#include "MainWindow.h"
#include "QtPrinters.h"
#include "ScriptedLine.h"
#include "SettingsStore.h"
#include "SimulatedLine.h"
#include "TrendWindow.h"
#include "WireBytes.h"

namespace {

// The main window polling the simulated regulator on its pseudo-terminal, feeding the trend
// window as the program connects them.
class HeatingCurveSimTest : public ::testing::Test {
protected:
    // Both clocks are replaced before any poll, so reading times depend on the seconds counter and
    // not on the machine. The signals are connected here because the two windows do not know each
    // other.
    void SetUp() override {
        std::string problem;
        ASSERT_TRUE(simulated.StartFor(bus, {}, &problem)) << problem;
        main.SetClock([this] { return QTime(12, 0, 0).addSecs(seconds % 60); });
        main.SetDateTimeClock(
            [this] { return QDateTime(QDate(2026, 12, 16), QTime(12, 0, 0)).addSecs(seconds); });
        main.LoadSettings();
        QObject::connect(&main, &MainWindow::readingShown, &window, &TrendWindow::AddReading);
        QObject::connect(&main, &MainWindow::readingMissed, &window, &TrendWindow::AddGap);
    }
    // Lets the bus finish what is outstanding while the windows that receive its results still
    // exist.
    void TearDown() override { Settle(bus); }

    // The regulator's clock, which drives its outdoor temperature, set to hour:00.
    void SetRegulatorHour(int hour) {
        RegulatorImage image{};
        image.Clock = {0, 0, std::uint8_t(hour), 3, 16, 12, 26};
        Awaited<TablesWritten> write;
        // The list names the tables to write, so the zeros in the rest of the image do not reach
        // the regulator. Get waits for the result.
        bus.WriteTables({15}, image, &write, write.Take());
        ASSERT_TRUE(write.Get().ok);
    }
    // One second on, the poll it asks and its result handled.
    void Poll() {
        ++seconds;
        main.PollTick();
        // Waiting until no read is outstanding makes sure that the reading, or its absence, has
        // been passed on before the test looks at the curve.
        ASSERT_TRUE(WaitForResults(bus, [this] { return !main.ReadOutstanding(); }));
    }
    HeatingCurvePlot& Curve() { return *window.Curve(); }

    CzechLocale czech;
    QTemporaryDir dir;
    SettingsStore settings{dir.filePath("Velkast.ini")};
    SimulatedLine simulated;
    BusThread bus;  // closes its port before the simulator goes
    FakeDialogs dialogs;
    MainWindow main{settings, bus, dialogs};
    TrendWindow window{bus, dialogs};
    int seconds = 0;
};

TEST_F(HeatingCurveSimTest, theCurveIsTheRegulatorsAndTheOperatingPointLiesOnItMovedByTheAttenuation) {
    RegulatorImage image{};
    // The water temperatures at 0 and at 20 degrees outdoors. Both values are exact in binary, so
    // they can be compared with plain equality after the trip over the bus.
    image.Equitherm = {72.5f, 31.0f};
    Awaited<TablesWritten> write;
    bus.WriteTables({0}, image, &write, write.Take());
    ASSERT_TRUE(write.Get().ok);
    EXPECT_FALSE(Curve().Known()) << "a write is not a read of what the regulator holds";

    window.show();  // reads the curve
    ASSERT_TRUE(WaitForResults(bus, [this] { return !window.CurveReadOutstanding(); }));
    ASSERT_TRUE(Curve().Known());
    EXPECT_EQ(Curve().CurveAt(0), 72.5);
    EXPECT_EQ(Curve().CurveAt(20), 31.0);
    EXPECT_TRUE(window.lb_krivka->text().startsWith("Topná křivka, jak ji regulátor držel"))
        << window.lb_krivka->text().toStdString();

    QList<QPointF> points;
    // Two hours far apart in the day give clearly different outdoor temperatures, so a point that
    // stayed put would fail the last comparison.
    for (int hour : {5, 17}) {
        SCOPED_TRACE(hour);
        SetRegulatorHour(hour);
        Poll();
        const std::optional<QPointF> point = Curve().OperatingPoint();
        const std::optional<double> shift = Curve().Attenuation();
        ASSERT_TRUE(point && shift);
        // Takes the expected value from the simulator's own bytes: the outdoor temperature is the
        // big-endian float at offset 4 of table 16.
        const std::vector<std::uint8_t> live = simulated.Bus().tableBytes(0, 16);
        EXPECT_FLOAT_EQ(point->x(), BigEndianFloat(live, 4)) << "the regulator's outdoor temperature";
        EXPECT_NEAR(point->y(), Curve().CurveAt(point->x(), *shift), 1e-3)
            << "on the curve moved by the attenuation";
        points << *point;
    }
    EXPECT_GT(points[1].x() - points[0].x(), 5) << "the point follows the regulator's outdoor temperature";
    // The polls are one second apart on the main window's clock although the regulator's clock
    // jumped twelve hours between them, so both fall within the last hour.
    EXPECT_EQ(Curve().HourReadings().size(), 2);
}

TEST_F(HeatingCurveSimTest, theCurveComesWithAnyReadOfTableZeroEvenWhileHidden) {
    Awaited<TablesRead> read;  // as the configuration window reads
    // The window is not shown and did not ask for this read; it picks the curve up from a result
    // addressed to another receiver.
    bus.ReadTables({0, 1}, &read, read.Take());
    ASSERT_TRUE(read.Get().ok);
    ASSERT_TRUE(Curve().Known());
    const std::vector<std::uint8_t> table0 = simulated.Bus().tableBytes(0, 0);
    // Table 0 starts with the two curve points as big-endian floats, at offsets 0 and 4. Widening
    // a float to double is exact, so equality holds.
    EXPECT_EQ(Curve().WaterAt0(), double(BigEndianFloat(table0, 0)));
    EXPECT_EQ(Curve().WaterAt20(), double(BigEndianFloat(table0, 4)));
    EXPECT_FALSE(window.CurveReadOutstanding());
}

// Over a silent line: nothing known, nothing made up, and the failure said.
TEST(HeatingCurve, isUnknownUntilReadAndAFailedReadSaysSo) {
    CzechLocale czech;
    ScriptedLine line;
    LineBus lineBus(line);
    FakeDialogs dialogs;
    TrendWindow window(lineBus.bus, dialogs);
    EXPECT_FALSE(window.Curve()->Known());
    window.show();
    // Showing the window starts the read at once, and it stays outstanding until the bus gives up
    // on the silent line.
    EXPECT_TRUE(window.CurveReadOutstanding());
    EXPECT_FALSE(window.tl_nacist->isEnabled()) << "one read at a time";
    ASSERT_TRUE(WaitForResults(lineBus.bus, [&] { return !window.CurveReadOutstanding(); }));
    EXPECT_FALSE(window.Curve()->Known());
    EXPECT_EQ(window.lb_krivka->text(), "Topnou křivku se nepodařilo přečíst z regulátoru.");
    EXPECT_TRUE(window.tl_nacist->isEnabled());
    EXPECT_TRUE(dialogs.messages.isEmpty()) << "said in the window, not in a message box";
}

// The last hour's readings behind the point: those older go, the newest is the operating point,
// and a gap after it leaves no current point.
TEST(HeatingCurve, showsTheLastHoursReadingsAndTheNewestAsThePoint) {
    ScriptedLine line;
    LineBus lineBus(line);
    FakeDialogs dialogs;
    TrendWindow window(lineBus.bus, dialogs);
    const QDateTime start(QDate(2026, 12, 16), QTime(4, 0, 0));
    // Outdoor temperature rises and demanded temperature falls by one degree per 1000 s, so a
    // point's coordinates tell which reading it came from.
    for (int i = 0; i <= 4000; i += 10)
        window.AddReading(start.addSecs(i), 50, -5 + i / 1000.0f, 60 - i / 1000.0f, -2, -10);
    const QList<HeatingCurvePlot::Reading> hour = window.Curve()->HourReadings();
    // A reading exactly one hour old still counts: (4000 - 400) / 10 + 1 = 361 of the 401 added.
    ASSERT_EQ(hour.size(), 361) << "4000 s back to 400 s, every ten seconds";
    EXPECT_EQ(hour.first().ageMs, 3600 * 1000);
    EXPECT_FLOAT_EQ(hour.first().point.x(), -5 + 0.4f);
    EXPECT_EQ(hour.last().ageMs, 0);
    ASSERT_TRUE(window.Curve()->OperatingPoint());
    // The point is outdoor against demanded temperature, not measured water: at 4000 s that is -5
    // + 4 = -1 and 60 - 4 = 56, while the water stays at 50.
    EXPECT_FLOAT_EQ(window.Curve()->OperatingPoint()->x(), -1.0f);
    EXPECT_FLOAT_EQ(window.Curve()->OperatingPoint()->y(), 56.0f);
    EXPECT_EQ(window.Curve()->Attenuation(), -2.0);

    window.AddGap(start.addSecs(4001));
    EXPECT_FALSE(window.Curve()->OperatingPoint()) << "no reading is current";
    EXPECT_FALSE(window.Curve()->Attenuation());
}

}  // namespace
