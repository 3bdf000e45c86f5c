#pragma once

#include <QDateTime>
#include <QElapsedTimer>
#include <functional>
#include <optional>

// The computer's clock against a steady one: a clock set forward or back, or a computer that
// slept (the steady clock stands still meanwhile), shows as the two moving apart.
class ClockWatch {
public:
    using WallClock = std::function<QDateTime()>;
    using SteadyClock = std::function<qint64()>;  // milliseconds from any start

    // Drifts smaller than this are a busy timer, not a jump; the log's times are whole seconds.
    static constexpr qint64 kJumpMs = 2000;

    struct Jump {
        QDateTime from;  // the clock at the check before
        QDateTime to;    // the clock now
        qint64 ms = 0;   // how far it moved beyond the steady clock: forward > 0, back < 0
    };

    ClockWatch();

    // A test's clocks; without a steady one the wall clock stands for it, so that a stepped test
    // clock never looks like a jump.
    void SetClocks(WallClock wall, SteadyClock steady = {});

    [[nodiscard]] QDateTime Now() const { return wall_(); }
    // The jump since the last check, if the clocks moved apart by kJumpMs or more.
    std::optional<Jump> Check();

private:
    WallClock wall_;
    SteadyClock steady_;
    QElapsedTimer elapsed_;
    QDateTime lastWall_;
    qint64 lastSteady_ = 0;
};
