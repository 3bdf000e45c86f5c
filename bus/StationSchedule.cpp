/*
 * Keeps a due time and a count of misses for each station and never looks at the clock itself: the
 * caller passes the times in. It asks Due() for a station, reads it, and reports the outcome to
 * Read(), which alone moves a due time later.
 */
#include "StationSchedule.h"

#include <algorithm>

void StationSchedule::Add(int address, Clock::time_point now) {
    if (!Has(address)) entries_.push_back({address, now, 0});
}

bool StationSchedule::Has(int address) const { return Find(address) != nullptr; }

int StationSchedule::Due(Clock::time_point now) const {
    // The strict comparison keeps the station added first when two are due at the same moment.
    const Entry* first = nullptr;
    for (const Entry& e : entries_)
        if (e.due <= now && (!first || e.due < first->due)) first = &e;
    return first ? first->address : -1;
}

StationSchedule::Clock::time_point StationSchedule::NextDue() const {
    Clock::time_point next = Clock::time_point::max();
    for (const Entry& e : entries_) next = std::min(next, e.due);
    return next;
}

void StationSchedule::Read(int address, bool answered, Clock::time_point started, Clock::time_point ended) {
    Entry* e = Find(address);
    if (!e) return;
    if (answered) {
        // With an interval of 10 s, a station due at 0 s but started at 3 s is due next at 13 s,
        // not at 10 s.
        e->failures = 0;
        // Never due twice for one lateness: no reads pile up behind a slow one.
        e->due = std::max(e->due + interval_, started + interval_);
        return;
    }
    const Clock::time_point now = ended;
    ++e->failures;
    const auto longest = std::max(interval_, kLongestBackoff);
    // Read back to back (no interval), a silent station still waits a second or more.
    auto wait = std::max(interval_, kShortestBackoff);
    // With no interval the waits are 1, 2, 4 s and so on, 60 s from the seventh miss; stopping at
    // the longest keeps the doubling from overflowing.
    for (int i = 0; i < e->failures && wait < longest; ++i) wait *= 2;
    e->due = now + std::min(wait, longest);
}

void StationSchedule::MakeDue(int address, Clock::time_point now) {
    // The misses stay counted, so another silence backs off further.
    if (Entry* e = Find(address)) e->due = std::min(e->due, now);
}

void StationSchedule::MakeAllDue(Clock::time_point now) {
    for (Entry& e : entries_) e.due = std::min(e.due, now);
}

int StationSchedule::Failures(int address) const {
    const Entry* e = Find(address);
    return e ? e->failures : 0;
}

StationSchedule::Entry* StationSchedule::Find(int address) {
    for (Entry& e : entries_)
        if (e.address == address) return &e;
    return nullptr;
}

const StationSchedule::Entry* StationSchedule::Find(int address) const {
    for (const Entry& e : entries_)
        if (e.address == address) return &e;
    return nullptr;
}
