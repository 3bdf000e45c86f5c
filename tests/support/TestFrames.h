#pragma once

#include <QByteArray>
#include <QList>
#include <cstdint>

#include "WireBytes.h"

// Telegrams as a station sends them, built on the test side.

inline std::uint8_t FrameSum(const QByteArray& bytes) {
    unsigned sum = 0;
    for (char c : bytes) sum += static_cast<std::uint8_t>(c);
    return static_cast<std::uint8_t>(sum);
}

// A variable-length telegram: 68 LE LE 68 DA SA FC data FCS 16.
inline QByteArray Sd2(std::uint8_t da, std::uint8_t sa, std::uint8_t fc, const QByteArray& data) {
    QByteArray body;
    body.append(char(da)).append(char(sa)).append(char(fc)).append(data);
    QByteArray frame;
    frame.append(char(0x68)).append(char(body.size())).append(char(body.size())).append(char(0x68));
    frame.append(body).append(char(FrameSum(body))).append(char(0x16));
    return frame;
}

// The answer to a read of table 16 (the live values) from station 0 to master 0.
inline QByteArray Table16Answer(float water, float outdoor, float setpoint, float attenuation) {
    return Sd2(0, 0, 0x08,
               BigEndianBytes(water) + BigEndianBytes(outdoor) + QByteArray(1, 0) + BigEndianBytes(setpoint) +
                   BigEndianBytes(attenuation) + QByteArray(1, 0));
}

// A short acknowledgement: 10 DA SA FC FCS 16.
inline QByteArray Ack(std::uint8_t da, std::uint8_t sa, std::uint8_t fc) {
    QByteArray frame;
    frame.append(char(0x10)).append(char(da)).append(char(sa)).append(char(fc));
    frame.append(char(std::uint8_t(da + sa + fc))).append(char(0x16));
    return frame;
}

// The FDL status answer a station gives to a probe (10 DA SA 69 FCS 16), when it is one of
// stations; nothing otherwise.
inline QByteArray StationsAnswer(const QList<int>& stations, const QByteArray& frame) {
    if (frame.size() != 6 || std::uint8_t(frame[0]) != 0x10 || !stations.contains(std::uint8_t(frame[1])))
        return {};
    return Ack(std::uint8_t(frame[2]), std::uint8_t(frame[1]), 0x00);
}
