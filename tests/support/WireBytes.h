/*
 * Converts floats to and from wire order by shifting their bit patterns, so the host's byte order
 * does not matter.
 */
#pragma once

#include <QByteArray>
#include <cstdint>
#include <cstring>
#include <vector>

// Floats as the regulator sends them: four bytes, most significant first.
inline QByteArray BigEndianBytes(float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    QByteArray bytes;
    // 1.0f has the bits 0x3F800000 and gives 3F 80 00 00.
    for (int shift : {24, 16, 8, 0}) bytes.append(char(bits >> shift));
    return bytes;
}

inline float BigEndianFloat(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    // at() throws std::out_of_range when fewer than four bytes remain.
    const std::uint32_t bits = std::uint32_t(bytes.at(at)) << 24 | std::uint32_t(bytes.at(at + 1)) << 16 |
                               std::uint32_t(bytes.at(at + 2)) << 8 | bytes.at(at + 3);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}
