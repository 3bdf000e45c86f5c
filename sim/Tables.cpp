/*
 * Converts payload bytes to numbers and back, builds the default payload of each table and judges
 * whether a written one is acceptable. factoryTable() and acceptsWrite() switch on the same table
 * numbers and use the same byte offsets, so a change of layout has to be made in both and in
 * kTableSizes. The helpers take a bare pointer without a length, so their callers must have made
 * sure of the size first.
 */
#include "Tables.h"

#include <bit>
#include <cmath>

namespace sim {

// Shifting the bytes together makes the result independent of the host's byte order and of
// alignment: 41 20 00 00 in hex becomes 0x41200000, which is 10.0. Widening to 32 bits first keeps
// the shift by 24 out of the sign bit of an int.
float getFloat(const std::uint8_t* at) {
    const std::uint32_t u = (std::uint32_t{at[0]} << 24) | (std::uint32_t{at[1]} << 16) |
                            (std::uint32_t{at[2]} << 8) | std::uint32_t{at[3]};
    return std::bit_cast<float>(u);
}

void putFloat(std::uint8_t* at, float value) {
    const auto u = std::bit_cast<std::uint32_t>(value);
    at[0] = static_cast<std::uint8_t>(u >> 24);
    at[1] = static_cast<std::uint8_t>(u >> 16);
    at[2] = static_cast<std::uint8_t>(u >> 8);
    at[3] = static_cast<std::uint8_t>(u);
}

// The cast to 16 bits brings the sign back: FF FE in hex is 65534 as an int and -2 as the result.
std::int16_t getInt16(const std::uint8_t* at) { return static_cast<std::int16_t>((at[0] << 8) | at[1]); }

void putInt16(std::uint8_t* at, std::int16_t value) {
    const auto u = static_cast<std::uint16_t>(value);
    at[0] = static_cast<std::uint8_t>(u >> 8);
    at[1] = static_cast<std::uint8_t>(u);
}

namespace {

struct Level {
    float shift;
    int hour;
    int minute;
};

// Writes 24 bytes: four floats, then four hours from byte 16, then four minutes from byte 20. Slot
// 1 thus lies at bytes 4 to 7, 17 and 21, where Station::activeShift() looks for it.
void putDay(std::uint8_t* p, const std::array<Level, 4>& levels) {
    for (int i = 0; i < 4; ++i) {
        putFloat(p + std::ptrdiff_t{4} * i, levels[i].shift);
        p[16 + i] = static_cast<std::uint8_t>(levels[i].hour);
        p[20 + i] = static_cast<std::uint8_t>(levels[i].minute);
    }
}

void putSensor(std::uint8_t* p) {
    p[0] = 1;  // 4-20 mA
    p[1] = 1;  // 000.0
    putFloat(p + 2, -20.0f);
    putFloat(p + 6, 80.0f);
}

// Floats are compared as floats: 0.01 sent as a float is a hair below the double 0.01.
bool floatIn(const std::uint8_t* at, float lo, float hi) {
    // Both ends of the range are allowed; NaN and the infinities are not.
    const float v = getFloat(at);
    return std::isfinite(v) && v >= lo && v <= hi;
}

bool int16In(const std::uint8_t* at, int lo, int hi) {
    const int v = getInt16(at);
    return v >= lo && v <= hi;
}

bool byteIn(std::uint8_t b, int lo, int hi) { return b >= lo && b <= hi; }

bool allFinite(const std::uint8_t* p, std::initializer_list<int> offsets) {
    for (int off : offsets)
        if (!std::isfinite(getFloat(p + off))) return false;
    return true;
}

}  // namespace

std::vector<std::uint8_t> factoryTable(int table, int address) {
    if (table < 0 || table >= kTableCount) return {};
    // Starts from zeros, so bytes that a case leaves out stay 0, such as the fifth byte of table
    // 6.
    std::vector<std::uint8_t> t(kTableSizes[table], 0);
    std::uint8_t* p = t.data();
    switch (table) {
        case 0:
            putFloat(p, 60.0f);
            putFloat(p + 4, 25.0f);
            break;
        case 1:
        case 2:
            putSensor(p);
            break;
        case 3:
            putFloat(p, 1.0f);
            putFloat(p + 4, 0.0f);
            putFloat(p + 8, 100.0f);
            break;
        case 4:
            putFloat(p, -2.0f);
            putFloat(p + 4, 2.0f);
            putFloat(p + 8, -5.0f);
            putFloat(p + 12, 5.0f);
            p[16] = 0;
            // The fields are packed without padding, so the single byte at 16 puts these integers
            // at odd offsets.
            putInt16(p + 17, 120);
            putInt16(p + 19, 2);
            putInt16(p + 21, 4);
            putInt16(p + 23, 5);
            break;
        case 5:
            p[0] = 1;
            p[1] = 2;
            break;
        case 6:
            putInt16(p, 5);
            putInt16(p + 2, 1234);
            break;
        case 7:
            p[0] = static_cast<std::uint8_t>(address);
            putInt16(p + 1, 60);
            break;
        // Monday to Friday, with the weekend below. A day's last level holds past midnight until
        // the next day's first one, so Friday's -10 from 22:00 lasts until 7:00 on Saturday.
        case 8:
        case 9:
        case 10:
        case 11:
        case 12:
            putDay(p, {{{0.0f, 5, 30}, {-5.0f, 8, 0}, {0.0f, 16, 0}, {-10.0f, 22, 0}}});
            break;
        case 13:
        case 14:
            putDay(p, {{{0.0f, 7, 0}, {-2.0f, 13, 0}, {0.0f, 15, 0}, {-8.0f, 23, 0}}});
            break;
        case 17:
            putFloat(p, 2.5f);
            putFloat(p + 4, 120.0f);
            putFloat(p + 8, 0.5f);
            break;
        case 18:
            p[0] = 1;
            break;
        case 19:
            p[0] = 0;
            p[1] = 1;
            putFloat(p + 2, 0.0f);
            putFloat(p + 6, 1.0f);
            break;
        default:
            break;
    }
    return t;
}

bool acceptsWrite(int table, const std::vector<std::uint8_t>& payload) {
    if (table < 0 || table >= kTableCount || table == kLiveTable) return false;
    // Must come before the switch, whose cases read at fixed offsets without looking at the
    // length.
    if (payload.size() != kTableSizes[table]) return false;
    const std::uint8_t* p = payload.data();
    switch (table) {
        case 0:
            // These two values feed the demand in Station::advancePlant(), where a NaN would stay
            // in the water temperature for good.
            return allFinite(p, {0, 4});
        case 1:
        case 2:
            return byteIn(p[0], 0, 1) && byteIn(p[1], 0, 2) && floatIn(p + 2, -999.0f, 9999.0f) &&
                   floatIn(p + 6, -999.0f, 9999.0f);
        case 3:
            return allFinite(p, {0, 4, 8});
        case 4:
            return floatIn(p, -20.0f, 0.0f) && floatIn(p + 4, 0.0f, 20.0f) && floatIn(p + 8, -20.0f, 0.0f) &&
                   floatIn(p + 12, 0.0f, 20.0f) && byteIn(p[16], 0, 1) && int16In(p + 17, 5, 1000) &&
                   int16In(p + 19, 0, 10) && int16In(p + 21, 0, 16);
        case 5:
            return byteIn(p[0], 0, 2) && byteIn(p[1], 0, 2);
        case 6:
            return int16In(p, 0, 15) && int16In(p + 2, 0, 9999) && byteIn(p[4], 0, 1);
        case 7:
            return byteIn(p[0], 0, 126);
        case 15:
            // Same byte order as Station::setClock() reads: second, minute, hour, weekday, day,
            // month, two-digit year.
            return byteIn(p[0], 0, 59) && byteIn(p[1], 0, 59) && byteIn(p[2], 0, 23) && byteIn(p[3], 1, 7) &&
                   byteIn(p[4], 1, 31) && byteIn(p[5], 1, 12) && byteIn(p[6], 0, 99);
        case 17:
            return floatIn(p, -500.0f, 500.0f) && floatIn(p + 4, 0.01f, 9999.0f) &&
                   floatIn(p + 8, 0.01f, 9999.0f);
        case 18:
            return true;
        case 19:
            return allFinite(p, {2, 6});
        default:  // week tables
            // Tables 8 to 14 arrive here. The limits of 23 and 59 keep a start at minute 1439 or
            // earlier, so the search of the day before in Station::activeShift(), which allows up
            // to 1440, finds a level.
            for (int i = 0; i < 4; ++i)
                if (!floatIn(p + std::ptrdiff_t{4} * i, -50.0f, 50.0f) || !byteIn(p[16 + i], 0, 23) ||
                    !byteIn(p[20 + i], 0, 59))
                    return false;
            return true;
    }
}

}  // namespace sim
