#pragma once

#include <QSignalSpy>
#include <QTest>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <utility>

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
// the bus thread, from a scripted line's answer; the rest on the test's. On std primitives, so
// that the thread sanitizer sees what they order.
class FrameGate {
public:
    // 1 for the first frame written from now on; 0 holds nothing.
    void HoldAt(int frame) {
        const std::lock_guard lock(mutex_);
        seen_ = 0;
        holdAt_ = frame;
    }
    void Pass() {
        std::unique_lock lock(mutex_);
        if (++seen_ != holdAt_ || open_) return;
        reached_ = true;
        changed_.notify_all();
        changed_.wait(lock, [this] { return letGo_ || open_; });
        letGo_ = false;
    }
    // The test's thread goes on serving its events: the jobs before the one held start there.
    bool AwaitHeld(int timeoutMs = 10000) {
        return QTest::qWaitFor(
            [this] {
                const std::lock_guard lock(mutex_);
                return std::exchange(reached_, false);
            },
            timeoutMs);
    }
    void Release() {
        const std::lock_guard lock(mutex_);
        letGo_ = true;
        changed_.notify_all();
    }
    // For good: a test that failed while holding must not leave the bus thread waiting.
    void Open() {
        const std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int seen_ = 0;
    int holdAt_ = 0;
    bool open_ = false;
    bool reached_ = false;
    bool letGo_ = false;
};

// A message's first line: the reason, before the parts written and not written.
inline QString FirstLine(const QString& text) { return text.section(QLatin1Char('\n'), 0, 0); }
