#include "PollingSchedule.h"

void PollingSchedule::Prime() {
    graphCounter_ = graphInterval_;
    fileCounter_ = fileInterval_;
}

// A counter steps past its interval at the latest one change after it was primed with it, which
// is why an interval must stay below the largest int.
PollingSchedule::Due PollingSchedule::Tick(const QTime& now) {
    Due due;
    const int second = now.second();
    if (second == lastSecond_) return due;
    lastSecond_ = second;
    if (++graphCounter_ >= graphInterval_) {
        graphCounter_ = 0;
        due.read = true;
    }
    if (++fileCounter_ >= fileInterval_) {
        fileCounter_ = 0;
        due.logLine = true;
    }
    return due;
}
