/*
 * Probes the addresses one after another on the bus thread and reports them by signals. The full
 * search is driven by the timer, the quick one by its own answers: DeviceMeasured starts the first
 * probe and Probed each further one. At most one job is held at a time, and a job number of 0
 * means none.
 */
#include "BusSearch.h"

#include <algorithm>
#include <utility>

#include "BusThread.h"
#include "QuickProbe.h"

BusSearch::BusSearch(BusThread& bus, QObject* parent) : QObject(parent), bus_(bus) {
    SetTimes({});
    connect(&tick_, &QTimer::timeout, this, &BusSearch::ProbeNext);
}

void BusSearch::SetTimes(const SearchTimes& times) {
    tick_.setInterval(std::max(times.tickMs, 1));
    probeWaitMs_ = std::max(times.probeWaitMs, 0);
}

void BusSearch::Start(bool quick) {
    Stop();
    next_ = 0;
    if (quick)
        measureJob_ = bus_.ProbeDeviceQuickly(0, this, [this](const ProbeAnswer& r) { DeviceMeasured(r); });
    else
        tick_.start();
}

void BusSearch::Stop() {
    tick_.stop();
    // The number is zeroed before Cancel is called, and a cancelled answer returns at its top, so
    // that neither touches a search started since.
    if (probeJob_) bus_.Cancel(std::exchange(probeJob_, 0));
    if (measureJob_) bus_.Cancel(std::exchange(measureJob_, 0));
    quickWaitMs_ = 0;
}

// A tick asks for the next probe once the one before it has ended.
void BusSearch::ProbeNext() {
    if (probeJob_) return;
    const int address = next_++;
    emit probing(address);
    const auto probed = [this, address](const ProbeAnswer& r) { Probed(address, r); };
    probeJob_ = probeWaitMs_ > 0 ? bus_.ProbeQuickly(address, probeWaitMs_, this, probed)
                                 : bus_.Probe(address, this, probed);
    if (next_ >= kEnd) tick_.stop();  // ended when the last probe is answered
}

// An answering device address gives the time a station takes; else the floor.
void BusSearch::DeviceMeasured(const ProbeAnswer& result) {
    if (result.cancelled) return;
    measureJob_ = 0;
    quickWaitMs_ = QuickProbeWaitMs(bus_.State().baudRate, result.ok ? result.spentMs : -1);
    NextQuickProbe();
}

void BusSearch::NextQuickProbe() {
    const int address = next_++;
    emit probing(address);
    probeJob_ = bus_.ProbeQuickly(address, quickWaitMs_, this,
                                  [this, address](const ProbeAnswer& r) { Probed(address, r); });
}

void BusSearch::Probed(int address, const ProbeAnswer& result) {
    if (result.cancelled) return;
    probeJob_ = 0;
    if (result.ok) emit found(address);
    // quickWaitMs_ above 0 marks the quick search. In the full one the next tick goes on; once the
    // last address is asked, the timer stands still and this answer ends the search.
    if (quickWaitMs_ > 0 && next_ < kEnd) {
        NextQuickProbe();
    } else if (!tick_.isActive()) {
        quickWaitMs_ = 0;
        emit ended();
    }
}
