#pragma once

// While an object lives, SIGINT, SIGTERM and (where there is one) SIGHUP only ask the program to
// stop: Requested() turns true and the work ends at a point of its choosing. SIGPIPE is ignored,
// so a peer that went away is seen as a failed write. The former handlers come back after. One
// object at a time.
class StopSignals {
public:
    StopSignals();
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    static bool Requested();
    // The signal that asked, 0 for none.
    static int Signal();

private:
    void (*int_)(int) = nullptr;
    void (*term_)(int) = nullptr;
    void (*hup_)(int) = nullptr;
    void (*pipe_)(int) = nullptr;
};
