#pragma once

#include <QByteArray>
#include <QList>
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

// A float of a table's payload.
inline float BigEndianFloat(const QByteArray& bytes, qsizetype at) {
    std::vector<std::uint8_t> raw(bytes.begin(), bytes.end());
    return BigEndianFloat(raw, static_cast<std::size_t>(at));
}

// Requests of the table commands in what a line was sent.
inline bool IsTableRequest(const QByteArray& frame, int command) {
    return frame.size() >= 13 && std::uint8_t(frame[0]) == 0x68 && std::uint8_t(frame[7]) == command;
}

// The tables of the read (command 1) or write (command 2) requests in the order sent. The link
// sends an unanswered or refused request once more: a repeat counts once.
inline QList<int> TablesSent(const QList<QByteArray>& frames, int command) {
    QList<int> tables;
    QByteArray last;
    for (const QByteArray& frame : frames) {
        if (!IsTableRequest(frame, command) || frame == last) continue;
        tables.append(std::uint8_t(frame[8]));
        last = frame;
    }
    return tables;
}

// The payload of the last write of a table, empty when it was never written.
inline QByteArray WrittenPayload(const QList<QByteArray>& frames, int table) {
    for (auto it = frames.crbegin(); it != frames.crend(); ++it) {
        if (IsTableRequest(*it, 2) && std::uint8_t((*it)[8]) == table)
            return it->mid(11, std::uint8_t((*it)[9]));
    }
    return {};
}
