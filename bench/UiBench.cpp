// The UI thread's answer time while the line is slow. The main window polls the simulated
// regulator on its pseudo-terminal through the bus thread, as in the program:
//   silent:    the regulator never answers; key presses are posted to the main window every
//              20 to 120 ms for a minute, each timed from posting to its handling. Budget:
//              every one within 50 ms.
//   answering: the UI thread's CPU time per poll, counted whole (below), with the main window
//              alone, with the trend, and with the traffic window. Budgets: under 1 ms, under 2 ms
//              with the traffic window, median and 99th percentile.
// Usage: ui_bench [seconds] (60 by default; the answering runs take at most 40 each). Runs on the
// platform QT_QPA_PLATFORM names (offscreen when none); exits 1 when a budget is missed.

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <utility>
#include <vector>

#include "AppWindows.h"
#include "BenchDialogs.h"
#include "BusThread.h"
#include "MainWindow.h"
#include "SerialChannel.h"
#include "SettingsStore.h"
#include "SimulatedBus.h"
#include "TableReadTraffic.h"
#include "TrafficWindow.h"

namespace {

// Times each key press from its posting to its arrival at the window.
class KeyTimer : public QObject {
public:
    std::vector<double> samplesMs;
    QElapsedTimer clock;
    qint64 postedAt = -1;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress && postedAt >= 0) {
            samplesMs.push_back((clock.nsecsElapsed() - postedAt) / 1e6);
            postedAt = -1;
        }
        return QObject::eventFilter(watched, event);
    }
};

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The simulated regulator on its pseudo-terminal, the bus thread on it, and the main window.
struct Rig {
    explicit Rig(sim::Faults faults) : simulator(sim::Options{{0}, false, faults, {}}) {}

    bool Start(const QString& folder, bool polling) {
        std::string problem;
        if (!simulator.start(&problem)) {
            std::fprintf(stderr, "simulator: %s\n", problem.c_str());
            return false;
        }
        bus.Channel().Devices().SetFixedPath(QString::fromStdString(simulator.devicePath()));
        bus.Start();
        bus.OpenPort(1);
        dialogs = std::make_unique<BenchDialogs>(folder + QStringLiteral("/mereni.txt"));
        settings = std::make_unique<SettingsStore>(folder + QStringLiteral("/Velkast.ini"));
        window = std::make_unique<MainWindow>(*settings, bus, *dialogs);
        window->LoadSettings();
        window->show();
        if (!polling) {
            window->Log().New();
            return window->Log().Started();
        }
        window->findChild<QCheckBox*>(QStringLiteral("check_spust"))->click();
        return window->PollingActive() && window->Log().Started();
    }

    sim::SimulatedBus simulator;
    BusThread bus;
    std::unique_ptr<BenchDialogs> dialogs;
    std::unique_ptr<SettingsStore> settings;
    std::unique_ptr<MainWindow> window;
};

void RunSilent(const QString& folder, int seconds) {
    sim::Faults silent;
    silent.silent = true;
    Rig rig(silent);
    if (!rig.Start(folder, true)) return;
    KeyTimer timer;
    timer.clock.start();
    rig.window->installEventFilter(&timer);

    QTimer poster;
    poster.setSingleShot(true);
    QObject::connect(&poster, &QTimer::timeout, [&] {
        if (timer.postedAt < 0) {
            timer.postedAt = timer.clock.nsecsElapsed();
            QApplication::postEvent(rig.window.get(),
                                    new QKeyEvent(QEvent::KeyPress, Qt::Key_Shift, Qt::NoModifier));
        }
        poster.start(20 + QRandomGenerator::global()->bounded(100));
    });
    poster.start(100);
    QTimer::singleShot(seconds * 1000, qApp, &QCoreApplication::quit);
    QApplication::exec();

    const auto& ms = timer.samplesMs;
    std::printf(
        "silent regulator, polling on, %d s: %zu key presses answered in median %.2f ms, worst %.2f ms "
        "(budget 50 ms)\n",
        seconds, ms.size(), Median(ms), ms.empty() ? 0.0 : *std::max_element(ms.begin(), ms.end()));
}

// The calling thread's CPU time, user and system.
double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

double Percentile(std::vector<double> v, double share) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const auto at = static_cast<std::size_t>(std::ceil(share * static_cast<double>(v.size()))) - 1;
    return v[std::min(at, v.size() - 1)];
}

enum class Shown { MainWindow, WithTrend, WithTraffic };

const char* Name(Shown shown) {
    switch (shown) {
        case Shown::MainWindow:
            return "main window alone";
        case Shown::WithTrend:
            return "main window and trend";
        case Shown::WithTraffic:
            return "main window and traffic window (ring full)";
    }
    return "";
}

