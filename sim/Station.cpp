/*
 * Plays one regulator: its tables in RAM and EEPROM, its clock and a simple heating plant.
 * handle() filters requests by address and function, then passes reads to answerRead() and writes
 * to applyWrite(); an empty result means that nothing goes on the line. Time comes in as an
 * argument, and the clock and the plant are computed from it when they are needed, so no timer
 * runs. The live table is refreshed by advancePlant(), which depends on the clock, the first table
 * and the day tables.
 */
#include "Station.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Texts.h"

namespace sim {

namespace {

constexpr std::uint8_t kAnswerData = 0x08;
constexpr std::uint8_t kAckPositive = 0x00;
constexpr std::uint8_t kAckRefused = 0x02;

constexpr int kCmdTypeText = 0;
constexpr int kCmdRead = 1;
constexpr int kCmdWrite = 2;
constexpr int kCmdVersionText = 4;
constexpr int kCmdEeprom = 6;

// Function field of a request FC (bit 6 set; frame count bits ignored).
constexpr int kSdaLow = 0x3;
constexpr int kStatus = 0x9;
constexpr int kSrdLow = 0xC;

constexpr double kPlantTimeConstant = 240.0;  // s
constexpr double kNoise = 0.2;                // °C

// Days since 1970-01-01 of a proleptic Gregorian date, and back.
std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // The year is counted from March, which puts the leap day last. For 1 March 2000, era is 5 and
    // doe is 0, giving 5 * 146097 - 719468 = 11017 days.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void civilFromDays(std::int64_t z, int& year, int& month, int& day) {
    z += 719468;
    // Division truncates toward zero, so negative day numbers are shifted first to round down.
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    // mp counts months from March: 0 is March, 10 is January. January and February therefore
    // belong to the next calendar year, which the following line adds.
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(static_cast<std::int64_t>(yoe) + era * 400 + (month <= 2));
}

// 1 = Monday; 1970-01-01 was a Thursday.
int isoWeekday(std::int64_t days) { return static_cast<int>(((days % 7) + 7 + 3) % 7) + 1; }

// Rounds down where / rounds toward zero: -1 by 86400 gives -1, so a time just before midnight
// falls on the day before.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

}  // namespace

// The noise seed depends only on the address, so a station repeats the same noise sequence from
// run to run.
Station::Station(int address, Clock::time_point now, std::time_t wallNow)
    : address_(address), noise_(static_cast<std::mt19937::result_type>(1000 + address)) {
    for (int t = 0; t < kTableCount; ++t) ram_[t] = factoryTable(t, address);
    std::tm local{};
    localtime_r(&wallNow, &local);
    // Local wall time is turned into seconds as if it were UTC; from here on the clock runs
    // without daylight saving changes.
    clockBase_ = daysFromCivil(local.tm_year + 1900, static_cast<unsigned>(local.tm_mon + 1),
                               static_cast<unsigned>(local.tm_mday)) *
                     86400 +
                 std::int64_t{local.tm_hour} * 3600 + std::int64_t{local.tm_min} * 60 +
                 std::min(local.tm_sec, 59);
    clockSetAt_ = now;
    // Needs the tables and the clock base set above. It runs before the EEPROM copy so that the
    // copy holds computed live values.
    advancePlant(now);
    eeprom_ = ram_;
    // The clock's entry in ram_ does not tick, so the EEPROM copy takes the computed time instead.
    eeprom_[kClockTable] = ramTable(kClockTable, now);
}

Station::Civil Station::clockAt(Clock::time_point now) const {
    // Elapsed time comes from the steady clock, so changing the computer's time does not move the
    // station's clock.
    const auto elapsed = std::chrono::duration_cast<std::chrono::seconds>(now - clockSetAt_).count();
    const std::int64_t t = clockBase_ + elapsed;
    const std::int64_t days = floorDiv(t, 86400);
    const auto sod = static_cast<int>(t - days * 86400);
    Civil c{};
    civilFromDays(days, c.year, c.month, c.day);
    c.hour = sod / 3600;
    c.minute = sod / 60 % 60;
    c.second = sod % 60;
    // The offset turns the date's own weekday into the one that was set: a Wednesday (3) with
    // offset 2 reads as 5.
    c.weekday = (isoWeekday(days) - 1 + weekdayOffset_) % 7 + 1;
    return c;
}

