#pragma once

#include <QElapsedTimer>
#include <QSignalSpy>
#include <algorithm>
#include <functional>

#include "BusThread.h"

// Waits on the bus thread's results until done() holds; false when it does not within the time.
// For states that change only when a result is handled (a search ending, a read filling in).
inline bool WaitForResults(BusThread& bus, const std::function<bool()>& done, int timeoutMs = 20000) {
    QSignalSpy spy(&bus, &BusThread::finished);
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        const qint64 left = timeoutMs - clock.elapsed();
        if (left <= 0) return false;
        spy.wait(static_cast<int>(std::max<qint64>(1, left)));
    }
    return true;
}

// The result of a job just asked: call it before anything lets the event loop run.
inline BusResult AwaitJob(BusThread& bus, int job, int timeoutMs = 20000) {
    QSignalSpy spy(&bus, &BusThread::finished);
    BusResult found;
    WaitForResults(
        bus,
        [&] {
            for (const QList<QVariant>& arguments : spy)
                if (arguments.at(0).value<BusResult>().job == job) found = arguments.at(0).value<BusResult>();
            return found.job == job;
        },
        timeoutMs);
    return found;
}
