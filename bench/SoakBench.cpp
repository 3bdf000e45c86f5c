// Memory and the UI thread's work over days of polling. The program's windows, built as main()
// builds them, poll the simulated regulator on its pseudo-terminal (unpaced) through the bus
// thread, with the trend and traffic windows open and the log on, in a file of a temporary
// folder. The clocks the main window reads are stepped one second for each reading and the next
// reading is asked as soon as the last one is shown, so a day of readings at the program's own
// interval (one a second: 86,400) passes in minutes. The trend is full after a day of readings,
// the traffic window's 100,000 lines (two a reading) after 50,000 readings.
//
// Each block of an hour's readings (3,600) prints the resident memory (VmRSS) at its end and,
// over its last 300 readings, the median of the UI thread's CPU time per reading (all the thread
// did from one reading's end to the next: asking, the windows' handling of the result, the log
// line, the traffic window's showing of the lines, the repaints) and the median time the windows
// take to handle one result. Those 300 show each reading's traffic lines on their own, as the
// program's flush timer does at a reading a second; the rest leave the lines to that timer, which
// here gathers a few hundred readings' lines at a time.
//
// Budgets (MB = 10^6 bytes):
//   memory: under 100 MB at every sample, and levelling off: over the last third of the run it
//           grows by at most a tenth of what it grew over the first third, or by under 1 MB. The
//           last third must start once the trend and the traffic window are full (36 hours of
//           readings at least), else the run is too short to tell; and over the last 40 hours
//           under 0.5 MB, those hours starting once both are full (a run of 80 hours at least;
//           120 to be sure of it);
//   UI work per reading: the last block's median at most 25 % above the first block's, each taken
//           as a multiple of a fixed reference piece of painting timed beside it (every tenth of the
//           300 readings), so that a machine slowed by other work does not read as growth.
// Usage: soak_bench [hours of readings] (40 by default: 144,000 readings, some six minutes).

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <memory>
#include <utility>
#include <vector>

#include "AppWindows.h"
#include "BenchDialogs.h"
#include "BusThread.h"
#include "FreedMemory.h"
#include "SerialChannel.h"
#include "SettingsStore.h"
#include "SimulatedBus.h"

namespace {

constexpr int kReadingsPerHour = 3600;
constexpr int kMeasuredReadings = 300;  // the last of each block, each shown as in the program
constexpr double kBudgetMB = 100.0;
constexpr double kLevelShare = 0.1;
constexpr double kLevelFloorMB = 1.0;
constexpr int kLastHours = 40;
constexpr double kLastHoursBudgetMB = 0.5;
constexpr double kWorkTolerance = 0.25;

double ResidentMB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() * 1024 / 1e6;
    return -1;
}

// The calling thread's CPU time, user and system.
double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// A fixed piece of the kind of work the UI thread does (text and a line painted into an image),
// timed beside the readings: on a shared machine the CPU time of the same work changes with what
// else runs, and the readings' time is judged against it.
double ReferenceCpuMs() {
    static QImage image(400, 300, QImage::Format_ARGB32_Premultiplied);
    static const QPolygonF line = [] {
        QPolygonF points;
        for (int x = 0; x < 600; ++x) points << QPointF(x * 400.0 / 600, 150 + 100 * std::sin(x / 40.0));
        return points;
    }();
    const double start = ThreadCpuMs();
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.drawPolyline(line);
    for (int row = 0; row < 20; ++row)
        painter.drawText(4, 14 + row * 14,
                         QStringLiteral("%1 <- odpověď za %2 ms | 68 15 15 68").arg(row).arg(row * 7));
    painter.end();
    return ThreadCpuMs() - start;
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    return v[v.size() / 2];
}

struct Block {
    int readings = 0;  // since the start, at the block's end
    double wallS = 0;
    double rssMB = 0;
    double uiCpuMsPerReading = 0;
    double referenceMs = 0;
    double handlingMedianMs = 0;
    int trafficLines = 0;
    int trendReadings = 0;
    int logLines = 0;
};

