#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineSeries>
#include <QPrinter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>
#include <QValueAxis>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>

#include "CzechLocale.h"
#include "FakeDialogs.h"
#include "LineBus.h"
#include "MainWindow.h"
#include "PdfFiles.h"
#include "ScriptedLine.h"
#include "SettingsStore.h"
#include "SimulatedLine.h"
#include "TestFrames.h"
#include "ValueLegend.h"
#include "WireBytes.h"

namespace {

class PollingTest : public ::testing::Test {
protected:
    PollingTest() : settings(dir.filePath("Velkast.ini")) {
        line.respond = [this](const QByteArray&) { return answer; };
        main.SetClock([this] { return QTime(12, 0, 0).addSecs(clockSeconds); });
        main.LoadSettings();
    }

    // One tick of the polling timer at the given second of the minute, and the read it asked
    // for, if any, ended.
    void TickAt(int second) {
        clockSeconds = second;
        main.PollTick();
        ASSERT_TRUE(Settle(bus));
    }
    int Reads() const { return static_cast<int>(line.writes.size()); }
    int LogLines() { return static_cast<int>(main.Log().Lines().size()); }
    QString Panel(const char* name) { return main.findChild<QLabel*>(name)->text(); }
    const QLineSeries* Series() { return main.ChartSeries(); }