void Station::setClock(const Bytes& p, Clock::time_point now) {
    // The payload holds second, minute, hour, weekday, day, month and two-digit year. The caller
    // must have checked it, as nothing is checked here.
    const std::int64_t days = daysFromCivil(2000 + p[6], p[5], p[4]);
    clockBase_ = days * 86400 + std::int64_t{p[2]} * 3600 + std::int64_t{p[1]} * 60 + p[0];
    clockSetAt_ = now;
    // The weekday is kept as written, even when it does not match the date.
    weekdayOffset_ = ((p[3] - isoWeekday(days)) % 7 + 7) % 7;
}

Bytes Station::ramTable(int table, Clock::time_point now) const {
    if (table < 0 || table >= kTableCount) return {};
    if (table != kClockTable) return ram_[table];
    const Civil c = clockAt(now);
    return {static_cast<std::uint8_t>(c.second),    static_cast<std::uint8_t>(c.minute),
            static_cast<std::uint8_t>(c.hour),      static_cast<std::uint8_t>(c.weekday),
            static_cast<std::uint8_t>(c.day),       static_cast<std::uint8_t>(c.month),
            static_cast<std::uint8_t>(c.year % 100)};
}

Bytes Station::eepromTable(int table) const {
    if (table < 0 || table >= kTableCount) return {};
    return eeprom_[table];
}

// Each day table holds four levels: floats in bytes 0 to 15, start hours from 16 and start minutes
// from 20. The latest start not after the given minute wins, whatever the order of the entries;
// for equal starts the later entry wins.
float Station::activeShift(int weekday, int minuteOfDay) const {
    auto latest = [this](int wd, int notAfter, float& shift) {
        const Bytes& day = ram_[kFirstDayTable + wd - 1];
        int best = -1;
        for (int i = 0; i < 4; ++i) {
            const int start = day[16 + i] * 60 + day[20 + i];
            if (start <= notAfter && start >= best) {
                best = start;
                shift = getFloat(day.data() + std::ptrdiff_t{4} * i);
            }
        }
        return best >= 0;
    };
    float shift = 0.0f;
    if (latest(weekday, minuteOfDay, shift)) return shift;
    // Before today's first level the last level of the day before still holds.
    latest(weekday == 1 ? 7 : weekday - 1, 24 * 60, shift);
    return shift;
}

void Station::advancePlant(Clock::time_point now) {
    const Civil c = clockAt(now);
    const double hours = c.hour + c.minute / 60.0 + c.second / 3600.0;
    // Coldest at 5:00, warmest at 17:00.
    const double outdoor = 2.0 - 6.0 * std::cos(2.0 * std::numbers::pi * (hours - 5.0) / 24.0);
    const float shift = activeShift(c.weekday, c.hour * 60 + c.minute);
    const double at0 = getFloat(ram_[0].data());
    const double at20 = getFloat(ram_[0].data() + 4);
    // A straight line through the water temperatures for 0 and 20 °C outdoors. With 60 and 20 and
    // an outdoor temperature of -4, the demand is 60 + 8 = 68 before the shift.
    const double demand = at0 + (at20 - at0) * outdoor / 20.0 + shift;

    if (!plantStarted_) {
        // The first call has no earlier state to approach from, so the water starts at the
        // demanded temperature.
        water_ = demand;
        plantStarted_ = true;
    } else {
        const double dt = std::chrono::duration<double>(now - plantAt_).count();
        // Exponential approach: after 240 s about 63 % of the gap is closed. With a steady demand
        // the result does not depend on how often this is called.
        if (dt > 0) water_ += (demand - water_) * (1.0 - std::exp(-dt / kPlantTimeConstant));
    }
    plantAt_ = now;

    std::uniform_real_distribution<double> jitter(-kNoise, kNoise);
    Bytes& live = ram_[kLiveTable];
    // Noise goes only into the reported value; water_ stays smooth, so the jitter does not build
    // up.
    putFloat(live.data(), static_cast<float>(water_ + jitter(noise_)));
    putFloat(live.data() + 4, static_cast<float>(outdoor));
    live[8] = 0;
    putFloat(live.data() + 9, static_cast<float>(demand));
    putFloat(live.data() + 13, shift);
    live[17] = 0;
}

