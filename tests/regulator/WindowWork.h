#pragma once

#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>
#include <atomic>
#include <functional>

#include "WindowJob.h"

// Does what action starts on the line and waits until the window's work has ended: a whole
// chain of jobs, since WindowJob::ended comes only when no job follows.
inline bool RunToEnd(WindowJob& job, const std::function<void()>& action, int timeoutMs = 10000) {
    QSignalSpy ended(&job, &WindowJob::ended);
    action();
    return !ended.isEmpty() || ended.wait(timeoutMs);
}

// Holds the bus thread inside the n-th frame written until the test lets it go, so that a job
// is in the middle of its sequence for as long as the test looks at the window. Pass() runs on
// the bus thread, from a scripted line's answer; the rest on the test's.
class LineGate {
public:
    // 1 for the first frame written from now on; 0 holds nothing.
    void HoldAt(int frame) {
        seen_ = 0;
        holdAt_ = frame;
    }
    void Pass() {
        if (++seen_ != holdAt_.load() || open_) return;
        reached_.release();
        let_go_.acquire();
    }
    // The test's thread goes on serving its events: the jobs before the one held start there.
    bool AwaitHeld(int timeoutMs = 10000) {
        return QTest::qWaitFor([this] { return reached_.tryAcquire(); }, timeoutMs);
    }
    void Release() { let_go_.release(); }
    // For good: a test that failed while holding must not leave the bus thread waiting.
    void Open() {
        open_ = true;
        let_go_.release(1000);
    }

private:
    std::atomic<int> seen_{0};
    std::atomic<int> holdAt_{0};
    std::atomic<bool> open_{false};
    QSemaphore reached_;
    QSemaphore let_go_;
};
