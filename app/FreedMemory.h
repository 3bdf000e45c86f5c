#pragma once

#include <functional>

// Gives the memory the allocator keeps after frees back to the system, once every so many
// readings: glibc keeps freed pages inside its heaps for reuse and returns only the top of one,
// so over weeks of polling the holes the rings' turnover leaves would add up in the resident
// memory while the heap itself stays flat. Elsewhere there is nothing to give back.
class FreedMemory {
public:
    static constexpr int kEveryReadings = 600;

    explicit FreedMemory(std::function<void()> giveBack = &GiveBack) : giveBack_(std::move(giveBack)) {}

    // A reading was shown: at every kEveryReadings-th the free memory goes back.
    void ReadingShown();

    // What the allocator holds free, given back now.
    static void GiveBack();

private:
    std::function<void()> giveBack_;
    int readings_ = 0;
};
