#pragma once

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <functional>
#include <optional>

#include "BusThread.h"

// Waits on the bus thread's jobs ending until done() holds; false when it does not within the
// time. For states that change only when a result is handled (a search ending, a read filling in).
inline bool WaitForResults(BusThread& bus, const std::function<bool()>& done, int timeoutMs = 20000) {
    QSignalSpy spy(&bus, &BusThread::ended);
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        const qint64 left = timeoutMs - clock.elapsed();
        if (left <= 0) return false;
        spy.wait(static_cast<int>(std::max<qint64>(1, left)));
    }
    return true;
}

// Whether the job just asked has ended: call it before anything lets the event loop run.
inline bool AwaitEnd(BusThread& bus, int job, int timeoutMs = 20000) {
    QSignalSpy spy(&bus, &BusThread::ended);
    return WaitForResults(
        bus,
        [&] {
            return std::any_of(spy.begin(), spy.end(), [job](const QList<QVariant>& arguments) {
                return arguments.at(0).toInt() == job;
            });
        },
        timeoutMs);
}

// The test as the one who asks: Take() is what to do with the result, Get() waits for it.
//     Awaited<ProbeAnswer> probe;
//     bus.ProbeDevice(&probe, probe.Take());
//     EXPECT_TRUE(probe.Get().ok);
template <class Result>
class Awaited : public QObject {
public:
    Reply<Result> Take() {
        return [this](const Result& r) { result_ = r; };
    }
    Result Get(int timeoutMs = 20000) {
        if (!QTest::qWaitFor([this] { return result_.has_value(); }, timeoutMs)) {
            ADD_FAILURE() << "no result within " << timeoutMs << " ms";
            return {};
        }
        return *result_;
    }
    [[nodiscard]] bool Came() const { return result_.has_value(); }

private:
    std::optional<Result> result_;
};
