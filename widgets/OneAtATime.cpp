#include "OneAtATime.h"

#include <utility>

void OneAtATime::Show(std::function<void()> show) {
    waiting_.push_back(std::move(show));
    if (open_) return;
    open_ = true;
    while (!waiting_.empty()) {
        std::function<void()> next = std::move(waiting_.front());
        waiting_.pop_front();
        try {
            next();
        } catch (...) {
            open_ = false;
            throw;
        }
    }
    open_ = false;
}
