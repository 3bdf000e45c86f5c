/*
 * Builds telegrams and cuts a byte stream back into them. Senders use shortFrame and dataFrame. A
 * receiver passes bytes to FrameReader::push and then calls next until it returns nothing, since
 * one push may hold several telegrams or part of one. Both directions share frameChecksum.
 */
#include "Frames.h"

#include <algorithm>

namespace sim {

std::uint8_t frameChecksum(const std::uint8_t* bytes, std::size_t count) {
    unsigned sum = 0;
    for (std::size_t i = 0; i < count; ++i) sum += bytes[i];
    return static_cast<std::uint8_t>(sum & 0xFF);
}

Bytes shortFrame(std::uint8_t da, std::uint8_t sa, std::uint8_t fc) {
    Bytes f{kSd1, da, sa, fc, 0, kEd};
    // The sum covers DA, SA and FC: 0x05, 0x01 and 0x49 give 0x4F.
    f[4] = frameChecksum(f.data() + 1, 3);
    return f;
}

Bytes dataFrame(std::uint8_t da, std::uint8_t sa, std::uint8_t fc, const Bytes& data) {
    // LE counts DA, SA, FC and the data. Two data bytes give LE 5 and a telegram of 11 bytes:
    // seven up to FC, the data, the checksum and ED. FrameReader accepts at most 246 data bytes.
    const auto le = static_cast<std::uint8_t>(3 + data.size());
    Bytes f(data.size() + 9);
    f[0] = f[3] = kSd2;
    f[1] = f[2] = le;
    f[4] = da;
    f[5] = sa;
    f[6] = fc;
    std::copy(data.begin(), data.end(), f.begin() + 7);
    f[f.size() - 2] = frameChecksum(f.data() + 4, le);
    f[f.size() - 1] = kEd;
    return f;
}

void FrameReader::push(const std::uint8_t* bytes, std::size_t count, Clock::time_point now) {
    if (count == 0) return;
    // Stale bytes go first, or a new telegram would be joined to an old half.
    expire(now);
    if (buffer_.empty()) firstByteAt_ = now;
    buffer_.insert(buffer_.end(), bytes, bytes + count);
    lastByteAt_ = now;
}

void FrameReader::expire(Clock::time_point now) {
    if (!buffer_.empty() && now - lastByteAt_ >= kSilence) buffer_.clear();
}

std::optional<Frame> FrameReader::next() {
    auto dropOne = [this] { buffer_.erase(buffer_.begin()); };
    while (!buffer_.empty()) {
        const std::uint8_t* b = buffer_.data();
        std::size_t length = 0;
        if (b[0] == kSd1) {
            length = 6;
            // Too few bytes is not an error: they stay in the buffer until a later push completes
            // the telegram or the silence drops them.
            if (buffer_.size() < length) return std::nullopt;
            if (b[5] != kEd || frameChecksum(b + 1, 3) != b[4]) {
                dropOne();
                continue;
            }
        } else if (b[0] == kSd2) {
            // Both length bytes and the repeated delimiter must be in before LE can be trusted to
            // say how much to wait for.
            if (buffer_.size() < 4) return std::nullopt;
            const std::size_t le = b[1];
            // LE counts DA, SA and FC at least; PROFIBUS caps the data unit at 246 bytes.
            if (b[2] != b[1] || b[3] != kSd2 || le < 3 || le > 249) {
                dropOne();
                continue;
            }
            // LE leaves out six bytes: two delimiters, two length bytes, the checksum and ED.
            length = le + 6;
            if (buffer_.size() < length) return std::nullopt;
            if (b[length - 1] != kEd || frameChecksum(b + 4, le) != b[length - 2]) {
                dropOne();
                continue;
            }
        } else {
            dropOne();
            continue;
        }

        Frame f;
        f.shortFrame = b[0] == kSd1;
        const std::size_t at = f.shortFrame ? 1 : 4;
        f.da = b[at];
        f.sa = b[at + 1];
        f.fc = b[at + 2];
        if (!f.shortFrame) f.data.assign(b + 7, b + length - 2);
        f.wireLength = length;
        f.firstByteAt = firstByteAt_;
        buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(length));
        return f;
    }
    return std::nullopt;
}

}  // namespace sim
