#pragma once

#include <sys/resource.h>

#include <QtGlobal>
#include <csignal>

// A full disk for the scope of a test: files this process writes cannot grow past the given
// size. A write past it fails with EFBIG (SIGXFSZ is ignored meanwhile); reads and shrinking
// are unaffected. The previous limit and signal handling come back on destruction.
class FileSizeLimit {
public:
    explicit FileSizeLimit(qint64 bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved_{};
    struct sigaction savedAction_ {};
};
