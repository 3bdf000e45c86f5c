#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include "Line.h"
#include "LineCall.h"

// A line fed from fuzz input. Each read takes the next arrival into the receive queue and hands
// out up to the count asked for; once the arrivals run out a read is a time-out (nothing read),
// or a failure when the port is to look closed. A write purges the queue, as the channel does.
// Every call is kept, so that the transaction can be replayed on exactly those bytes.
class FuzzLine : public Line {
public:
    FuzzLine(std::vector<std::span<const std::uint8_t>> arrivals, bool failWrites, bool failReadsWhenDry)
        : arrivals_(std::move(arrivals)), failWrites_(failWrites), failReadsWhenDry_(failReadsWhenDry) {}

    int ReadPort(std::uint8_t* buffer, int count, std::uint32_t& bytesRead) override {
        bytesRead = 0;
        LineCall& call = calls_.emplace_back(LineCall{false, count, 0, {}});
        if (next_ == arrivals_.size() && queue_.empty() && failReadsWhenDry_) return 0;
        if (next_ < arrivals_.size()) {
            const auto arrival = arrivals_[next_++];
            queue_.insert(queue_.end(), arrival.begin(), arrival.end());
        }
        const auto n = std::min<std::size_t>(static_cast<std::size_t>(std::max(count, 0)), queue_.size());
        std::copy_n(queue_.begin(), n, buffer);
        call.bytes.assign(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(n));
        queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(n));
        bytesRead = static_cast<std::uint32_t>(n);
        call.result = 1;
        return 1;
    }

    int WritePort(const std::uint8_t* buffer, int count, std::uint32_t& bytesWritten) override {
        queue_.clear();
        bytesWritten = 0;
        LineCall& call = calls_.emplace_back(LineCall{true, count, 0, {}});
        call.bytes.assign(buffer, buffer + std::max(count, 0));
        if (failWrites_) return 0;
        bytesWritten = static_cast<std::uint32_t>(count);
        call.result = 1;
        return 1;
    }

    // The reads and writes of this transaction, in order.
    const std::vector<LineCall>& Calls() const { return calls_; }

    // Forgets what the previous transaction read and wrote; the arrivals and the queue go on.
    void StartTransaction() { calls_.clear(); }

private:
    std::vector<std::span<const std::uint8_t>> arrivals_;
    std::size_t next_ = 0;
    std::vector<std::uint8_t> queue_;
    std::vector<LineCall> calls_;
    bool failWrites_;
    bool failReadsWhenDry_;
};
