#pragma once

#include <cstdint>

// The byte line under the frame protocol. Both calls return 1 when the system call succeeded
// and 0 when it failed; a read that times out succeeds with fewer bytes than asked for.
class Line {
public:
    virtual ~Line() = default;

    // Reads up to count bytes, bounded by the line's time-outs.
    virtual int ReadPort(std::uint8_t* buffer, int count, std::uint32_t& bytesRead) = 0;

    // Drops whatever was received and not yet read, then writes count bytes.
    virtual int WritePort(const std::uint8_t* buffer, int count, std::uint32_t& bytesWritten) = 0;
};
