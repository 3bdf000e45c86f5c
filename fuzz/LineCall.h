#pragma once

#include <cstdint>
#include <vector>

// One call the link made on its line: a read (the bytes that arrived) or a write (the bytes sent).
struct LineCall {
    bool write = false;
    int count = 0;   // bytes asked to read, or to write
    int result = 0;  // what the call returned
    std::vector<std::uint8_t> bytes;
};
