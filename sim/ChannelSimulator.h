#pragma once

#include <memory>
#include <string>

class SerialChannel;

namespace sim {

class LoopbackLine;
class SimulatedBus;

// A simulated regulator for a run of the program or the tool, which every port of the channel
// leads to: on a pseudo-terminal, through a real serial device path, where the system has them;
// on a line inside the process where it has none (chosen when the program is built).
class ChannelSimulator {
public:
    ChannelSimulator();
    ~ChannelSimulator();

    // The station answers at address; false, with the reason, when it cannot start.
    bool Start(SerialChannel& channel, int address, std::string* problem);

private:
#ifdef KALVETRA_SIM_PTY
    std::unique_ptr<SimulatedBus> bus_;
#else
    std::unique_ptr<LoopbackLine> line_;
#endif
};

}  // namespace sim
