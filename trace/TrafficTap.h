#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QElapsedTimer>
#include <functional>

#include "Line.h"
#include "TrafficDecoder.h"
#include "TrafficEntry.h"

// Sits between the link and its line, passes every read and write through unchanged, and tells
// sink each frame decoded with its verdict. It follows the link's transactions from the outside:
// a write of the same frame after a read that came back short or empty is a resend, any other
// write starts a transaction; a transaction is settled by its good answer or by its last read (that
// of the last resend when the last attempt came short).
class TrafficTap : public Line {
public:
    using Sink = std::function<void(const TrafficEntry&)>;

    explicit TrafficTap(Line& inner, Sink sink = {});

    // Milliseconds of a steady clock and the date and time the lines carry; tests step both.
    void SetClocks(std::function<qint64()> steadyMs, std::function<QDateTime()> now);

    int ReadPort(std::uint8_t* buffer, int count, std::uint32_t& bytesRead) override;
    int WritePort(const std::uint8_t* buffer, int count, std::uint32_t& bytesWritten) override;

private:
    void Emit(TrafficEntry& entry);
    void Settle(TrafficEntry& entry, Outcome outcome);

    Line& inner_;
    Sink sink_;
    QElapsedTimer elapsed_;
    std::function<qint64()> steadyMs_;
    std::function<QDateTime()> now_;

    QByteArray request_;  // the frame the transaction under way sent
    TrafficDecoder::Request classified_;
    bool open_ = false;  // not yet settled
    int reads_ = 0;
    bool sawBytes_ = false;
    bool sawRefusal_ = false;
    bool sawPortFailure_ = false;         // a read or write the system refused
    bool lastWasIncompleteRead_ = false;  // the link sends the request again after such a read
    qint64 sentAt_ = 0;
};
