#pragma once

#include <chrono>
#include <vector>

// When each of the stations polled over one port is due. Every station is read at the interval;
// one that gave no answer is asked again after twice the interval (at least a second), then four
// times, doubling up to a minute (or the interval when that is longer), until it answers again: a silent
// station costs one time-out now and then, not one every round, and the others keep their interval.
class StationSchedule {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds kLongestBackoff{60000};
    static constexpr std::chrono::milliseconds kShortestBackoff{500};

    explicit StationSchedule(std::chrono::milliseconds interval) : interval_(interval) {}

    // A station due at once; one known already stays as it is.
    void Add(int address, Clock::time_point now);
    [[nodiscard]] bool Has(int address) const;

    // The station due longest at now (the first given among equals), or -1 when none is due.
    [[nodiscard]] int Due(Clock::time_point now) const;
    // When the next station falls due; max() with no station.
    [[nodiscard]] Clock::time_point NextDue() const;
    // After a read of the station from started to ended. One answered is due again an interval
    // after it was due, or after it started when it started later: stations read back to back
    // (the interval shorter than a round) take their turns in the order read.
    void Read(int address, bool answered, Clock::time_point started, Clock::time_point ended);
    // Due at once (a read asked for), whatever its back-off.
    void MakeDue(int address, Clock::time_point now);
    // All due at once: after a reconnection, so that no reading from before it is published late.
    void MakeAllDue(Clock::time_point now);
    // Answers missed in a row; 0 for a station that answered its last read.
    [[nodiscard]] int Failures(int address) const;

private:
    struct Entry {
        int address;
        Clock::time_point due;
        int failures = 0;
    };
    Entry* Find(int address);
    [[nodiscard]] const Entry* Find(int address) const;

    std::chrono::milliseconds interval_;
    std::vector<Entry> entries_;
};
