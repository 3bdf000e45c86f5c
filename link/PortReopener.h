#pragma once

#include <QString>
#include <QtGlobal>

class SerialChannel;

// For tools that call the link on their own thread: closes a port whose device has gone and
// tries it again every interval until it opens. Check() is called before each transaction.
class PortReopener {
public:
    static constexpr int kIntervalMs = 2000;
    enum class Change { None, Lost, Reopened };

    explicit PortReopener(SerialChannel* channel, int intervalMs = kIntervalMs);

    // Closes a lost device, or, while it is gone and a try is due, opens it again. Tells what
    // changed in this call; Gone() tells whether the port is still closed.
    Change Check();
    bool Gone() const { return gone_; }
    int Reconnects() const { return reconnects_; }
    int IntervalMs() const { return intervalMs_; }
    // The tools' line for a change ("the port's device has gone (…)…"); empty for None.
    QString Describe(Change change) const;
    // How long until the next try while gone; 0 when one is due or the port is open.
    qint64 MsUntilNextTry() const;

private:
    SerialChannel* channel_;
    int intervalMs_;
    bool gone_ = false;
    int reconnects_ = 0;
    qint64 nextTryMs_ = 0;
};
