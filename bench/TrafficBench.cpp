// The traffic window's cost on the UI thread: a transaction's lines (a request and its answer)
// added to a window already holding 100,000 lines, shown, with the repaints that follow. At ten
// transactions a second a line must cost under 1 ms.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <ctime>

#include "BenchDialogs.h"
#include "BusThread.h"
#include "TableReadTraffic.h"
#include "TrafficWindow.h"

namespace {

// Ten transactions a second for ten seconds into a window already holding 100,000 lines, as the
// bus thread delivers them, with the event loop running between them as in the program: the
// process's CPU time (the UI thread's; the bus thread has no work here) per line added.
void FullWindowAddsTransactionsAtTenASecond(benchmark::State& state) {
    BusThread bus;
    BenchDialogs dialogs;
    TrafficWindow window(bus, dialogs);
    window.show();
    QList<TrafficEntry> fill;
    for (int i = 0; i < TrafficWindow::kMaxLines / 2; ++i) fill += TableReadTraffic(i, true);
    window.Add(fill);
    window.Flush();
    QApplication::processEvents();
    if (state.range(0)) window.cb_filtr->setCurrentIndex(1);
    int i = 0;
    double cpuMs = 0;
    for (auto _ : state) {
        const std::clock_t start = std::clock();
        QElapsedTimer slot;
        slot.start();
        window.Add(TableReadTraffic(i++, true));
        QEventLoop wait;  // the program's own loop, idle until the next transaction
        QTimer::singleShot(std::max<qint64>(0, 100 - slot.elapsed()), &wait, &QEventLoop::quit);
        wait.exec();
        cpuMs += 1000.0 * static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
    }
    if (window.KeptLines() != TrafficWindow::kMaxLines) state.SkipWithError("the window did not stay full");
    state.counters["cpu_ms_per_line"] = cpuMs / (2.0 * static_cast<double>(state.iterations()));
}
BENCHMARK(FullWindowAddsTransactionsAtTenASecond)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("errorsOnly")
    ->Iterations(100)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
