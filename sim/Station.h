#pragma once

#include <array>
#include <cstdint>
#include <ctime>
#include <random>

#include "Frames.h"
#include "Tables.h"

namespace sim {

// One regulator on the bus: its tables in RAM and EEPROM, its clock and its plant. Not thread-safe; the
// bus serialises access.
class Station {
public:
    // wallNow is the host's time that the clock starts from, read as local time.
    Station(int address, Clock::time_point now, std::time_t wallNow);

    [[nodiscard]] int address() const { return address_; }
    [[nodiscard]] bool listensTo(std::uint8_t da) const { return da == address_ || da == kBroadcast; }

    // How a station departs from the plain regulator (the bus's faults that it acts on).
    struct Quirks {
        int refuseTable = -1;        // a write of this table is refused
        int ignoreTable = -1;        // a valid write of this table is acknowledged, its table kept as it was
        bool echoAddresses = false;  // answers carry the request's addresses rather than swapped ones
        bool keepAddress = false;    // table 7 is stored, but the station goes on answering where it was
        bool otherType = false;      // answers the type text of another model
    };

    // Acts on a request addressed to this station and returns the answer; empty when it sends none
    // (broadcasts, reads it does not know).
    Bytes handle(const Frame& request, Clock::time_point now, const Quirks& quirks);
    // The same with only a refused and an ignored table.
    Bytes handle(const Frame& request, int refuseTable, Clock::time_point now, int ignoreTable = -1) {
        Quirks quirks;
        quirks.refuseTable = refuseTable;
        quirks.ignoreTable = ignoreTable;
        return handle(request, now, quirks);
    }

    // Table 15 is the clock as it runs now; table 16 the values of the last read.
    [[nodiscard]] Bytes ramTable(int table, Clock::time_point now) const;
    [[nodiscard]] Bytes eepromTable(int table) const;

private:
    struct Civil {
        int year, month, day, hour, minute, second, weekday;  // weekday 1 = Monday
    };

    Bytes answerRead(const Frame& request, Clock::time_point now, const Quirks& quirks);
    bool applyWrite(const Bytes& data, int refuseTable, int ignoreTable, Clock::time_point now);
    [[nodiscard]] Civil clockAt(Clock::time_point now) const;
    void setClock(const Bytes& payload, Clock::time_point now);
    [[nodiscard]] float activeShift(int weekday, int minuteOfDay) const;
    void advancePlant(Clock::time_point now);

    int address_;
    std::array<Bytes, kTableCount> ram_;
    std::array<Bytes, kTableCount> eeprom_;

    // The clock: civil seconds since 1970 at clockSetAt_, and how far the weekday was set off the date.
    std::int64_t clockBase_ = 0;
    Clock::time_point clockSetAt_{};
    int weekdayOffset_ = 0;

    double water_ = 0.0;
    bool plantStarted_ = false;
    Clock::time_point plantAt_{};
    std::mt19937 noise_;
};

}  // namespace sim
