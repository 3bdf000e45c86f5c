// One data line added to a started measurement log that already holds 100,000 lines, on real
// files in a temporary folder. The line must cost under 1 ms, and the file must end with the
// log's last line (the older lines let go from memory once written).

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include "BenchDialogs.h"
#include "Cp1250.h"
#include "MeasurementLog.h"

namespace {

constexpr int kLines = 100000;
const QStringList kValues{"45,3", "-2,5", "40,0", "0,0", "5,3"};

// The log's file as the bench names it; a failure to write is kept for the bench to report.
class FixedNameDialogs : public BenchDialogs {
public:
    using BenchDialogs::BenchDialogs;
    void ShowException(const QString& text) override { failure = text; }
    QString failure;
};

QString TimeText(int i) {
    return QStringLiteral("%1:%2:%3")
        .arg(i / 3600 % 24)
        .arg(i / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(i % 60, 2, 10, QLatin1Char('0'));
}

bool FileEndsWithLine(const QString& path, const QString& line) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.readAll().endsWith(ToCp1250(line) + "\r\n");
}

// touchEachLine: another program writes to the file before every line, so each save finds it
// changed and appends to it as it is.
void Run(benchmark::State& state, bool touchEachLine) {
    QTemporaryDir dir;
    const QString path = dir.filePath("mereni.txt");
    FixedNameDialogs dialogs(path);
    MeasurementLog log(dialogs);
    log.New();
    for (int i = 0; log.LineCount() < kLines; ++i) log.AppendLine(kValues, TimeText(i));
    // A data line's failure is reported once the caller has returned to the event loop.
    QCoreApplication::sendPostedEvents();
    if (!log.Started() || !dialogs.failure.isEmpty()) {
        state.SkipWithError("the log could not be started");
        return;
    }
    int i = 0;
    for (auto _ : state) {
        if (touchEachLine) {
            state.PauseTiming();
            QFile file(path);
            if (file.open(QIODevice::Append)) file.write("x");
            state.ResumeTiming();
        }
        log.AppendLine(kValues, TimeText(++i));
    }
    QCoreApplication::sendPostedEvents();
    state.counters["lines_at_end"] = static_cast<double>(log.LineCount());
    state.counters["lines_held"] = static_cast<double>(log.Lines().size());
    state.counters["file_ends_with_last"] = FileEndsWithLine(path, log.Lines().last()) ? 1 : 0;
    state.counters["failures"] = dialogs.failure.isEmpty() ? 0 : 1;
}

void BM_AppendLine_100k(benchmark::State& state) { Run(state, false); }
void BM_AppendLine_100k_ChangedUnderUs(benchmark::State& state) { Run(state, true); }

}  // namespace

BENCHMARK(BM_AppendLine_100k)->Iterations(2000)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AppendLine_100k_ChangedUnderUs)->Iterations(50)->UseRealTime()->Unit(benchmark::kMicrosecond);
