#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "Line.h"
#include "LineCall.h"

// Plays back the calls another line recorded, the same bytes arriving for the same requests; the
// rest of each read's buffer, which no byte reached, is filled with a chosen byte. A call that
// differs from the recording (kind, count or bytes written) marks the replay as gone astray.
class ReplayLine : public Line {
public:
    ReplayLine(const std::vector<LineCall>& calls, std::uint8_t fill) : calls_(calls), fill_(fill) {}

    int ReadPort(std::uint8_t* buffer, int count, std::uint32_t& bytesRead) override {
        bytesRead = 0;
        const LineCall* call = Next(false, count);
        if (!call) return 0;
        std::fill_n(buffer, std::max(count, 0), fill_);
        std::copy(call->bytes.begin(), call->bytes.end(), buffer);
        bytesRead = static_cast<std::uint32_t>(call->bytes.size());
        return call->result;
    }

    int WritePort(const std::uint8_t* buffer, int count, std::uint32_t& bytesWritten) override {
        bytesWritten = 0;
        const LineCall* call = Next(true, count);
        if (!call) return 0;
        if (!std::equal(call->bytes.begin(), call->bytes.end(), buffer)) astray_ = true;
        if (call->result) bytesWritten = static_cast<std::uint32_t>(count);
        return call->result;
    }

    // True when the link called otherwise than recorded, or not every recorded call.
    bool Astray() const { return astray_ || next_ != calls_.size(); }

private:
    const LineCall* Next(bool write, int count) {
        if (next_ == calls_.size() || calls_[next_].write != write || calls_[next_].count != count) {
            astray_ = true;
            return nullptr;
        }
        return &calls_[next_++];
    }

    const std::vector<LineCall>& calls_;
    std::size_t next_ = 0;
    std::uint8_t fill_;
    bool astray_ = false;
};
