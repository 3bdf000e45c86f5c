#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSemaphore>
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

// Holds the bus thread inside a line call (a ScriptedLine's respond) until the test lets it go,
// so that what the UI does meanwhile happens while that transaction is under way. A hold lasts
// 10 s at most: a test that fails before letting go cannot hang the bus thread.
class LineGate {
public:
    // On the bus thread.
    void Hold() {
        arrived_.release();
        left_.tryAcquire(1, 10000);
    }
    // On the test's thread, whose events go on meanwhile (the job may yet have to be asked by
    // a timer): true once the bus thread is held.
    bool AwaitArrival(int timeoutMs = 10000) {
        QElapsedTimer clock;
        clock.start();
        while (!arrived_.tryAcquire(1, 5)) {
            if (clock.elapsed() > timeoutMs) return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        return true;
    }
    void LetGo() { left_.release(); }

private:
    QSemaphore arrived_;
    QSemaphore left_;
};