Bytes Station::answerRead(const Frame& r, Clock::time_point now, const Quirks& quirks) {
    const bool echo = quirks.echoAddresses;
    const Bytes& d = r.data;
    const auto me = static_cast<std::uint8_t>(address_);
    const auto reply = [&](const Bytes& data) {
        return echo ? dataFrame(me, r.sa, kAnswerData, data) : dataFrame(r.sa, me, kAnswerData, data);
    };
    switch (d[0]) {
        case kCmdRead: {
            // The table number is checked before it indexes kTableSizes. A malformed read gets no
            // answer at all, unlike a malformed write, which is refused.
            if (d.size() != 4 || d[1] >= kTableCount || d[2] != kTableSizes[d[1]]) return {};
            if (d[1] == kLiveTable) advancePlant(now);
            return reply(ramTable(d[1], now));
        }
        case kCmdTypeText:
            return d.size() == 1 ? reply(quirks.otherType ? otherTypeTextCp1250() : typeTextCp1250())
                                 : Bytes{};
        case kCmdVersionText:
            return d.size() == 1 ? reply(versionTextCp1250()) : Bytes{};
        default:
            return {};
    }
}

// Returns whether the request is acknowledged as accepted, which is also true for an ignored
// table. d must not be empty; handle() sees to that.
bool Station::applyWrite(const Bytes& d, int refuseTable, int ignoreTable, Clock::time_point now) {
    if (d[0] == kCmdEeprom) {
        if (d.size() != 1) return false;
        // Goes through ramTable() so that the clock is stored as it stands now.
        for (int t = 0; t < kTableCount; ++t) eeprom_[t] = ramTable(t, now);
        return true;
    }
    if (d[0] != kCmdWrite || d.size() < 4) return false;
    const int table = d[1];
    if (table >= kTableCount || d[2] != kTableSizes[table] || table == refuseTable) return false;
    // The payload starts after command, table, size and a fourth byte that is not examined.
    Bytes payload(d.begin() + 4, d.end());
    if (!acceptsWrite(table, payload)) return false;
    // Comes after the validity check, so bad values for an ignored table are still refused.
    if (table == ignoreTable) return true;

    // Bring the plant up to now under the old settings before they change.
    advancePlant(now);
    if (table == kClockTable) setClock(payload, now);
    ram_[table] = std::move(payload);
    return true;
}

Bytes Station::handle(const Frame& r, Clock::time_point now, const Quirks& quirks) {
    // Bit 6 marks a request; telegrams without it, such as other stations' answers, are passed
    // over.
    if (!listensTo(r.da) || !(r.fc & 0x40)) return {};
    const bool broadcast = r.da == kBroadcast;
    const int function = r.fc & 0x0F;
    const auto me = static_cast<std::uint8_t>(address_);
    const auto ack = [&](std::uint8_t fc) {
        return quirks.echoAddresses ? shortFrame(me, r.sa, fc) : shortFrame(r.sa, me, fc);
    };

    if (r.shortFrame) {
        if (function != kStatus || broadcast) return {};
        return ack(kAckPositive);
    }
    if (r.data.empty()) return {};
    // Broadcast reads are dropped without being carried out, while broadcast writes below are
    // applied and only their acknowledgement is withheld.
    if (function == kSrdLow) return broadcast ? Bytes{} : answerRead(r, now, quirks);
    if (function != kSdaLow) return {};

    const bool ok = applyWrite(r.data, quirks.refuseTable, quirks.ignoreTable, now);
    Bytes answer = ack(ok ? kAckPositive : kAckRefused);
    // The acknowledgement goes out from the old address; the new one holds from the next request.
    if (ok && r.data[0] == kCmdWrite && r.data[1] == kAddressTable && !quirks.keepAddress)
        address_ = ram_[kAddressTable][0];
    return broadcast ? Bytes{} : answer;
}

}  // namespace sim
