#include "QuickProbe.h"

#include <QElapsedTimer>
#include <algorithm>

#include "Link.h"
#include "SerialChannel.h"

namespace {
constexpr int kAnswerBytes = 6;
constexpr int kBitsPerByte = 11;
constexpr int kTurnaroundAndLatencyMs = 20;
}  // namespace

int QuickProbeWaitMs(int baudRate, int measuredMs) {
    const int wireMs =
        (kAnswerBytes * kBitsPerByte * 1000 + std::max(baudRate, 1) - 1) / std::max(baudRate, 1);
    const int floor = 2 * wireMs + kTurnaroundAndLatencyMs;
    const int full =
        SerialChannel::kReadTotalConstantMs + SerialChannel::kReadTotalMultiplierMs * kAnswerBytes;
    const int wait = measuredMs < 0 ? floor : std::max(floor, 2 * measuredMs);
    return std::min(wait, full);
}

bool ProbeWithin(Link& link, SerialChannel& channel, int address, int waitMs, int* spentMs) {
    const int saved = link.GetDestAddress();
    link.SetDestAddress(address);
    channel.SetReadTotalLimit(waitMs);
    QElapsedTimer clock;
    clock.start();
    // A station slower than the wait answers during the next probe: its answer must not pass
    // for the next address's.
    const bool answered = link.ProbeStation() != 0 && (waitMs == 0 || link.AnswerSource() == address);
    if (spentMs) *spentMs = static_cast<int>(clock.elapsed());
    channel.SetReadTotalLimit(0);
    link.SetDestAddress(saved);
    return answered;
}
