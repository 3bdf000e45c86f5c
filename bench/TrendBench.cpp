// The trend window's cost on the UI thread: a reading appended to a full 24-hour trend (86,400
// readings) and the plot repainted at once, following the newest, showing the whole day and
// showing one hour. Budget: 5 ms per append and repaint. Also the history's bytes and the
// process's resident memory before and after filling it (budget: under 30 MB for the day).

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "BenchDialogs.h"
#include "BusThread.h"
#include "TrendPlot.h"
#include "TrendWindow.h"

namespace {

double ResidentMiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return -1;
}

void Add(TrendWindow& window, const QDateTime& at, int i) {
    const float water = 45 + 8 * std::sin(i / 900.0f) + 0.3f * std::sin(i * 1.7f);
    const float demanded = 45 + 8 * std::sin((i - 200) / 900.0f);
    window.AddReading(at, water, 2 - 6 * std::cos(i / 13751.0f), demanded, i % 7200 < 3600 ? -5.0f : 0.0f,
                      std::round(water * 10) / 10 - std::round(demanded * 10) / 10);
}

// Median, 99th percentile and worst of count appends with a synchronous repaint; within the
// budget when the 99th percentile is under 5 ms.
bool Measure(const char* name, TrendWindow& window, QDateTime& at, int& i, int count) {
    std::vector<double> ms;
    ms.reserve(count);
    QElapsedTimer clock;
    for (int n = 0; n < count; ++n) {
        at = at.addSecs(1);
        clock.start();
        Add(window, at, ++i);
        window.Plot()->repaint();
        ms.push_back(clock.nsecsElapsed() / 1e6);
        QCoreApplication::processEvents();
    }
    std::sort(ms.begin(), ms.end());
    // The 99th percentile beside the worst: on a shared machine a single append can be held up
    // by the scheduler.
    const auto over = std::count_if(ms.begin(), ms.end(), [](double v) { return v >= 5.0; });
    std::printf(
        "%-32s %d appends: UI thread per append+repaint median %.3f ms, 99th percentile %.3f ms, worst "
        "%.3f ms, %ld of them 5 ms or more (budget 5 ms): %s\n",
        name, count, ms[ms.size() / 2], ms[ms.size() * 99 / 100], ms.back(), static_cast<long>(over),
        ms[ms.size() * 99 / 100] < 5.0 ? "within" : "OVER BUDGET");
    return ms[ms.size() * 99 / 100] < 5.0;
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const int count = argc > 1 ? std::max(10, std::atoi(argv[1])) : 500;
    BusThread bus;  // never started: the trend asks nothing of the line here
    BenchDialogs dialogs;
    const double before = ResidentMiB();
    TrendWindow window(bus, dialogs);
    window.resize(1280, 800);
    const double empty = ResidentMiB();
    // Stamped in UTC, as the main window stamps its readings.
    QDateTime at = QDateTime::currentDateTimeUtc().addDays(-1);
    int i = 0;
    for (; i < TrendHistory::kMaxReadings; ++i) Add(window, at.addSecs(i), i);
    at = at.addSecs(i - 1);
    const double filled = ResidentMiB();
    const bool memoryWithin = (filled - before) * 1.048576 < 30.0;  // MiB against MB
    std::printf(
        "history of %d readings: %.2f MiB; resident memory %.1f MiB before the window, %.1f MiB with it "
        "empty, %.1f MiB with it filled (filling +%.1f MiB, the window and its day +%.1f MiB; budget 30 "
        "MB): %s\n",
        window.History().Size(), window.History().Bytes() / 1048576.0, before, empty, filled, filled - empty,
        filled - before, memoryWithin ? "within" : "OVER BUDGET");
    // Shown, but not through show(): it would read the heating curve.
    window.setAttribute(Qt::WA_DontShowOnScreen);
    window.QWidget::setVisible(true);
    QCoreApplication::processEvents();

    TrendPlot& plot = *window.Plot();
    plot.SetRange(at.addSecs(-24 * 3600).toMSecsSinceEpoch(), at.toMSecsSinceEpoch());
    plot.Follow();
    std::printf("plot %dx%d, plot area %d columns\n", plot.width(), plot.height(), plot.PlotArea().width());
    bool within = Measure("following, the whole day", window, at, i, count) && memoryWithin;
    {
        // Of which the columns of the five series.
        std::vector<double> ms;
        QElapsedTimer clock;
        for (int n = 0; n < count; ++n) {
            clock.start();
            const TrendHistory& history = window.History();
            for (int k = 0; k < history.StretchCount(); ++k)
                for (int s = 0; s < TrendHistory::SeriesCount; ++s)
                    (void)history.Columns(s, history.StretchAt(k), plot.From(), plot.To(),
                                          plot.PlotArea().width());
            ms.push_back(clock.nsecsElapsed() / 1e6);
        }
        std::sort(ms.begin(), ms.end());
        std::printf("%-32s of which the five series' columns median %.3f ms\n", "", ms[ms.size() / 2]);
    }
    plot.SetRange(at.addSecs(-3600).toMSecsSinceEpoch(), at.toMSecsSinceEpoch());
    plot.Follow();
    within = Measure("following, one hour", window, at, i, count) && within;
    std::printf("resident memory at the end %.1f MiB\n", ResidentMiB());
    return within ? 0 : 1;
}
