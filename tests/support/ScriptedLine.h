#pragma once

#include <QByteArray>
#include <QList>
#include <functional>

#include "Line.h"

// A line whose answers are scripted: each ReadPort takes the next scripted arrival into the
// driver's queue and hands out up to the requested count; an exhausted script is a time-out
// (a successful read of nothing). A write purges what was received and not read, as the real
// channel does, and is recorded.
class ScriptedLine : public Line {
public:
    QList<QByteArray> arrivals;  // what arrives during each read, in order
    QList<QByteArray> writes;    // every frame written
    QList<int> readCounts;       // the count asked for by every read
    // When set, answers every written frame at once, as a station on the bus would.
    std::function<QByteArray(const QByteArray& frame)> respond;
    bool failWrites = false;
    bool failReads = false;

    int ReadPort(std::uint8_t* buffer, int count, std::uint32_t& bytesRead) override {
        readCounts.append(count);
        bytesRead = 0;
        if (failReads) return 0;
        if (!arrivals.isEmpty()) queue_ += arrivals.takeFirst();
        const int n = std::min<int>(count, static_cast<int>(queue_.size()));
        std::copy_n(queue_.constData(), n, reinterpret_cast<char*>(buffer));
        queue_.remove(0, n);
        bytesRead = static_cast<std::uint32_t>(n);
        return 1;
    }

    int WritePort(const std::uint8_t* buffer, int count, std::uint32_t& bytesWritten) override {
        queue_.clear();
        bytesWritten = 0;
        if (failWrites) return 0;
        writes.append(QByteArray(reinterpret_cast<const char*>(buffer), count));
        if (respond) arrivals.append(respond(writes.last()));
        bytesWritten = static_cast<std::uint32_t>(count);
        return 1;
    }

private:
    QByteArray queue_;
};
