/*
 * Starts one simulated station and points the channel at it, by device path or by an in-process
 * line. The line stays owned here and the channel gets a raw pointer, so this object must outlive
 * the channel's use of it.
 */
#include "ChannelSimulator.h"

#include "LoopbackLine.h"
#include "SerialChannel.h"
#ifdef KALVETRA_SIM_PTY
#include "SimulatedBus.h"
#endif

namespace sim {

ChannelSimulator::ChannelSimulator() = default;

ChannelSimulator::~ChannelSimulator() = default;

bool ChannelSimulator::Start(SerialChannel& channel, int address, std::string* problem) {
#ifdef KALVETRA_SIM_PTY
    Options options;
    options.addresses = {address};
    bus_ = std::make_unique<SimulatedBus>(options);
    if (!bus_->start(problem)) return false;
    channel.Devices().SetFixedPath(QString::fromStdString(bus_->devicePath()));
#else
    (void)problem;
    line_ = std::make_unique<LoopbackLine>(std::vector<int>{address}, Faults{});
    channel.SetInProcessLine(line_.get());
#endif
    return true;
}

}  // namespace sim
