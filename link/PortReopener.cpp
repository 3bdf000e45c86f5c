/*
 * Closes a serial channel whose device has vanished and retries it at an interval, with gone_ as
 * the state between calls to Check(). No timer runs here: each step happens inside a Check() call,
 * which reports at most one change.
 */
#include "PortReopener.h"

#include <QDateTime>
#include <algorithm>

#include "SerialChannel.h"

PortReopener::PortReopener(SerialChannel* channel, int intervalMs) : channel_(channel), intervalMs_(intervalMs) {}

PortReopener::Change PortReopener::Check() {
    if (!channel_) return Change::None;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (!gone_ && channel_->DeviceLost()) {
        channel_->ClosePort();
        gone_ = true;
        nextTryMs_ = now + intervalMs_;
        return Change::Lost;
    }
    if (gone_ && now >= nextTryMs_) {
        // Set before the attempt, so a failed Reopen() also waits a full interval: with 2000 ms, a
        // try at 10000 puts the next at 12000 or later.
        nextTryMs_ = now + intervalMs_;
        if (channel_->Reopen()) {
            gone_ = false;
            ++reconnects_;
            return Change::Reopened;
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
            return QStringLiteral("the port is open again (%1), reconnects: %2").arg(channel_->DevicePath()).arg(reconnects_);
        case Change::None:
            break;
    }
    return {};
}

qint64 PortReopener::MsUntilNextTry() const {
    if (!gone_) return 0;
    return std::max<qint64>(0, nextTryMs_ - QDateTime::currentMSecsSinceEpoch());
}
