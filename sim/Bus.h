#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "Frames.h"

namespace sim {

struct Faults {
    bool silent = false;         // never answer (requests are still acted on, as if the answers were lost)
    bool badChecksum = false;    // answers carry a wrong FCS
    bool wrongLength = false;    // answers one byte short (drop the byte before ED)
    int lateMs = 0;              // wait this long before answering
    int refuseTable = -1;        // writes to this table get a short acknowledgement with FC 0x02
    int ignoreTable = -1;        // valid writes to this table are acknowledged, and the old values kept
    bool echoAddresses = false;  // answers carry the request's own addresses (DA the station, SA the master)
    bool keepAddress = false;    // a new bus address in table 7 is stored, but the station stays where it was
    std::vector<int> silentStations = {};       // these stations never answer (as silent, for them alone)
    std::vector<int> wrongLengthStations = {};  // these stations answer one byte short
    bool shortAcknowledgements = false;         // short acknowledgements one byte short (data answers whole)
    bool otherType = false;  // the type text of another model, as if another regulator stood in its place
};

class Station;

// The regulators on one line, without the line: a request in, the answers out. Thread-safe, so a
// front-end may serve the line on its own thread while tests look at the tables.
class Bus {
public:
    Bus(const std::vector<int>& addresses, Faults faults);
    ~Bus();
    Bus(const Bus&) = delete;
    Bus& operator=(const Bus&) = delete;

    // Acts on a request; the answers to put on the line, faults applied (none when silent), and
    // how long past the request's end they are due.
    struct Reply {
        std::vector<Bytes> answers;
        std::chrono::milliseconds late{0};
    };
    Reply respond(const Frame& request, Clock::time_point now);

    void setFaults(const Faults& faults);  // takes effect for the next request
    // Wire payload of a station's table (RAM); empty when no such station. Table 16 holds the values
    // of the last read.
    std::vector<std::uint8_t> tableBytes(int address, int table) const;
    std::vector<std::uint8_t> eepromBytes(int address, int table) const;  // same, from the EEPROM copy
    int stationAddress(int index) const;  // current bus address of the index-th station; -1 when none
    std::uint64_t requestsSeen() const { return requests_; }
    std::uint64_t textRequestsSeen() const { return textRequests_; }  // for a type or version text

private:
    const Station* findStation(int address) const;

    mutable std::mutex mutex_;  // guards stations_ and faults_
    std::vector<std::unique_ptr<Station>> stations_;
    Faults faults_;
    std::atomic<std::uint64_t> requests_{0};
    std::atomic<std::uint64_t> textRequests_{0};
};

}  // namespace sim
