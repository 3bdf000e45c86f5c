/*
 * Hands each request to the stations that listen to its address and alters their answers according
 * to the configured faults. respond() copies the faults and lets the stations act under one mutex,
 * then damages the collected answers after releasing it. The table and address getters take the
 * same mutex, so they see a station before or after a request, not halfway through one.
 */
#include "Bus.h"

#include <algorithm>
#include <ctime>
#include <utility>

#include "Station.h"

namespace sim {

namespace {
// A request for the type text (command 0) or the version text (command 4): send and request data.
bool isTextRequest(const Frame& request) {
    // FC is compared by its low four bits, so 0x4C and 0x7C both count.
    return !request.shortFrame && (request.fc & 0x0F) == 0x0C && request.data.size() == 1 &&
           (request.data[0] == 0 || request.data[0] == 4);
}
}  // namespace

// One pair of clock readings serves all stations, so their clocks start together.
Bus::Bus(const std::vector<int>& addresses, Faults faults) : faults_(std::move(faults)) {
    const auto now = Clock::now();
    const std::time_t wall = std::time(nullptr);
    for (int a : addresses) stations_.push_back(std::make_unique<Station>(a, now, wall));
}

// Defined here because unique_ptr needs the complete Station to delete it, and the header only
// declares that class.
Bus::~Bus() = default;

Bus::Reply Bus::respond(const Frame& request, Clock::time_point now) {
    ++requests_;
    if (isTextRequest(request)) ++textRequests_;
    Reply reply;
    Faults faults;
    {
        std::lock_guard lock(mutex_);
        faults = faults_;
        // Decide first who is addressed: a station that moves on this request must not be asked twice.
        std::vector<Station*> addressed;
        for (auto& s : stations_)
            if (s->listensTo(request.da)) addressed.push_back(s.get());
        for (Station* s : addressed) {
            const auto listed = [s](const std::vector<int>& stations) {
                return std::find(stations.begin(), stations.end(), s->address()) != stations.end();
            };
            const bool silent = listed(faults.silentStations);
            const bool cut = listed(faults.wrongLengthStations);
            // The station acts even when it is silenced, so a write takes effect although its
            // answer is lost.
            Bytes a = s->handle(request, now,
                                {faults.refuseTable, faults.ignoreTable, faults.echoAddresses,
                                 faults.keepAddress, faults.otherType});
            const bool shortAck = faults.shortAcknowledgements && a.size() == 6 && a[0] == kSd1;
            // Drops the byte before the last: a six-byte acknowledgement leaves as five. The size
            // check also keeps end() - 2 valid for an empty answer.
            if (a.size() > 2 && (cut || shortAck)) a.erase(a.end() - 2);
            if (!a.empty() && !silent) reply.answers.push_back(std::move(a));
        }
    }
    if (faults.silent) reply.answers.clear();
    for (Bytes& a : reply.answers) {
        // Adding one modulo 256 gives a different value for each byte, 0xFF becoming 0x00.
        if (faults.badChecksum) a[a.size() - 2] = static_cast<std::uint8_t>(a[a.size() - 2] + 1);
        if (faults.wrongLength) a.erase(a.end() - 2);
    }
    reply.late = std::chrono::milliseconds(faults.lateMs);
    return reply;
}

void Bus::setFaults(const Faults& faults) {
    std::lock_guard lock(mutex_);
    faults_ = faults;
}

// The caller must hold mutex_; locking here again would deadlock.
const Station* Bus::findStation(int address) const {
    for (const auto& s : stations_)
        if (s->address() == address) return s.get();
    return nullptr;
}

std::vector<std::uint8_t> Bus::tableBytes(int address, int table) const {
    std::lock_guard lock(mutex_);
    const Station* s = findStation(address);
    return s ? s->ramTable(table, Clock::now()) : std::vector<std::uint8_t>{};
}

std::vector<std::uint8_t> Bus::eepromBytes(int address, int table) const {
    std::lock_guard lock(mutex_);
    const Station* s = findStation(address);
    return s ? s->eepromTable(table) : std::vector<std::uint8_t>{};
}

int Bus::stationAddress(int index) const {
    std::lock_guard lock(mutex_);
    // The sign is tested before the cast, which would turn -1 into a huge index.
    if (index < 0 || static_cast<std::size_t>(index) >= stations_.size()) return -1;
    return stations_[static_cast<std::size_t>(index)]->address();
}

}  // namespace sim
