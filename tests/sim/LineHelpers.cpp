/*
 * Builds bus frames and exchanges them as raw bytes over a terminal device. The table helpers put
 * command, table number and size in front of any payload and wrap the result with sd2, while probe
 * needs only the short sd1. Line::transact drops stale input, sends a frame and collects the
 * answer, which is shorter than asked for if the line falls quiet.
 */
#include "LineHelpers.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <bit>

namespace simtest {

// Payload bytes by table number, 0 to 19. Tables 8 to 14 have 24 each.
const std::vector<std::size_t> kSizes{8,  10, 10, 12, 25, 5, 6,  3,  24, 24,
                                      24, 24, 24, 24, 24, 7, 18, 12, 6,  10};

Bytes sd1(std::uint8_t da, std::uint8_t sa, std::uint8_t fc) {
    return {0x10, da, sa, fc, static_cast<std::uint8_t>(da + sa + fc), 0x16};
}

Bytes sd2(std::uint8_t da, std::uint8_t sa, std::uint8_t fc, const Bytes& data) {
    // Counts both addresses and the function byte: four data bytes give 7.
    const auto le = static_cast<std::uint8_t>(data.size() + 3);
    Bytes f{0x68, le, le, 0x68, da, sa, fc};
    f.insert(f.end(), data.begin(), data.end());
    unsigned sum = 0;
    for (std::size_t i = 4; i < f.size(); ++i) sum += f[i];
    f.push_back(static_cast<std::uint8_t>(sum));
    f.push_back(0x16);
    return f;
}

Bytes readTable(std::uint8_t da, std::uint8_t sa, int table) {
    return sd2(da, sa, 0x6C,
               {1, static_cast<std::uint8_t>(table), static_cast<std::uint8_t>(kSizes[table]), 0});
}

// Tables from 20 on have no entry in kSizes, so they announce the payload's own size.
Bytes writeTable(std::uint8_t da, std::uint8_t sa, int table, const Bytes& payload) {
    Bytes data{2, static_cast<std::uint8_t>(table),
               static_cast<std::uint8_t>(table < 20 ? kSizes[table] : payload.size()), 0};
    data.insert(data.end(), payload.begin(), payload.end());
    return sd2(da, sa, 0x63, data);
}

Bytes probe(std::uint8_t da, std::uint8_t sa) { return sd1(da, sa, 0x69); }

void putFloat(Bytes& b, std::size_t at, float v) {
    const auto u = std::bit_cast<std::uint32_t>(v);
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(u >> (24 - 8 * i));
}

float getFloat(const Bytes& b, std::size_t at) {
    std::uint32_t u = 0;
    for (int i = 0; i < 4; ++i) u = (u << 8) | b[at + i];
    return std::bit_cast<float>(u);
}

Line::Line(const std::string& path) {
    fd_ = open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd_ < 0) return;
    termios tio{};
    tcgetattr(fd_, &tio);
    cfmakeraw(&tio);
    // Has to follow cfmakeraw, which turns parity off.
    tio.c_cflag |= PARENB;
    cfsetspeed(&tio, B9600);
    tcsetattr(fd_, TCSANOW, &tio);
}

Line::~Line() {
    if (fd_ >= 0) close(fd_);
}

void Line::sendRaw(const Bytes& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd_, bytes.data() + done, bytes.size() - done);
        if (n <= 0) return;
        done += static_cast<std::size_t>(n);
    }
}

void Line::send(const Bytes& bytes) {
    tcflush(fd_, TCIOFLUSH);
    sendRaw(bytes);
}

// The time limit applies to each wait, not to the whole answer, so it starts again whenever bytes
// arrive.
Bytes Line::receive(std::size_t count, int quietMs) {
    Bytes got;
    std::uint8_t buf[512];
    while (got.size() < count) {
        pollfd p{fd_, POLLIN, 0};
        if (poll(&p, 1, quietMs) <= 0) break;
        const ssize_t n = read(fd_, buf, std::min(sizeof buf, count - got.size()));
        if (n <= 0) break;
        got.insert(got.end(), buf, buf + n);
    }
    return got;
}

Bytes Line::transact(const Bytes& request, std::size_t count, int quietMs) {
    send(request);
    return receive(count, quietMs);
}

}  // namespace simtest