// The simulated regulator outlives the bus thread, and the bus thread the windows.
struct Soak {
    explicit Soak(const QString& folder)
        : simulator(sim::Options{{0}, false, {}, {}}),
          dialogs(folder + QStringLiteral("/mereni.txt")),
          settings(folder + QStringLiteral("/Velkast.ini")) {}

    sim::SimulatedBus simulator;
    BusThread bus;
    BenchDialogs dialogs;
    SettingsStore settings;
    std::unique_ptr<AppWindows> windows;
};

void Print(const std::vector<Block>& blocks, double startRss) {
    std::printf("%5s %8s %7s %8s %14s %12s %10s %8s %8s %7s %7s\n", "hours", "readings", "wall s", "RSS MB",
                "UI CPU ms/rdg", "handling ms", "ref. ms", "UI/ref.", "traffic", "trend", "log");
    std::printf("%5d %8d %7.1f %8.1f %14s %12s %10s %8s %8s %7s %7s\n", 0, 0, 0.0, startRss, "", "", "", "",
                "", "", "");
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const Block& b = blocks[i];
        std::printf("%5zu %8d %7.1f %8.1f %14.3f %12.3f %10.3f %8.2f %8d %7d %7d\n", i + 1, b.readings,
                    b.wallS, b.rssMB, b.uiCpuMsPerReading, b.handlingMedianMs, b.referenceMs,
                    b.uiCpuMsPerReading / b.referenceMs, b.trafficLines, b.trendReadings, b.logLines);
    }
}

}  // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int hours = argc > 1 ? std::max(1, std::atoi(argv[1])) : 40;
    const int total = hours * kReadingsPerHour;
    QTemporaryDir folder;
    Soak soak(folder.path());
    std::string problem;
    if (!soak.simulator.start(&problem)) {
        std::fprintf(stderr, "simulator: %s\n", problem.c_str());
        return 1;
    }
    soak.bus.Channel().Devices().SetFixedPath(QString::fromStdString(soak.simulator.devicePath()));
    soak.bus.Start();
    soak.bus.OpenPort(1);

    // Around the windows' own handlers of a reading: tablesRead() comes just before the main
    // window takes its result, ended() just after. A failed read has no tablesRead().
    QElapsedTimer clock;
    clock.start();
    qint64 handlingStart = 0;
    bool answered = false;
    bool readAsked = false;
    MainWindow* window = nullptr;
    QObject::connect(&soak.bus, &BusThread::tablesRead, [&] {
        handlingStart = clock.nsecsElapsed();
        answered = true;
    });

    const double startRss = ResidentMB();
    soak.windows = std::make_unique<AppWindows>(soak.settings, soak.bus, soak.dialogs);
    window = &soak.windows->mainWindow();
    TrafficWindow& traffic = soak.windows->traffic();
    TrendWindow& trend = soak.windows->trend();

    // One second of the program's clocks a reading, from now on.
    const QDateTime startAt = QDateTime::currentDateTimeUtc();
    const QTime startTime = startAt.toLocalTime().time();
    qint64 seconds = 0;
    window->SetClock([&] { return startTime.addSecs(static_cast<int>(seconds % 86400)); });
    window->SetDateTimeClock([&] { return startAt.addSecs(seconds); });

    window->show();
    window->findChild<QAction*>(QStringLiteral("mn_prubeh"))->trigger();
    window->findChild<QAction*>(QStringLiteral("mn_provoz"))->trigger();
    // Starts the log and polling as the user does; the polling timer's own ticks find the clock
    // where it was and do nothing.
    window->findChild<QCheckBox*>(QStringLiteral("check_spust"))->click();
    if (!window->PollingActive() || !window->Log().Started()) {
        std::fprintf(stderr, "polling or the log did not start\n");
        return 1;
    }
    QApplication::processEvents();
    const double shownRss = ResidentMB();

    int readings = 0;
    int failed = 0;
    int trafficFullAt = -1;
    int trendFullAt = -1;
    std::vector<Block> blocks;
    std::vector<double> handlingMs;
    handlingMs.reserve(kMeasuredReadings);
    std::vector<double> cpuMs;
    cpuMs.reserve(kMeasuredReadings);
    double lastCpu = 0;
    std::vector<double> referenceMs;

    const auto tick = [&] {
        ++seconds;
        window->PollTick();
        readAsked = window->ReadOutstanding();
    };
    QObject::connect(&soak.bus, &BusThread::ended, [&] {
        if (!readAsked || window->ReadOutstanding()) return;  // another window's job
        readAsked = false;
        const bool ok = std::exchange(answered, false);
        const int inBlock = readings % kReadingsPerHour;  // this reading's place in its block
        const bool measured = ok && inBlock >= kReadingsPerHour - kMeasuredReadings;
        if (measured) handlingMs.push_back((clock.nsecsElapsed() - handlingStart) / 1e6);
        // The reading's lines have arrived: shown on their own, as the program's flush timer
        // shows them, its interval being shorter than a reading's.
        if (inBlock >= kReadingsPerHour - kMeasuredReadings - 1) {
            traffic.Flush();
            // From one reading's end to the next: its asking, its handling, and a repaint.
            const double cpu = ThreadCpuMs();
            if (measured) cpuMs.push_back(cpu - lastCpu);
            if (measured && inBlock % 10 == 0) referenceMs.push_back(ReferenceCpuMs());
            lastCpu = ThreadCpuMs();
        }
        if (!ok) ++failed;
        ++readings;
        if (trafficFullAt < 0 && traffic.KeptLines() == TrafficWindow::kMaxLines) trafficFullAt = readings;
        if (trendFullAt < 0 && trend.History().Size() == TrendHistory::kMaxReadings) trendFullAt = readings;
        if (readings % kReadingsPerHour == 0) {
            Block b;
            b.readings = readings;
            b.wallS = clock.elapsed() / 1e3;
            b.rssMB = ResidentMB();
            b.uiCpuMsPerReading = Median(cpuMs);
            b.referenceMs = Median(referenceMs);
            b.handlingMedianMs = Median(handlingMs);
            b.trafficLines = traffic.KeptLines();
            b.trendReadings = trend.History().Size();
            b.logLines = static_cast<int>(window->Log().LineCount());
            blocks.push_back(b);
            handlingMs.clear();
            cpuMs.clear();
            referenceMs.clear();
        }
        if (readings >= total) {
            QCoreApplication::quit();
            return;
        }
        QTimer::singleShot(0, qApp, tick);
    });
    clock.restart();
    tick();
    QApplication::exec();

    std::printf(
        "soak: %d hours of readings at one a second (a day is %d), %d readings, %d failed, in %.1f s; "
        "per block of %d readings the UI thread's CPU time and the windows' handling over its last %d\n",
        hours, TrendHistory::kMaxReadings, readings, failed, clock.elapsed() / 1e3, kReadingsPerHour,
        kMeasuredReadings);
    std::printf("resident memory %.1f MB before the windows, %.1f MB with them shown\n", startRss, shownRss);
    Print(blocks, shownRss);
    // What the program does every FreedMemory::kEveryReadings readings, once more: its cost on the
    // UI thread with the heap of the whole run, and what it still finds to give back.
    const double beforeGiveBack = ResidentMB();
    const double giveBackStart = ThreadCpuMs();
    FreedMemory::GiveBack();
    const double giveBackMs = ThreadCpuMs() - giveBackStart;
    std::printf("free memory given back (as every %d readings): %.2f ms of CPU, resident %.1f -> %.1f MB\n",
                FreedMemory::kEveryReadings, giveBackMs, beforeGiveBack, ResidentMB());
    std::printf(
        "traffic ring (%d lines) %s; trend (%d readings) %s; log %lld lines, file %lld bytes\n",
        TrafficWindow::kMaxLines,
        trafficFullAt < 0 ? "never full"
                          : qPrintable(QStringLiteral("full at reading %1").arg(trafficFullAt)),
        TrendHistory::kMaxReadings,
        trendFullAt < 0 ? "never full" : qPrintable(QStringLiteral("full at reading %1").arg(trendFullAt)),
        static_cast<long long>(window->Log().LineCount()),
        static_cast<long long>(QFileInfo(window->Log().FileName()).size()));
    if (blocks.size() < 3) {
        std::printf("verdict: too short to tell (fewer than three blocks)\n");
        return 0;
    }

    double peak = shownRss;
    for (const Block& b : blocks) peak = std::max(peak, b.rssMB);
    const std::size_t third = (blocks.size() + 1) / 3;
    const std::size_t lastFrom = blocks.size() - third;  // blocks before the last third
    const double firstGrowth = blocks[third - 1].rssMB - shownRss;
    const double lastGrowth = blocks.back().rssMB - blocks[lastFrom - 1].rssMB;
    const int lastThirdStarts = blocks[lastFrom - 1].readings;
    const bool capsPassed =
        trafficFullAt > 0 && trendFullAt > 0 && lastThirdStarts >= std::max(trafficFullAt, trendFullAt);
    const bool levels = lastGrowth <= std::max(kLevelFloorMB, kLevelShare * firstGrowth);
    // A budget missed makes the exit status 1; a run too short to tell misses none.
    bool within = peak < kBudgetMB && (!capsPassed || levels);
    std::printf("memory: peak %.1f MB (budget under %.0f MB): %s\n", peak, kBudgetMB,
                peak < kBudgetMB ? "within" : "OVER BUDGET");
    std::printf(
        "memory: first third (%zu h) +%.1f MB, last third (%zu h, from reading %d) %+.1f MB (budget at most "
        "%.1f MB): %s\n",
        third, firstGrowth, third, lastThirdStarts, lastGrowth,
        std::max(kLevelFloorMB, kLevelShare * firstGrowth),
        !capsPassed ? "too short to tell (the last third starts before the trend and traffic ring are full)"
        : levels    ? "levels off"
                    : "STILL GROWING");
    // The last 40 hours, from the sample at their start.
    if (blocks.size() > static_cast<std::size_t>(kLastHours)) {
        const Block& from = blocks[blocks.size() - kLastHours - 1];
        const double growth = blocks.back().rssMB - from.rssMB;
        const bool full =
            trafficFullAt > 0 && trendFullAt > 0 && from.readings >= std::max(trafficFullAt, trendFullAt);
        within = within && (!full || growth < kLastHoursBudgetMB);
        std::printf("memory: last %d hours (from reading %d) %+.2f MB (budget under %.1f MB): %s\n",
                    kLastHours, from.readings, growth, kLastHoursBudgetMB,
                    !full ? "too short to tell (they start before the trend and traffic ring are full)"
                    : growth < kLastHoursBudgetMB ? "flat"
                                                  : "STILL GROWING");
    } else {
        std::printf("memory: last %d hours: too short to tell (a run of %d hours at least)\n", kLastHours,
                    2 * kLastHours);
    }
    const Block& a = blocks.front();
    const Block& z = blocks.back();
    const double first = a.uiCpuMsPerReading / a.referenceMs;
    const double last = z.uiCpuMsPerReading / z.referenceMs;
    std::printf(
        "UI work per reading: first block %.3f ms (%.2f references), last block %.3f ms (%.2f references), "
        "%+.0f %% (budget at most +%.0f %%): %s\n",
        a.uiCpuMsPerReading, first, z.uiCpuMsPerReading, last, 100 * (last / first - 1), 100 * kWorkTolerance,
        last <= first * (1 + kWorkTolerance) ? "does not grow" : "GROWS");
    return within && last <= first * (1 + kWorkTolerance) ? 0 : 1;
}
