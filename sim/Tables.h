#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace sim {

constexpr int kTableCount = 20;
constexpr std::array<std::size_t, kTableCount> kTableSizes{8,  10, 10, 12, 25, 5, 6,  3,  24, 24,
                                                           24, 24, 24, 24, 24, 7, 18, 12, 6,  10};
constexpr int kClockTable = 15;
constexpr int kLiveTable = 16;
constexpr int kAddressTable = 7;
constexpr int kFirstDayTable = 8;  // Monday; Sunday is table 14

// Big-endian field access on a payload.
float getFloat(const std::uint8_t* at);
void putFloat(std::uint8_t* at, float value);
std::int16_t getInt16(const std::uint8_t* at);
void putInt16(std::uint8_t* at, std::int16_t value);

// The factory payload of a table; table 7 carries the given address. Tables 15 and 16 come out zero:
// the station fills them from its clock and its plant.
std::vector<std::uint8_t> factoryTable(int table, int address);

// Whether a station accepts this payload for the table: right length, every float finite, every field
// within the range its label states. Table 16 is never writable.
bool acceptsWrite(int table, const std::vector<std::uint8_t>& payload);

}  // namespace sim
