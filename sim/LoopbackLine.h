#pragma once

#include <deque>
#include <vector>

#include "Bus.h"
#include "Frames.h"
#include "Line.h"

namespace sim {

// Simulated regulators on a line inside the process, for systems without pseudo-terminals. Reads
// keep the serial channel's time-outs: a read of n bytes returns at the n-th byte, after a 100 ms
// gap between bytes, or at 500 + 2·n ms. Used from one thread at a time.
class LoopbackLine : public Line {
public:
    // pace: requests and answers take their time on the wire at baud, 11 bits a byte.
    LoopbackLine(const std::vector<int>& addresses, Faults faults, bool pace = false, int baud = 9600);

    Bus& bus() { return bus_; }
    void setBaudRate(int baud) { baud_ = baud; }

    int ReadPort(std::uint8_t* buffer, int count, std::uint32_t& bytesRead) override;
    int WritePort(const std::uint8_t* buffer, int count, std::uint32_t& bytesWritten) override;

private:
    struct Arrival {
        std::uint8_t byte;
        Clock::time_point at;
    };
    Clock::duration byteTime(std::size_t bytes) const;

    Bus bus_;
    FrameReader reader_;
    std::deque<Arrival> arrivals_;  // answer bytes and when each reaches the reader
    bool pace_;
    int baud_;
};

}  // namespace sim
