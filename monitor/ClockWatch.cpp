/*
 * Compares how far the wall clock and the steady clock advanced between two checks.
 */
#include "ClockWatch.h"

ClockWatch::ClockWatch() {
    elapsed_.start();
    SetClocks([] { return QDateTime::currentDateTimeUtc(); }, [this] { return elapsed_.elapsed(); });
}

void ClockWatch::SetClocks(WallClock wall, SteadyClock steady) {
    wall_ = std::move(wall);
    steady_ = steady ? std::move(steady) : SteadyClock([this] { return wall_().toMSecsSinceEpoch(); });
    // The next check then only takes a baseline, as times from different clocks cannot be
    // compared.
    lastWall_ = QDateTime();
}

std::optional<ClockWatch::Jump> ClockWatch::Check() {
    const QDateTime wall = wall_();
    const qint64 steady = steady_();
    std::optional<Jump> jump;
    if (lastWall_.isValid()) {
        // Wall 10 s on, steady 3 s on: a drift of 7000.
        const qint64 drift = lastWall_.msecsTo(wall) - (steady - lastSteady_);
        if (drift >= kJumpMs || drift <= -kJumpMs) jump = Jump{lastWall_, wall, drift};
    }
    lastWall_ = wall;
    lastSteady_ = steady;
    return jump;
}
