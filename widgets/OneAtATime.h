#pragma once

#include <deque>
#include <functional>

// Messages shown one at a time: one raised while another stands open (a modal box runs the event
// loop, so timers and the bus thread's replies go on) waits until it is closed, and they come in
// the order they were raised, never stacked.
class OneAtATime {
public:
    // Runs show at once, or, while another stands open, after it and those waiting before it.
    void Show(std::function<void()> show);
    [[nodiscard]] bool Open() const { return open_; }

private:
    bool open_ = false;
    std::deque<std::function<void()>> waiting_;
};
