#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include "Line.h"

// A line fed from fuzz input. Each read takes the next arrival into the receive queue and hands
// out up to the count asked for; once the arrivals run out a read is a time-out (nothing read),
// or a failure when the port is to look closed. A write purges the queue, as the channel does.
// Every read is kept so that the caller can judge the link's verdict on exactly those bytes.
class FuzzLine : public Line {
public:
    struct Read {
        int result = 0;  // what ReadPort returned
        std::vector<std::uint8_t> bytes;
    };

    FuzzLine(std::vector<std::span<const std::uint8_t>> arrivals, bool failWrites, bool failReadsWhenDry)
        : arrivals_(std::move(arrivals)), failWrites_(failWrites), failReadsWhenDry_(failReadsWhenDry) {}

    int ReadPort(std::uint8_t* buffer, int count, std::uint32_t& bytesRead) override {
        bytesRead = 0;
        Read& read = reads_.emplace_back();
        if (next_ == arrivals_.size() && queue_.empty() && failReadsWhenDry_) return 0;
        if (next_ < arrivals_.size()) {
            const auto arrival = arrivals_[next_++];
            queue_.insert(queue_.end(), arrival.begin(), arrival.end());
        }
        const auto n = std::min<std::size_t>(static_cast<std::size_t>(std::max(count, 0)), queue_.size());
        std::copy_n(queue_.begin(), n, buffer);
        read.bytes.assign(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(n));
        queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(n));
        bytesRead = static_cast<std::uint32_t>(n);
        read.result = 1;
        return 1;
    }

    int WritePort(const std::uint8_t* buffer, int count, std::uint32_t& bytesWritten) override {
        queue_.clear();
        bytesWritten = 0;
        ++writes_;
        lastWrite_.assign(buffer, buffer + std::max(count, 0));
        if (failWrites_) return 0;
        bytesWritten = static_cast<std::uint32_t>(count);
        return 1;
    }

    const std::vector<Read>& Reads() const { return reads_; }
    int Writes() const { return writes_; }
    const std::vector<std::uint8_t>& LastWrite() const { return lastWrite_; }

    // Forgets what the previous transaction read and wrote; the arrivals and the queue go on.
    void StartTransaction() {
        reads_.clear();
        writes_ = 0;
        lastWrite_.clear();
    }

private:
    std::vector<std::span<const std::uint8_t>> arrivals_;
    std::size_t next_ = 0;
    std::vector<std::uint8_t> queue_;
    std::vector<Read> reads_;
    std::vector<std::uint8_t> lastWrite_;
    int writes_ = 0;
    bool failWrites_;
    bool failReadsWhenDry_;
};
