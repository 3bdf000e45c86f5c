#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "Bus.h"

namespace sim {

struct Options {
    std::vector<int> addresses{0};  // one station per address, all on the same line
    bool pace = false;              // pace bytes at the line's baud rate, 11 bits a byte
    Faults faults;
    std::string linkPath;  // if not empty: a symlink to the pty slave is made here (and removed on stop)
};

// Regulators on a pseudo-terminal: a client opens devicePath() as its serial port.
class SimulatedBus {
public:
    explicit SimulatedBus(Options options);
    ~SimulatedBus();  // stops the thread, closes the pty
    SimulatedBus(const SimulatedBus&) = delete;
    SimulatedBus& operator=(const SimulatedBus&) = delete;

    bool start(std::string* error = nullptr);  // openpty + worker thread; false with a message on failure
    void stop();
    std::string devicePath() const;        // the pty slave path, or linkPath when given
    std::string slavePath() const;         // the pty slave path itself
    void setFaults(const Faults& faults);  // thread-safe, takes effect for the next request
    // Wire payload of a station's table (RAM), thread-safe; empty when no such station. Table 16 holds
    // the values of the last read.
    std::vector<std::uint8_t> tableBytes(int address, int table) const;
    std::vector<std::uint8_t> eepromBytes(int address, int table) const;  // same, from the EEPROM copy
    int stationAddress(int index) const;     // current bus address of the index-th station; -1 when none
    std::uint64_t requestsSeen() const;      // complete request frames received (any address)
    std::uint64_t textRequestsSeen() const;  // of those, the requests for a type or version text
    // Until every byte the client wrote has been read and every request answered (a late answer
    // included); false after timeoutMs.
    bool awaitIdle(int timeoutMs = 5000) const;

private:
    void run();
    void answer(const Frame& request);
    bool sleepUntil(std::chrono::steady_clock::time_point deadline) const;
    bool writeAll(const std::uint8_t* bytes, std::size_t count) const;
    int baudRate() const;

    Options options_;
    Bus bus_;

    int master_ = -1;
    int slave_ = -1;
    std::string slavePath_;
    std::thread worker_;
    std::atomic<bool> stopping_{false};
    std::atomic<bool> busy_{false};  // bytes taken in and not all answered yet
};

}  // namespace sim
