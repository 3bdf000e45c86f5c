#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace simtest {

using Bytes = std::vector<std::uint8_t>;

// Request frames built here, apart from the simulator's own code.
Bytes sd1(std::uint8_t da, std::uint8_t sa, std::uint8_t fc);
Bytes sd2(std::uint8_t da, std::uint8_t sa, std::uint8_t fc, const Bytes& data);
Bytes readTable(std::uint8_t da, std::uint8_t sa, int table);
Bytes writeTable(std::uint8_t da, std::uint8_t sa, int table, const Bytes& payload);
Bytes probe(std::uint8_t da, std::uint8_t sa);

extern const std::vector<std::size_t> kSizes;

void putFloat(Bytes& b, std::size_t at, float v);
float getFloat(const Bytes& b, std::size_t at);

// A client end of the line: the slave opened raw, as a serial port would be.
class Line {
public:
    explicit Line(const std::string& path);
    ~Line();
    Line(const Line&) = delete;
    Line& operator=(const Line&) = delete;

    bool isOpen() const { return fd_ >= 0; }
    void send(const Bytes& bytes);  // purges both directions first, as the PC does
    void sendRaw(const Bytes& bytes);
    // Reads until `count` bytes have come or nothing arrives for quietMs.
    Bytes receive(std::size_t count = 512, int quietMs = 200);
    Bytes transact(const Bytes& request, std::size_t count = 512, int quietMs = 200);

private:
    int fd_ = -1;
};

}  // namespace simtest