    CzechLocale czech;
    QTemporaryDir dir;
    SettingsStore settings;
    ScriptedLine line;
    LineBus lineBus{line};
    BusThread& bus = lineBus.bus;
    FakeDialogs dialogs;
    MainWindow main{settings, bus, dialogs};
    QByteArray answer = Table16Answer(45.26f, -3.0f, 40.04f, -5.0f);
    int clockSeconds = 0;
};

struct CounterCase {
    const char* name;
    int graphInterval;
    int fileInterval;
    QList<int> seconds;       // what the clock shows at each tick
    int loweredGraphAt = -1;  // tick index before which the graph interval drops to 2
    QList<int> refreshTicks;  // ticks that read the regulator
    QList<int> logTicks;      // ticks that add a log line
    friend void PrintTo(const CounterCase& c, std::ostream* os) { *os << c.name; }
};

class PollingCounters : public PollingTest, public ::testing::WithParamInterface<CounterCase> {};

TEST_P(PollingCounters, followTheObservedChangesOfTheSeconds) {
    const CounterCase& c = GetParam();
    settings.WriteInteger("GRAF", "DOGRAFU", c.graphInterval);
    settings.WriteInteger("GRAF", "DOSOUBORU", c.fileInterval);
    main.LoadSettings();  // primes the counters, as at start-up
    QList<int> refreshes, logs;
    for (int i = 0; i < c.seconds.size(); ++i) {
        if (i == c.loweredGraphAt) main.SetRecordingSettings(400, 2, c.fileInterval);
        const int reads = Reads();
        const int lines = LogLines();
        TickAt(c.seconds[i]);
        if (Reads() > reads) refreshes << i;
        if (LogLines() > lines) logs << i;
    }
    EXPECT_EQ(refreshes, c.refreshTicks);
    EXPECT_EQ(logs, c.logTicks);
}

QList<int> Seconds(int count) {  // count ticks, each a second after the last, from second 1
    QList<int> s;
    for (int i = 1; i <= count; ++i) s << i % 60;
    return s;
}

QList<int> Every(int step, int count) {
    QList<int> ticks;
    for (int i = 0; i < count; i += step) ticks << i;
    return ticks;
}

INSTANTIATE_TEST_SUITE_P(
    Polling, PollingCounters,
    ::testing::Values(
        // Second 0 equals the starting LastSecond: nothing until the seconds change.
        CounterCase{"oneAndOne", 1, 1, {0, 1, 1, 2, 3}, -1, {1, 3, 4}, {1, 3, 4}},
        CounterCase{"zeroMeansEverySecond", 0, 0, {5, 6, 6, 7}, -1, {0, 1, 3}, {0, 1, 3}},
        CounterCase{"negativeMeansEverySecond", -5, 1, {5, 6, 7}, -1, {0, 1, 2}, {0, 1, 2}},
        CounterCase{"sevenAndSixty", 7, 60, Seconds(130), -1, Every(7, 130), Every(60, 130)},
        CounterCase{"lateTickCountsOnce", 2, 1, {1, 2, 4, 5, 9}, -1, {0, 2, 4}, {0, 1, 2, 3, 4}},
        CounterCase{
            "loweredIntervalFiresAtTheNextChange", 10, 1, {1, 2, 3, 4, 5}, 4, {0, 4}, {0, 1, 2, 3, 4}},
        // A stored interval the primed counter could not step past reads as its default.
        CounterCase{"storedBeyondWhatFitsReadsAsOne", INT_MAX, INT_MAX, {1, 2, 3}, -1, {0, 1, 2}, {0, 1, 2}},
        CounterCase{"largestStoredStillFiresFirst", INT_MAX - 1, INT_MIN, {1, 2, 3}, -1, {0}, {0, 1, 2}}),
    [](const auto& tested) { return std::string(tested.param.name); });

TEST_F(PollingTest, panelsShowOneDecimalAndTheDeviationOfTheShownTexts) {
    TickAt(1);
    EXPECT_EQ(Panel("pa_voda"), "45,3");
    EXPECT_EQ(Panel("pa_venkovni"), "-3,0");
    EXPECT_EQ(Panel("pa_sp"), "40,0");
    EXPECT_EQ(Panel("pa_utlum"), "-5,0");
    EXPECT_EQ(Panel("pa_odchylka"), "5,3");
    EXPECT_TRUE(main.findChild<QLabel*>("pa_prijem")->isVisibleTo(&main));
    ASSERT_EQ(Series()->count(), 1);
    EXPECT_FLOAT_EQ(Series()->at(0).y(), 45.3f - 40.0f);

    answer = Table16Answer(38.96f, 123456.7f, 40.0f, 0.04f);
    TickAt(2);
    EXPECT_EQ(Panel("pa_voda"), "39,0");
    EXPECT_EQ(Panel("pa_odchylka"), "-1,0");
    EXPECT_EQ(Panel("pa_utlum"), "0,0");
    EXPECT_EQ(Panel("pa_venkovni"), "1,2346E+05") << "beyond five digits the panel turns to exponent form";
    main.EndReceptionFlash();
    EXPECT_FALSE(main.findChild<QLabel*>("pa_prijem")->isVisibleTo(&main));
}

// The trend takes what the panels show: each reading with its date and time, the deviation as
// computed from the panels, a value that is no number as not-a-number; and each read that
// failed, and polling stopped, as a time with no reading.
TEST_F(PollingTest, readingsAndMissedReadsGoToTheTrend) {
    const QDateTime start(QDate(2026, 12, 16), QTime(5, 0, 0));
    main.SetDateTimeClock([&] { return start.addSecs(clockSeconds); });
    QSignalSpy shown(&main, &MainWindow::readingShown);
    QSignalSpy missed(&main, &MainWindow::readingMissed);
    TickAt(1);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0][0].toDateTime(), start.addSecs(1));
    const QList<float> expected{45.26f, -3.0f, 40.04f, -5.0f, 45.3f - 40.0f};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(shown[0][i + 1].toFloat(), expected[i]) << i;
    EXPECT_EQ(shown[0][5].toFloat(), float(Series()->at(0).y())) << "the chart's own deviation";

    line.respond = nullptr;  // silent
    TickAt(2);
    EXPECT_EQ(shown.size(), 1);
    ASSERT_EQ(missed.size(), 1);
    EXPECT_EQ(missed[0][0].toDateTime(), start.addSecs(2));

    line.respond = [this](const QByteArray&) { return answer; };
    answer = Table16Answer(std::nanf(""), 4.0f, 40.0f, std::numeric_limits<float>::infinity());
    TickAt(3);
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(std::isnan(shown[1][1].toFloat()));
    EXPECT_EQ(shown[1][2].toFloat(), 4.0f);
    EXPECT_TRUE(std::isnan(shown[1][4].toFloat())) << "infinity is no point either";
    EXPECT_TRUE(std::isnan(shown[1][5].toFloat())) << "no deviation without a water temperature";

    main.show();
    dialogs.saveNames = {dir.filePath("mereni.txt")};
    auto* spust = main.findChild<QCheckBox*>("check_spust");
    QTest::mouseClick(spust, Qt::LeftButton);
    EXPECT_EQ(missed.size(), 1) << "starting to poll misses nothing";
    clockSeconds = 10;
    QTest::mouseClick(spust, Qt::LeftButton);
    ASSERT_EQ(missed.size(), 2);
    EXPECT_EQ(missed[1][0].toDateTime(), start.addSecs(10));
}

