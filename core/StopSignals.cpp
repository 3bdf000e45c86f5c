/*
 * The constructor installs a handler that only stores the signal's number, which the static
 * queries read; the destructor reinstates the handlers that were saved.
 */
#include "StopSignals.h"

#include <csignal>

namespace {
volatile std::sig_atomic_t requested = 0;
extern "C" void RequestStop(int signal) { requested = signal; }
}  // namespace

StopSignals::StopSignals() {
    // Cleared before the handlers go in, so a signal during setup still counts.
    requested = 0;
    int_ = std::signal(SIGINT, RequestStop);
    term_ = std::signal(SIGTERM, RequestStop);
#ifdef SIGHUP
    hup_ = std::signal(SIGHUP, RequestStop);
#endif
#ifdef SIGPIPE
    pipe_ = std::signal(SIGPIPE, SIG_IGN);
#endif
}

StopSignals::~StopSignals() {
    std::signal(SIGINT, int_);
    std::signal(SIGTERM, term_);
#ifdef SIGHUP
    std::signal(SIGHUP, hup_);
#endif
#ifdef SIGPIPE
    std::signal(SIGPIPE, pipe_);
#endif
}

bool StopSignals::Requested() { return requested != 0; }

int StopSignals::Signal() { return requested; }
