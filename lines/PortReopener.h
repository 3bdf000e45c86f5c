#pragma once

#include <QString>
#include <QtGlobal>
#include <chrono>

class SerialChannel;

// Closes a port whose device has gone and tries it again every interval until it opens. Check()
// is called before and after each transaction, by the bus thread and by the tools that call the
// link on their own thread.
class PortReopener {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr int kIntervalMs = 2000;
    // OtherDevice: the name leads to another device now, which stays closed; said once per device.
    enum class Change { None, Lost, Reopened, OtherDevice };

    explicit PortReopener(SerialChannel* channel, int intervalMs = kIntervalMs);

    // Closes a lost device, or, while it is gone and a try is due, opens it again. Tells what
    // changed in this call; Gone() tells whether the port is still closed.
    Change Check();
    // The user chose a port: no device is waited for any more.
    void Forget() {
        gone_ = false;
        otherDevice_ = false;
    }
    [[nodiscard]] bool Gone() const { return gone_; }
    [[nodiscard]] int Reconnects() const { return reconnects_; }
    // When the next try is due while gone.
    [[nodiscard]] Clock::time_point NextTry() const { return nextTry_; }
    // How long until the next try while gone, rounded up; 0 when one is due or the port is open.
    [[nodiscard]] qint64 MsUntilNextTry() const;
    // The tools' line for a change ("the port's device has gone (…)…"); empty for None.
    [[nodiscard]] QString Describe(Change change) const;

private:
    SerialChannel* channel_;
    int intervalMs_;
    bool gone_ = false;
    int reconnects_ = 0;
    Clock::time_point nextTry_{};
    bool otherDevice_ = false;  // as last said
    QString otherDeviceName_;
};
