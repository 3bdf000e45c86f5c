#pragma once

#include <QObject>
#include <QTimer>

class BusThread;
struct ProbeAnswer;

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
};
