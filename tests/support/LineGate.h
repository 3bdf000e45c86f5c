#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <chrono>
#include <condition_variable>
#include <mutex>

// Holds the bus thread inside a line call (a scripted line's answer) until the test lets it go,
// so that what the UI does meanwhile happens while that transaction is under way: at every
// Hold(), or at the one Pass() that HoldAt() chose. A hold lasts 10 s at most, and Open() ends
// every hold for good: a test that fails while holding cannot hang the bus thread (a test that
// lets a hold end by itself shortens it). On std
// primitives rather than Qt's: the thread sanitizer sees what they order.
class LineGate {
public:
    // On the bus thread: holds here, unless let go ahead.
    void Hold() {
        std::unique_lock lock(mutex_);
        if (open_) return;
        if (left_ > 0) {
            --left_;
            return;
        }
        ++held_;
        changed_.notify_all();
        if (changed_.wait_for(lock, longest_, [this] { return left_ > 0 || open_; }) && left_ > 0) --left_;
    }
    void SetLongestHold(std::chrono::milliseconds longest) {
        const std::lock_guard lock(mutex_);
        longest_ = longest;
    }
    // On the bus thread: holds only at the pass HoldAt() chose.
    void Pass() {
        {
            const std::lock_guard lock(mutex_);
            if (++passes_ != holdAt_) return;
        }
        Hold();
    }
    // The pass-th Pass() from now on holds, 1 the next; 0 none.
    void HoldAt(int pass) {
        const std::lock_guard lock(mutex_);
        passes_ = 0;
        holdAt_ = pass;
    }
    // On the test's thread, whose events go on meanwhile (the job may yet have to be asked by a
    // timer, the jobs before the one held start there): true once the bus thread is held.
    bool AwaitHeld(int timeoutMs = 10000) {
        QElapsedTimer clock;
        clock.start();
        for (;;) {
            {
                std::unique_lock lock(mutex_);
                if (changed_.wait_for(lock, std::chrono::milliseconds(5), [this] { return held_ > 0; })) {
                    --held_;
                    return true;
                }
            }
            if (clock.elapsed() > timeoutMs) return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
    }
    // Lets passes holds go on; given ahead, that many later ones do not stop.
    void LetGo(int passes = 1) {
        const std::lock_guard lock(mutex_);
        left_ += passes;
        changed_.notify_all();
    }
    void Open() {
        const std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int held_ = 0;  // holds begun and not yet seen by AwaitHeld
    int left_ = 0;  // holds let go and not yet taken
    int passes_ = 0;
    int holdAt_ = 0;
    bool open_ = false;
    std::chrono::milliseconds longest_ = std::chrono::seconds(10);
};
