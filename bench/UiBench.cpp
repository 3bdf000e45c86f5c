// The UI thread's answer time while the line is slow. The main window polls the simulated
// regulator on its pseudo-terminal through the bus thread, as in the program:
//   silent:    the regulator never answers; key presses are posted to the main window every
//              20 to 120 ms for a minute, each timed from posting to its handling. Budget:
//              every one within 50 ms.
//   answering: the time the UI thread spends on each poll, asking for the read and showing its
//              result. Budget: under 1 ms.
// Usage: ui_bench [seconds] (60 by default).

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

#include "BenchDialogs.h"
#include "BusThread.h"
#include "MainWindow.h"
#include "SerialChannel.h"
#include "SettingsStore.h"
#include "SimulatedBus.h"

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

// The UI thread's part of each poll: the tick that asks for the read, and the window's handling
// of its result (panels, chart point, log line), timed between two handlers connected around
// the window's own. The ticks come every 200 ms, as the window's own timer gives them. The
// chart starts full (401 points, as after seven minutes of polling); while it fills, its axes
// change with most points and each change lays the chart out again.
void RunAnswering(const QString& folder, int seconds) {
    Rig rig({});
    QElapsedTimer clock;
    clock.start();
    qint64 handlerStart = 0;
    double askMs = 0;
    std::vector<double> pollMs;
    std::vector<double> asks;
    bool pollRead = false;
    // Emitted just before the window takes its result; ended() just after.
    QObject::connect(&rig.bus, &BusThread::tablesRead, [&](const QList<int>& tables) {
        handlerStart = clock.nsecsElapsed();
        pollRead = tables == QList<int>{16};
    });
    if (!rig.Start(folder, false)) return;
    for (int i = 0; i <= rig.window->GraphCapacity(); ++i)
        rig.window->AppendChartPoint(float(5.0 + std::sin(i / 30.0)));
    QObject::connect(&rig.bus, &BusThread::ended, [&] {
        if (std::exchange(pollRead, false))
            pollMs.push_back(askMs + (clock.nsecsElapsed() - handlerStart) / 1e6);
    });
    QTimer ticker;
    ticker.setInterval(200);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const bool outstanding = rig.window->ReadOutstanding();
        const qint64 start = clock.nsecsElapsed();
        rig.window->PollTick();
        const qint64 spent = clock.nsecsElapsed() - start;
        if (!outstanding && rig.window->ReadOutstanding()) {
            askMs = spent / 1e6;
            asks.push_back(askMs);
        }
    });
    ticker.start();
    QTimer::singleShot(seconds * 1000, qApp, &QCoreApplication::quit);
    QApplication::exec();

    std::printf(
        "answering regulator, %d s: %zu polls, UI thread per poll median %.3f ms, worst %.3f ms "
        "(budget 1 ms); of which asking median %.3f ms\n",
        seconds, pollMs.size(), Median(pollMs),
        pollMs.empty() ? 0.0 : *std::max_element(pollMs.begin(), pollMs.end()), Median(asks));
}

}  // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 60;
    QTemporaryDir folder;
    RunSilent(folder.path(), seconds);
    RunAnswering(folder.path(), std::min(seconds, 30));
    return 0;
}
