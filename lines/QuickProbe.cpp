#include "QuickProbe.h"

#include <QElapsedTimer>
#include <algorithm>

#include "Link.h"
#include "SerialChannel.h"

namespace {
constexpr int kAnswerBytes = 6;
constexpr int kBitsPerByte = 11;
}  // namespace

int QuickProbeWaitMs(int baudRate, int measuredMs) {
    const int rate = std::max(baudRate, 1);
    // The probe's request and its answer are both six bytes.
    const int wireMs = (kAnswerBytes * kBitsPerByte * 1000 + rate - 1) / rate;
    const int answerMs = measuredMs < 0 ? wireMs : std::max(wireMs, measuredMs - wireMs);
    const int full =
        SerialChannel::kReadTotalConstantMs + SerialChannel::kReadTotalMultiplierMs * kAnswerBytes;
    return std::min(answerMs + kAdapterLatencyMs, full);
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
