#pragma once

#include <QObject>
#include <QTimer>

class BusThread;
struct ProbeAnswer;

// How long the full search waits. The defaults are the users'; tests shorten them, so that a
// search ends on the line's answers and the bus thread's results instead of on 127 whole
// time-outs.
struct SearchTimes {
    int tickMs = 100;     // one probe per tick (at least 1 ms)
    int probeWaitMs = 0;  // each probe's wait for its answer; 0: the link's whole time-out
};

// The search of the bus for stations: every address from 0 to 126 in turn, never the broadcast
// address. The full search asks one probe per tick of 100 ms, each waiting the link's whole
// time-out; the quick one first probes the device address to learn how long a station takes to
// answer, then asks each probe as soon as the one before has ended, waiting only that long. The
// device address stays as it was.
class BusSearch : public QObject {
    Q_OBJECT
public:
    static constexpr int kEnd = 127;

    explicit BusSearch(BusThread& bus, QObject* parent = nullptr);

    // Before Start; the defaults until then.
    void SetTimes(const SearchTimes& times);
    void Start(bool quick);
    // At once: a probe under way ends on the bus thread, and its answer is not told.
    void Stop();
    [[nodiscard]] bool Running() const { return tick_.isActive() || probeJob_ != 0 || measureJob_ != 0; }

signals:
    void probing(int address);
    void found(int address);
    void ended();  // the last probe has been answered, or not; never after Stop()

private:
    void ProbeNext();  // a tick of the full search
    void NextQuickProbe();
    void DeviceMeasured(const ProbeAnswer& result);
    void Probed(int address, const ProbeAnswer& result);

    BusThread& bus_;
    QTimer tick_;
    int next_ = 0;         // the next address to probe
    int probeJob_ = 0;     // the probe under way
    int measureJob_ = 0;   // the quick search's first probe, of the device address
    int quickWaitMs_ = 0;  // while a quick search runs: each probe's wait
    int probeWaitMs_ = 0;  // the full search's, 0 the link's whole time-out
};
