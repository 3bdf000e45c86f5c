#pragma once

#include <QTime>

// When the polling timer's ticks read the regulator and write a log line. Told the time of day at
// each tick (the clock seam's), it counts the changes of the clock's seconds it sees, not the
// seconds elapsed: a late tick that finds the clock two seconds on counts once.
class PollingSchedule {
public:
    struct Due {
        bool read = false;
        bool logLine = false;
    };

    // Reads and log lines, each every so many seconds; one below 1 falls due at every change.
    // The counters go on as they are, so a lowered interval falls due at the next change.
    void SetGraphInterval(int seconds) { graphInterval_ = seconds; }
    void SetFileInterval(int seconds) { fileInterval_ = seconds; }
    // The counters primed with the intervals, as at start-up: the next change makes both due.
    void Prime();
    Due Tick(const QTime& now);

    [[nodiscard]] int GraphInterval() const { return graphInterval_; }
    [[nodiscard]] int FileInterval() const { return fileInterval_; }

private:
    int graphInterval_ = 1;
    int fileInterval_ = 1;
    int graphCounter_ = 1;
    int fileCounter_ = 1;
    int lastSecond_ = 0;
};
