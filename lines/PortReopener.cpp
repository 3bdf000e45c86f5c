/*
 * Keeps a small state machine over a serial channel, advanced by calls to Check. A lost device has
 * its port closed and a first try set one interval ahead; each due call then tries Reopen until it
 * succeeds. Check returns what changed, and Describe turns that into text.
 */
#include "PortReopener.h"

#include <algorithm>

#include "SerialChannel.h"

PortReopener::PortReopener(SerialChannel* channel, int intervalMs)
    : channel_(channel), intervalMs_(intervalMs) {}

PortReopener::Change PortReopener::Check() {
    if (!channel_) return Change::None;
    const Clock::time_point now = Clock::now();
    if (!gone_ && channel_->DeviceLost()) {
        // ClosePort clears the channel's own lost flag, so from here on gone_ alone remembers the
        // loss.
        channel_->ClosePort();
        gone_ = true;
        nextTry_ = now + std::chrono::milliseconds(intervalMs_);
        return Change::Lost;
    }
    if (gone_ && now >= nextTry_) {
        // Set before Reopen runs, so a failed try also waits a full interval, counted from the
        // start of this call.
        nextTry_ = now + std::chrono::milliseconds(intervalMs_);
        if (channel_->Reopen()) {
            gone_ = false;
            otherDevice_ = false;
            ++reconnects_;
            return Change::Reopened;
        }
        const bool other = channel_->OtherDevice();
        // The same foreign device found at every try is told once; one with another name, or one
        // found again after an ordinary failure, is told anew.
        if (other != otherDevice_ || (other && channel_->OtherDeviceName() != otherDeviceName_)) {
            otherDevice_ = other;
            otherDeviceName_ = channel_->OtherDeviceName();
            if (other) return Change::OtherDevice;
        }
    }
    return Change::None;
}

QString PortReopener::Describe(Change change) const {
    switch (change) {
        case Change::Lost:
            return QStringLiteral("the port's device has gone (%1); trying it again every %2 s")
                .arg(channel_->DevicePath())
                .arg(intervalMs_ / 1000);
        case Change::Reopened:
            return QStringLiteral("the port is open again (%1), reconnects: %2")
                .arg(channel_->DevicePath())
                .arg(reconnects_);
        case Change::OtherDevice:
            return QStringLiteral("the port's name leads to another device now (%1: %2); not opened")
                .arg(channel_->DevicePath(),
                     otherDeviceName_.isEmpty() ? QStringLiteral("not recognised") : otherDeviceName_);
        case Change::None:
            break;
    }
    return {};
}

qint64 PortReopener::MsUntilNextTry() const {
    if (!gone_) return 0;
    // Rounded up: a wait of this long never ends a fraction of a millisecond before the try.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(nextTry_ - Clock::now()).count();
    // With 1.2 ms left this gives 2; an overdue try counts negative and is raised to 0.
    return std::max<qint64>(0, left);
}
