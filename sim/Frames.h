#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace sim {

constexpr std::uint8_t kSd1 = 0x10;
constexpr std::uint8_t kSd2 = 0x68;
constexpr std::uint8_t kEd = 0x16;
constexpr std::uint8_t kBroadcast = 127;

using Bytes = std::vector<std::uint8_t>;
using Clock = std::chrono::steady_clock;

// One checked telegram as the station sees it.
struct Frame {
    bool shortFrame = false;  // SD1: no data unit
    std::uint8_t da = 0;
    std::uint8_t sa = 0;
    std::uint8_t fc = 0;
    Bytes data;  // SD2 data unit, after FC
    std::size_t wireLength = 0;
    Clock::time_point firstByteAt{};
};

// Sum of the bytes modulo 256.
std::uint8_t frameChecksum(const std::uint8_t* bytes, std::size_t count);

Bytes shortFrame(std::uint8_t da, std::uint8_t sa, std::uint8_t fc);
Bytes dataFrame(std::uint8_t da, std::uint8_t sa, std::uint8_t fc, const Bytes& data);

// Collects bytes from the line and cuts them into telegrams. Bytes that cannot start a telegram, and
// telegrams with a bad length, FCS or ED, are dropped one byte at a time until a start delimiter lines up
// again. A half telegram followed by a silence is dropped, since the PC purges and resends.
class FrameReader {
public:
    static constexpr auto kSilence = std::chrono::milliseconds(50);

    void push(const std::uint8_t* bytes, std::size_t count, Clock::time_point now);
    // Drops a half telegram once the line has been quiet for kSilence.
    void expire(Clock::time_point now);
    std::optional<Frame> next();
    [[nodiscard]] std::size_t pending() const { return buffer_.size(); }

private:
    Bytes buffer_;
    Clock::time_point firstByteAt_{};
    Clock::time_point lastByteAt_{};
};

}  // namespace sim
