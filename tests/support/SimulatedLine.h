#pragma once

#include <QString>
#include <memory>
#include <string>

#include "BusThread.h"
#include "SerialChannel.h"
#include "SimulatedBus.h"

// The simulated regulator on its pseudo-terminal and the program's channel opened on it as
// COM1: the link over a real serial device path.
class SimulatedLine {
public:
    // False, with the reason, when the simulator does not start.
    bool Start(sim::Options options, std::string* problem) {
        bus_ = std::make_unique<sim::SimulatedBus>(std::move(options));
        if (!bus_->start(problem)) return false;
        channel.Devices().SetFixedPath(QString::fromStdString(bus_->devicePath()));
        channel.SetPortIndex(1);
        channel.OpenPort(1);
        return true;
    }

    // The same for a bus thread not yet started: its channel opens on the simulator as COM1.
    bool StartFor(BusThread& thread, sim::Options options, std::string* problem) {
        bus_ = std::make_unique<sim::SimulatedBus>(std::move(options));
        if (!bus_->start(problem)) return false;
        thread.Channel().Devices().SetFixedPath(QString::fromStdString(bus_->devicePath()));
        thread.Start();
        thread.OpenPort(1);
        return true;
    }

    sim::SimulatedBus& Bus() const { return *bus_; }

    SerialChannel channel;

private:
    std::unique_ptr<sim::SimulatedBus> bus_;
};
