#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>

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
        std::unique_lock lock(mutex_);
        ++arrived_;
        changed_.notify_all();
        if (changed_.wait_for(lock, std::chrono::seconds(10), [this] { return left_ > 0; })) --left_;
    }
    // On the test's thread, whose events go on meanwhile (the job may yet have to be asked by
    // a timer): true once the bus thread is held.
    bool AwaitArrival(int timeoutMs = 10000) {
        QElapsedTimer clock;
        clock.start();
        for (;;) {
            {
                std::unique_lock lock(mutex_);
                if (changed_.wait_for(lock, std::chrono::milliseconds(5), [this] { return arrived_ > 0; })) {
                    --arrived_;
                    return true;
                }
            }
            if (clock.elapsed() > timeoutMs) return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
    }
    void LetGo() {
        const std::lock_guard lock(mutex_);
        ++left_;
        changed_.notify_all();
    }

private:
    // std primitives rather than Qt's: the thread sanitizer sees what they order.
    std::mutex mutex_;
    std::condition_variable changed_;
    int arrived_ = 0;
    int left_ = 0;
};
