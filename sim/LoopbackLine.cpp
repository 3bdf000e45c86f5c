/*
 * Runs the whole exchange inside the caller's thread. WritePort passes the request through the
 * frame reader to the bus and queues each answer byte with the time it is due; ReadPort then hands
 * the bytes out, sleeping until each one arrives or a time-out ends the read.
 */
#include "LoopbackLine.h"

#include <algorithm>
#include <thread>
#include <utility>

namespace sim {

namespace {
constexpr int kBitsPerByte = 11;  // start, 8 data, parity, stop
constexpr auto kReadInterval = std::chrono::milliseconds(100);
}  // namespace

LoopbackLine::LoopbackLine(const std::vector<int>& addresses, Faults faults, bool pace, int baud)
    : bus_(addresses, std::move(faults)), pace_(pace), baud_(baud > 0 ? baud : 9600) {}

Clock::duration LoopbackLine::byteTime(std::size_t bytes) const {
    if (!pace_) return Clock::duration::zero();
    return std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(static_cast<double>(bytes) * kBitsPerByte / baud_));
}

int LoopbackLine::ReadPort(std::uint8_t* buffer, int count, std::uint32_t& bytesRead) {
    bytesRead = 0;
    const auto start = Clock::now();
    // The whole read is bounded: 10 bytes get 520 ms.
    const auto deadline = start + std::chrono::milliseconds(500 + 2 * std::max(count, 0));
    Clock::time_point lastAt = start;
    while (static_cast<int>(bytesRead) < count) {
        const auto limit = bytesRead > 0 ? std::min(deadline, lastAt + kReadInterval) : deadline;
        // A byte due after the limit stays queued for a later read, and the time-out is slept out
        // in full as on a real port.
        if (arrivals_.empty() || arrivals_.front().at > limit) {
            std::this_thread::sleep_until(limit);
            break;
        }
        const Arrival next = arrivals_.front();
        arrivals_.pop_front();
        std::this_thread::sleep_until(next.at);
        buffer[bytesRead++] = next.byte;
        // Bytes that arrived before this read count from its start; otherwise a long-waiting byte
        // would make the gap limit lie in the past.
        lastAt = std::max(next.at, start);
    }
    return 1;
}

int LoopbackLine::WritePort(const std::uint8_t* buffer, int count, std::uint32_t& bytesWritten) {
    // A new request discards whatever was left unread of the previous answer.
    arrivals_.clear();
    const std::size_t n = static_cast<std::size_t>(std::max(count, 0));
    reader_.push(buffer, n, Clock::now());
    // The write returns once the frame has left the port.
    std::this_thread::sleep_for(byteTime(n));
    bytesWritten = static_cast<std::uint32_t>(n);

    const auto now = Clock::now();
    reader_.expire(now);
    while (auto frame = reader_.next()) {
        Bus::Reply reply = bus_.respond(*frame, now);
        auto at = now + reply.late;
        for (const Bytes& answer : reply.answers)
            for (std::uint8_t b : answer) {
                // The time runs on across answers, so those of several stations follow one
                // another.
                at += byteTime(1);
                arrivals_.push_back({b, at});
            }
    }
    return 1;
}

}  // namespace sim