// Between two readings the computer's clock moves against the steady clock (set forward or back,
// or the computer slept), or the readings stall: the trend's line breaks after the first reading,
// and the log notes a jump between its data lines.
struct ClockCase {
    const char* name;
    qint64 steadyS;  // what the steady clock moves between the two ticks
    qint64 jumpS;    // what the computer's clock moves beyond it
    bool gap;
    const char* note;  // the log's line between the two data lines; none when null
    friend void PrintTo(const ClockCase& c, std::ostream* os) { *os << c.name; }
};

class ClockJumps : public PollingTest, public ::testing::WithParamInterface<ClockCase> {};

TEST_P(ClockJumps, breakTheTrendAndAreNotedInTheLog) {
    const ClockCase& c = GetParam();
    const QDateTime start(QDate(2026, 12, 16), QTime(5, 0, 0), QTimeZone::utc());
    qint64 wallMs = 0;
    qint64 steadyMs = 0;
    main.SetDateTimeClock([&] { return start.addMSecs(wallMs); }, [&] { return steadyMs; });
    QSignalSpy shown(&main, &MainWindow::readingShown);
    QSignalSpy missed(&main, &MainWindow::readingMissed);
    TickAt(1);
    const int linesBefore = LogLines();
    steadyMs += c.steadyS * 1000;
    wallMs += (c.steadyS + c.jumpS) * 1000;
    TickAt(2);
    ASSERT_EQ(shown.size(), 2);
    if (c.gap) {
        ASSERT_EQ(missed.size(), 1);
        EXPECT_EQ(missed[0][0].toDateTime(), start) << "the line breaks right after the reading before";
    } else {
        EXPECT_EQ(missed.size(), 0);
    }
    const QStringList lines = main.Log().Lines().mid(linesBefore);
    if (c.note) {
        ASSERT_EQ(lines.size(), 2);
        EXPECT_TRUE(lines[0].startsWith(QString::fromUtf8(c.note))) << lines[0].toStdString();
        EXPECT_TRUE(lines[0].contains(" -> ")) << lines[0].toStdString();
        EXPECT_TRUE(lines[1].endsWith("12:00:02")) << "the data line follows: " << lines[1].toStdString();
    } else {
        EXPECT_EQ(lines.size(), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    MainWindow, ClockJumps,
    ::testing::Values(ClockCase{"aSecond", 1, 0, false, nullptr},
                      ClockCase{"aSecondOfDrift", 1, 1, false, nullptr},
                      ClockCase{"setForward", 1, 3 * 3600, true, "# čas počítače skočil vpřed o 3:00:00 ("},
                      ClockCase{"slept", 0, 45 * 60, true, "# čas počítače skočil vpřed o 0:45:00 ("},
                      ClockCase{"setBack", 1, -3600, true, "# čas počítače skočil zpět o 1:00:00 ("},
                      ClockCase{"stalled", 10, 0, true, nullptr}),
    [](const ::testing::TestParamInfo<ClockCase>& tested) { return std::string(tested.param.name); });

TEST_F(PollingTest, failedReadChangesNothing) {
    TickAt(1);
    main.EndReceptionFlash();  // the flash of the first read is over
    line.respond = nullptr;    // the regulator falls silent
    TickAt(2);
    EXPECT_EQ(Panel("pa_voda"), "45,3");
    EXPECT_EQ(Series()->count(), 1);
    EXPECT_FALSE(main.findChild<QLabel*>("pa_prijem")->isVisibleTo(&main)) << "no flash without a read";
    EXPECT_EQ(LogLines(), 2) << "the log line comes at its interval all the same";
}

// The line is slower than the ticks: a read under way stands for the ones that fall due meanwhile,
// and each log line due meanwhile is written, with its own time, when it ends.
TEST_F(PollingTest, aReadIsAskedOnlyWhenNoneIsOutstanding) {
    clockSeconds = 1;
    main.PollTick();  // its result waits for the event loop
    EXPECT_TRUE(main.ReadOutstanding());
    clockSeconds = 2;
    main.PollTick();
    EXPECT_EQ(LogLines(), 0) << "the lines wait for the read under way";
    ASSERT_TRUE(Settle(bus));
    EXPECT_FALSE(main.ReadOutstanding());
    EXPECT_EQ(Reads(), 1);
    EXPECT_EQ(Series()->count(), 1);
    ASSERT_EQ(LogLines(), 2);
    EXPECT_TRUE(main.Log().Lines().at(0).startsWith(QStringLiteral("45,3;  -3,0;  40,0;  -5,0;  5,3;  ")));
    EXPECT_TRUE(main.Log().Lines().at(0).endsWith(QStringLiteral("12:00:01")));
    EXPECT_TRUE(main.Log().Lines().at(1).endsWith(QStringLiteral("12:00:02")));

    TickAt(3);
    EXPECT_EQ(Reads(), 2) << "the next second asks again";
}

// The port window shows at once, with a read still under way; the read's result still counts.
TEST_F(PollingTest, openingAWindowStopsPollingWithoutWaitingForTheLine) {
    QDialog port;
    MainWindow::Windows windows;
    windows.port = &port;
    main.SetWindows(windows);
    main.show();
    dialogs.saveNames = {dir.filePath("mereni.txt")};
    QTest::mouseClick(main.findChild<QCheckBox*>("check_spust"), Qt::LeftButton);
    clockSeconds = 1;
    main.PollTick();
    ASSERT_TRUE(main.ReadOutstanding());

    bool pollingWhileOpen = true;
    bool outstandingWhenShown = false;
    dialogs.onModal = [&](QDialog&) {
        outstandingWhenShown = main.ReadOutstanding();
        pollingWhileOpen = main.PollingActive();
        ASSERT_TRUE(Settle(bus));
    };
    main.mn_portClick();
    EXPECT_EQ(dialogs.modalShown, 1);
    EXPECT_TRUE(outstandingWhenShown);
    EXPECT_FALSE(pollingWhileOpen);
    EXPECT_EQ(Panel("pa_voda"), "45,3") << "the read under way was shown when it ended";
    EXPECT_TRUE(main.PollingActive()) << "polling goes on after the window closed";
}

TEST_F(PollingTest, notANumberShowsNoDeviationAndAddsNoPoint) {
    answer = Table16Answer(std::nanf(""), 5.0f, 40.0f, 0.0f);
    TickAt(1);
    EXPECT_EQ(Panel("pa_voda"), "NAN");
    EXPECT_EQ(Panel("pa_odchylka"), "NAN");
    EXPECT_EQ(Series()->count(), 0);
    answer = Table16Answer(41.0f, 5.0f, INFINITY, 0.0f);
    TickAt(2);
    EXPECT_EQ(Panel("pa_sp"), "INF");
    EXPECT_EQ(Series()->count(), 0);
    EXPECT_EQ(LogLines(), 2);
}

TEST_F(PollingTest, chartKeepsCapacityPlusOnePointsWithXRunningOn) {
    for (int i = 0; i < 405; ++i) main.AppendChartPoint(float(i));
    EXPECT_EQ(Series()->count(), 401);
    EXPECT_EQ(Series()->at(0).x(), 5.0);
    EXPECT_EQ(Series()->at(400).x(), 405.0);
    EXPECT_EQ(main.PointX(), 405.0);

    main.SetRecordingSettings(3, 1, 1);  // lowered: one out, one in, no shrinking
    main.AppendChartPoint(1.0f);
    EXPECT_EQ(Series()->count(), 401);
    main.SetRecordingSettings(500, 1, 1);  // raised: grows again
    main.AppendChartPoint(1.0f);
    EXPECT_EQ(Series()->count(), 402);
}

// The axes are set only when their nice ranges change; they show what setting each range and
// applying Qt's nice numbers to it every time shows, point by point, as the chart rolls on.
TEST_F(PollingTest, axesShowQtsNiceNumbersForThePointsShown) {
    main.SetRecordingSettings(100, 1, 1);
    QValueAxis x, y;  // set the plain way
    QValueAxis* shownX = nullptr;
    QValueAxis* shownY = nullptr;
    for (QAbstractAxis* axis : const_cast<QLineSeries*>(Series())->attachedAxes())
        (axis->orientation() == Qt::Horizontal ? shownX : shownY) = qobject_cast<QValueAxis*>(axis);
    ASSERT_TRUE(shownX && shownY);
    x.setTickCount(shownX->tickCount());
    y.setTickCount(shownY->tickCount());
    for (int i = 0; i < 300; ++i) {
        main.AppendChartPoint(float(std::sin(i / 17.0) * (1 + i / 40.0)));
        const QList<QPointF> points = Series()->points();
        double low = points.first().y();
        double high = low;
        for (const QPointF& p : points) {
            low = std::min(low, p.y());
            high = std::max(high, p.y());
        }
        const double pad = std::max(0.5, (high - low) * 0.1);
        x.setRange(points.first().x(), std::max(points.last().x(), points.first().x() + 10));
        x.applyNiceNumbers();
        y.setRange(low - pad, high + pad);
        y.applyNiceNumbers();
        ASSERT_EQ(shownX->min(), x.min()) << "point " << i;
        ASSERT_EQ(shownX->max(), x.max()) << "point " << i;
        ASSERT_EQ(shownX->tickCount(), x.tickCount()) << "point " << i;
        ASSERT_EQ(shownY->min(), y.min()) << "point " << i;
        ASSERT_EQ(shownY->max(), y.max()) << "point " << i;
        ASSERT_EQ(shownY->tickCount(), y.tickCount()) << "point " << i;
    }
}

TEST_F(PollingTest, capacityZeroKeepsOnePointAndANegativeOneStaysSound) {
    main.SetRecordingSettings(0, 1, 1);
    for (int i = 0; i < 5; ++i) main.AppendChartPoint(float(i));
    EXPECT_EQ(Series()->count(), 1);
    EXPECT_EQ(Series()->at(0).y(), 4.0);

    MainWindow other(settings, bus, dialogs);
    other.SetRecordingSettings(-3, 1, 1);
    other.AppendChartPoint(2.0f);
    other.AppendChartPoint(3.0f);
    EXPECT_EQ(other.ChartSeries()->count(), 1);
}

TEST_F(PollingTest, legendScrollsTowardsTheNewestValues) {
    main.show();
    auto* legend = main.findChild<ValueLegend*>("Legend");
    ASSERT_NE(legend, nullptr);
    int rowsBefore = 0;
    for (int i = 0; i < 60; ++i) {
        legend->repaint();
        rowsBefore = legend->RowsShown();
        main.AppendChartPoint(float(i));
    }
    ASSERT_GT(rowsBefore, 3) << "the legend must have room for a few rows";
    ASSERT_LT(rowsBefore, 59) << "too tall a legend shows no scrolling";
    // The 59 points before the last one were more than the rows shown: scrolled to the end.
    EXPECT_EQ(legend->FirstValue(), 59 - rowsBefore);
    EXPECT_EQ(legend->Count(), 60);
}

TEST_F(PollingTest, penColourComesFromTheColourDialogAndIsStoredOnClose) {
    dialogs.colors = {QColor(0, 128, 255)};
    main.tl_barva_peraClick();
    EXPECT_EQ(main.PenColor(), 0xFF8000);
    EXPECT_EQ(Series()->pen().color(), QColor(0, 128, 255));
    EXPECT_EQ(main.findChild<QLabel*>("pa_barva_pera")->palette().color(QPalette::Window),
              QColor(0, 128, 255));
    main.tl_barva_peraClick();  // cancelled: nothing changes
    EXPECT_EQ(main.PenColor(), 0xFF8000);
    main.close();
    EXPECT_EQ(SettingsStore(dir.filePath("Velkast.ini")).ReadInteger("GRAF", "PERO", -1), 0xFF8000);
}

TEST_F(PollingTest, printingPutsTheChartOnOnePageWithinTheMargins) {
    main.show();
    for (int i = 0; i < 20; ++i) main.AppendChartPoint(float(std::sin(i / 3.0)));
    main.mn_printClick();  // cancelled
    EXPECT_EQ(dialogs.printerDialogs, 1);

    const QString pdf = dir.filePath("chart.pdf");
    dialogs.printerAnswers = {true};
    dialogs.onPrinter = [&](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setPageOrientation(QPageLayout::Landscape);
    };
    main.mn_printClick();
    ASSERT_TRUE(QFile::exists(pdf));

    EXPECT_EQ(PdfPages(pdf), 1);
    const QImage page = PdfFirstPage(pdf, 40, dir.path());
    ASSERT_FALSE(page.isNull());
    QRect ink;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (qGray(page.pixel(x, y)) < 250) ink |= QRect(x, y, 1, 1);
    ASSERT_FALSE(ink.isEmpty()) << "the page is blank";
    // Inside 15 % margins (a pixel of rounding allowed), and the on-screen proportions kept.
    EXPECT_GE(ink.left(), page.width() * 15 / 100 - 1);
    EXPECT_LE(ink.right(), page.width() * 85 / 100 + 1);
    EXPECT_GE(ink.top(), page.height() * 15 / 100 - 1);
    EXPECT_LE(ink.bottom(), page.height() * 85 / 100 + 1);
    // The heading's lines first, then, after a blank line, the chart with its proportions.
    const auto inked = [&](int y) {
        for (int x = 0; x < page.width(); ++x)
            if (qGray(page.pixel(x, y)) < 250) return true;
        return false;
    };
    int y = ink.top();
    while (y <= ink.bottom() && inked(y)) ++y;
    while (y <= ink.bottom() && !inked(y)) ++y;
    ASSERT_LT(y, ink.bottom()) << "a heading above the chart";
    const QRect chart(ink.left(), y, ink.width(), ink.bottom() - y + 1);
    const QSize shown = main.ChartArea()->size();
    EXPECT_NEAR(double(chart.width()) / chart.height(), double(shown.width()) / shown.height(), 0.08);
}

// The "nelze zapsat" report stands open while the polling timer goes on: measurements are still
// read, and their lines taken and kept in memory.
TEST_F(PollingTest, anUnwritableLogIsReportedWhilePollingGoesOn) {
    main.show();
    main.SetClock([this] { return QTime(12, 0, 0).addSecs(++clockSeconds); });  // a new second every tick
    ASSERT_TRUE(QDir(dir.path()).mkdir("d"));
    const QString path = dir.filePath("d/mereni.txt");
    dialogs.saveNames = {path};
    QTest::mouseClick(main.findChild<QCheckBox*>("check_spust"), Qt::LeftButton);
    ASSERT_TRUE(main.Log().Started());
    ASSERT_TRUE(main.PollingActive());

    // The log's folder turns into a file: every later save fails.
    ASSERT_TRUE(QDir(dir.filePath("d")).removeRecursively());
    QFile blocker(dir.filePath("d"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));

    int linesWhileShown = 0;
    int readsWhileShown = 0;
    // The line is the bus thread's while polling runs: the reads are counted by their results.
    QSignalSpy reads(&bus, &BusThread::ended);
    dialogs.whileExceptionShown = [&] {
        const int lines = LogLines();
        const qsizetype readsBefore = reads.size();
        const QDeadlineTimer deadline(5000);
        while (LogLines() < lines + 3 && !deadline.hasExpired()) QTest::qWait(20);
        linesWhileShown = LogLines() - lines;
        readsWhileShown = static_cast<int>(reads.size() - readsBefore);
    };
    const QDeadlineTimer deadline(10000);
    while (dialogs.exceptions.isEmpty() && !deadline.hasExpired()) QTest::qWait(20);
    ASSERT_EQ(dialogs.exceptions.size(), 1);
    EXPECT_EQ(
        dialogs.exceptions.first(),
        QStringLiteral("Soubor %1 nelze zapsat: Not a directory\nŘádky záznamu zůstávají v paměti, dokud je "
                       "nepůjde do souboru zapsat.")
            .arg(QDir::toNativeSeparators(path)));
    EXPECT_GE(linesWhileShown, 3);
    EXPECT_GE(readsWhileShown, 3);

    // Still polling and still keeping lines after the report closed; no second report.
    const int lines = LogLines();
    EXPECT_TRUE(QTest::qWaitFor([&] { return LogLines() > lines; }, 5000));
    EXPECT_TRUE(main.Log().Lines().last().startsWith(QStringLiteral("45,3;  -3,0;  40,0;  -5,0;  5,3;  ")));
    EXPECT_EQ(dialogs.exceptions.size(), 1);
    EXPECT_TRUE(main.PollingActive());
}

// The whole road of a measurement over a real line: the simulator on a pseudo-terminal.
TEST(PollingEndToEnd, tickingAutomaticReadingFillsPanelsChartAndLog) {
    CzechLocale czech;
    SimulatedLine simulated;
    BusThread bus;
    std::string problem;
    ASSERT_TRUE(simulated.StartFor(bus, {}, &problem)) << problem;
    QTemporaryDir dir;
    SettingsStore settings(dir.filePath("Velkast.ini"));
    FakeDialogs dialogs;
    MainWindow main(settings, bus, dialogs);
    main.LoadSettings();
    main.show();

    const QString logFile = dir.filePath("mereni.txt");
    dialogs.saveNames = {logFile};
    QTest::mouseClick(main.findChild<QCheckBox*>("check_spust"), Qt::LeftButton);
    ASSERT_TRUE(main.PollingActive());
    ASSERT_TRUE(main.Log().Started());
    QTRY_VERIFY_WITH_TIMEOUT(main.ChartSeries()->count() >= 2, 5000);

    const QString water = main.findChild<QLabel*>("pa_voda")->text();
    EXPECT_NE(water, "0");
    EXPECT_TRUE(water.contains(',')) << water.toStdString();
    QFile file(logFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QList<QByteArray> lines = file.readAll().split('\n');
    ASSERT_TRUE(lines.last().isEmpty()) << "every line ends in CR LF";
    lines.removeLast();
    ASSERT_GE(lines.size(), 6);
    // The last line was written in the tick of the last refresh, with the values now shown.
    const QByteArray last = lines.last();
    EXPECT_TRUE(last.startsWith(water.toLatin1() + ";  ")) << last.constData();
    EXPECT_EQ(last.count(";  "), 5);
}

}  // namespace
