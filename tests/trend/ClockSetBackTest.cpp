// The computer's clock set back under the readings: the main window polling the simulated
// regulator, feeding the trend window as the program connects them, with clocks the test steps.
#include <gtest/gtest.h>

#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimeZone>
#include <algorithm>

#include "BusWait.h"
#include "CzechLocale.h"
#include "FakeDialogs.h"
#include "LineBus.h"
#include "MainWindow.h"
#include "SettingsStore.h"
#include "SimulatedLine.h"
#include "TrendPlot.h"
#include "TrendWindow.h"

namespace {

class ClockSetBackTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string problem;
        ASSERT_TRUE(simulated.StartFor(bus, {}, &problem)) << problem;
        // The time of day that makes a read due steps on; the computer's clock is the one set.
        main.SetClock([this] { return QTime(12, 0, 0).addSecs(int(steadyMs / 1000) % 60); });
        main.SetDateTimeClock([this] { return start.addMSecs(wallMs); }, [this] { return steadyMs; });
        main.LoadSettings();
        QObject::connect(&main, &MainWindow::readingShown, &window, &TrendWindow::AddReading);
        QObject::connect(&main, &MainWindow::readingMissed, &window, &TrendWindow::AddGap);
        QObject::connect(&main, &MainWindow::clockJumped, &window, &TrendWindow::NoteClockJump);
    }
    void TearDown() override { Settle(bus); }

    // Seconds of readings, one a second on both clocks, each poll's result handled.
    void Poll(int seconds) {
        for (int i = 0; i < seconds; ++i) {
            steadyMs += 1000;
            wallMs += 1000;
            main.PollTick();
            ASSERT_TRUE(WaitForResults(bus, [this] { return !main.ReadOutstanding(); }));
        }
    }
    // The readings' times in the history, gaps left out.
    QList<qint64> ReadingTimes() const {
        QList<qint64> times;
        for (int i = 0; i < window.History().Size(); ++i)
            if (!window.History().IsGap(i)) times << window.History().TimeAt(i);
        return times;
    }
    // The CSV of the range shown, a row a line with its header.
    QList<QByteArray> CsvLines() {
        const QString path = dir.filePath("prubeh.csv");
        dialogs.exportNames = {path};
        window.tl_csv->click();
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        QList<QByteArray> lines = file.readAll().split('\n');
        if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
        return lines;
    }

    CzechLocale czech;
    QTemporaryDir dir;
    SettingsStore settings{dir.filePath("Velkast.ini")};
    SimulatedLine simulated;
    BusThread bus;  // closes its port before the simulator goes
    FakeDialogs dialogs;
    MainWindow main{settings, bus, dialogs};
    TrendWindow window{bus, dialogs};
    const QDateTime start{QDate(2026, 12, 16), QTime(5, 0, 0), QTimeZone::utc()};
    qint64 wallMs = 0;
    qint64 steadyMs = 0;
};

// An hour set back after a minute of readings: the minute after it is read at its own times,
// 04:01:01 onwards, never piled onto 05:01:00: in the history, on the plot as a stretch of its
// own spread over its minute, and in the CSV, whose last column marks the jump.
TEST_F(ClockSetBackTest, readingsAfterTheClockIsSetBackKeepTheirOwnTimes) {
    ASSERT_NO_FATAL_FAILURE(Poll(60));
    wallMs -= 3600 * 1000;
    ASSERT_NO_FATAL_FAILURE(Poll(60));

    const QList<qint64> times = ReadingTimes();
    ASSERT_EQ(times.size(), 120);
    for (int i = 0; i < 60; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(times[i], start.addSecs(1 + i).toMSecsSinceEpoch());
        EXPECT_EQ(times[60 + i], start.addSecs(-3600 + 61 + i).toMSecsSinceEpoch());
    }

    const qint64 from = start.addSecs(-3600).toMSecsSinceEpoch();
    const qint64 to = start.addSecs(120).toMSecsSinceEpoch();
    window.Plot()->SetRange(from, to);
    const TrendHistory& history = window.History();
    ASSERT_EQ(history.StretchCount(), 2);
    const int width = window.Plot()->PlotArea().width();
    const auto columns = history.Columns(TrendHistory::Water, history.StretchAt(1), from, to, width);
    const auto drawn = std::count_if(columns.begin(), columns.end(), [](const auto& c) { return c.any; });
    const int expected = int(60 * 1000LL * width / (to - from));
    EXPECT_GE(drawn, expected - 1) << "the minute after the set-back spread over its own columns";
    const auto firstDrawn = std::find_if(columns.begin(), columns.end(), [](const auto& c) { return c.any; });
    EXPECT_EQ(int(firstDrawn - columns.begin()), int(61 * 1000LL * width / (to - from)));

    const QList<QByteArray> lines = CsvLines();
    ASSERT_EQ(lines.size(), 121);
    EXPECT_TRUE(lines[0].endsWith(",skok času počítače [s]")) << lines[0].toStdString();
    for (int i = 0; i < 120; ++i) {
        SCOPED_TRACE(i);
        const QList<QByteArray> fields = lines[1 + i].split(',');
        EXPECT_EQ(QDateTime::fromString(QString::fromLatin1(fields.first()), Qt::ISODate).toMSecsSinceEpoch(),
                  times[i])
            << "each reading its own time, in the order read";
        EXPECT_EQ(fields.last(), i == 60 ? "-3600" : "");
    }
}

// Set forward, or a computer that slept: the readings stay in one stretch, and the reading after
// the jump is marked with it in the CSV.
TEST_F(ClockSetBackTest, aClockSetForwardIsMarkedOnTheReadingAfterIt) {
    ASSERT_NO_FATAL_FAILURE(Poll(10));
    wallMs += 3 * 3600 * 1000;
    ASSERT_NO_FATAL_FAILURE(Poll(10));
    EXPECT_EQ(window.History().StretchCount(), 1);
    window.Plot()->SetRange(start.toMSecsSinceEpoch(), start.addSecs(3 * 3600 + 30).toMSecsSinceEpoch());
    const QList<QByteArray> lines = CsvLines();
    ASSERT_EQ(lines.size(), 21);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(lines[1 + i].split(',').last(), i == 10 ? "10800" : "") << i;
}

}  // namespace