// The UI thread's whole work per poll, as the program polls: the program's windows, built as main()
// builds them, poll the answering simulated regulator at the program's own interval (a reading a
// second) with the log on. A poll's work is all the UI thread's CPU time (CLOCK_THREAD_CPUTIME_ID)
// from one reading's end to the next: the tick that asks, the windows' handling of the result,
// the log line, the status line, and the layout and repaint that follow, on the platform the run
// is given (offscreen, or xcb under an X server). The chart starts full (as after seven minutes);
// with the traffic window its ring starts full (100,000 lines). Budgets: median and 99th
// percentile under 1 ms with the main window (and the trend), under 2 ms with the traffic window.
bool RunAnswering(const QString& folder, int seconds, Shown shown) {
    sim::SimulatedBus simulator(sim::Options{{0}, false, {}, {}});
    std::string problem;
    if (!simulator.start(&problem)) {
        std::fprintf(stderr, "simulator: %s\n", problem.c_str());
        return false;
    }
    BusThread bus;
    bus.Channel().Devices().SetFixedPath(QString::fromStdString(simulator.devicePath()));
    bus.Start();
    bus.OpenPort(1);
    BenchDialogs dialogs(folder + QStringLiteral("/mereni.txt"));
    QFile::remove(folder + QStringLiteral("/Velkast.ini"));
    SettingsStore settings(folder + QStringLiteral("/Velkast.ini"));
    AppWindows windows(settings, bus, dialogs);
    MainWindow& window = windows.mainWindow();
    window.show();
    for (int i = 0; i <= window.GraphCapacity(); ++i)
        window.AppendChartPoint(float(5.0 + std::sin(i / 30.0)));
    if (shown == Shown::WithTrend) window.findChild<QAction*>(QStringLiteral("mn_prubeh"))->trigger();
    if (shown == Shown::WithTraffic) {
        window.findChild<QAction*>(QStringLiteral("mn_provoz"))->trigger();
        QList<TrafficEntry> fill;
        for (int i = 0; i < TrafficWindow::kMaxLines / 2; ++i) fill += TableReadTraffic(i, false);
        windows.traffic().Add(fill);
        windows.traffic().Flush();
    }
    window.findChild<QCheckBox*>(QStringLiteral("check_spust"))->click();
    if (!window.PollingActive() || !window.Log().Started()) {
        std::fprintf(stderr, "polling or the log did not start\n");
        return false;
    }
    // Two seconds to settle (the first layout, the first paint of every window) before counting.
    QElapsedTimer clock;
    clock.start();
    std::vector<double> pollMs;
    double lastCpu = -1;
    bool asked = false;
    QObject::connect(&bus, &BusThread::tablesRead,
                     [&](const QList<int>& tables) { asked = tables == QList<int>{16}; });
    QObject::connect(&bus, &BusThread::ended, [&] {
        if (!std::exchange(asked, false) || clock.elapsed() < 2000) return;
        const double cpu = ThreadCpuMs();
        if (lastCpu >= 0) pollMs.push_back(cpu - lastCpu);
        lastCpu = cpu;
    });
    QTimer::singleShot((seconds + 2) * 1000, qApp, &QCoreApplication::quit);
    QApplication::exec();

    const double budget = shown == Shown::WithTraffic ? 2.0 : 1.0;
    const double median = Percentile(pollMs, 0.5);
    const double p99 = Percentile(pollMs, 0.99);
    const bool within = !pollMs.empty() && median < budget && p99 < budget;
    std::printf(
        "answering regulator, %s, %s, %d s: %zu polls, UI thread CPU per poll median %.3f ms, 99th "
        "percentile "
        "%.3f ms, worst %.3f ms (budget %.0f ms): %s\n",
        Name(shown), qPrintable(QGuiApplication::platformName()), seconds, pollMs.size(), median, p99,
        pollMs.empty() ? 0.0 : *std::max_element(pollMs.begin(), pollMs.end()), budget,
        within ? "within" : "OVER BUDGET");
    return within;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 60;
    QTemporaryDir folder;
    // UI_BENCH_ONLY=main, trend or traffic runs that one answering run alone (for a profiler).
    const QByteArray only = qgetenv("UI_BENCH_ONLY");
    if (only.isEmpty()) RunSilent(folder.path(), seconds);
    bool within = true;
    const std::pair<Shown, const char*> runs[] = {
        {Shown::MainWindow, "main"}, {Shown::WithTrend, "trend"}, {Shown::WithTraffic, "traffic"}};
    for (const auto& [shown, name] : runs)
        if (only.isEmpty() || only == name)
            within = RunAnswering(folder.path(), std::min(seconds, 40), shown) && within;
    return within ? 0 : 1;
}
