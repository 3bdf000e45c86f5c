/*
 * Caps file size for the whole process through RLIMIT_FSIZE, with SIGXFSZ ignored first because
 * its default action kills the process; the destructor undoes both in reverse.
 */
#include "FileSizeLimit.h"

#include <stdexcept>

FileSizeLimit::FileSizeLimit(qint64 bytes) {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    if (sigaction(SIGXFSZ, &ignore, &savedAction_) != 0)
        throw std::runtime_error("SIGXFSZ cannot be ignored");
    if (getrlimit(RLIMIT_FSIZE, &saved_) != 0) throw std::runtime_error("RLIMIT_FSIZE cannot be read");
    rlimit limited = saved_;
    // Only the soft limit moves, so restoring it needs no privileges; a negative size counts as 0.
    limited.rlim_cur = static_cast<rlim_t>(bytes < 0 ? 0 : bytes);
    if (saved_.rlim_max != RLIM_INFINITY && limited.rlim_cur > saved_.rlim_max)
        limited.rlim_cur = saved_.rlim_max;
    if (setrlimit(RLIMIT_FSIZE, &limited) != 0) throw std::runtime_error("RLIMIT_FSIZE cannot be set");
}

FileSizeLimit::~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    sigaction(SIGXFSZ, &savedAction_, nullptr);
}
