/*
 * Opens a pseudo-terminal pair and keeps both descriptors: the test writes and reads on the
 * master, while the code under test opens the slave by its path. The slave descriptor kept here
 * serves to query the speed and the queued input. Timed writing runs on a thread of its own, and a
 * new feed first joins the previous one.
 */
#include "PtyPeer.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

PtyPeer::PtyPeer() {
    char name[128] = {};
    if (openpty(&master_, &slave_, name, nullptr, nullptr) != 0) throw std::runtime_error("openpty failed");
    termios tio{};
    tcgetattr(slave_, &tio);
    // Raw mode stops the terminal layer from echoing, translating or line-buffering, so binary
    // data passes unchanged.
    cfmakeraw(&tio);
    tcsetattr(slave_, TCSANOW, &tio);
    path_ = QString::fromLocal8Bit(name);
}

PtyPeer::~PtyPeer() {
    // The feeder writes through master_, so it has to end before that descriptor closes.
    waitFed();
    hangUp();
    close(slave_);
}

void PtyPeer::hangUp() {
    if (master_ >= 0) close(master_);
    // With -1 a second hang-up, such as the destructor's, does not close a descriptor number
    // reused since.
    master_ = -1;
}

int PtyPeer::baudRate() const {
    termios tio{};
    tcgetattr(slave_, &tio);
    switch (cfgetospeed(&tio)) {
        case B110:
            return 110;
        case B300:
            return 300;
        case B600:
            return 600;
        case B1200:
            return 1200;
        case B2400:
            return 2400;
        case B4800:
            return 4800;
        case B9600:
            return 9600;
        case B19200:
            return 19200;
        case B38400:
            return 38400;
        case B57600:
            return 57600;
        case B115200:
            return 115200;
        default:
            return -1;
    }
}

void PtyPeer::write(const QByteArray& bytes) {
    const ssize_t n = ::write(master_, bytes.constData(), static_cast<size_t>(bytes.size()));
    if (n != bytes.size()) throw std::runtime_error("pty write failed");
}

bool PtyPeer::awaitQueued(int count, int timeoutMs) const {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        // The device side's input queue, seen through this end's own descriptor of it.
        int queued = 0;
        // FIONREAD counts the unread bytes without taking them.
        if (::ioctl(slave_, FIONREAD, &queued) == 0 && queued >= count) return true;
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void PtyPeer::feed(const QByteArray& bytes, int gapMs, int startMs) {
    waitFed();
    // The thread holds its own copy of bytes, as the caller's may be gone before the last is
    // written. With startMs 100 and gapMs 20 the first byte leaves after about 120 ms, the third
    // after about 160.
    feeder_ = std::thread([this, bytes, gapMs, startMs] {
        std::this_thread::sleep_for(std::chrono::milliseconds(startMs));
        for (char c : bytes) {
            std::this_thread::sleep_for(std::chrono::milliseconds(gapMs));
            write(QByteArray(1, c));
        }
    });
}

void PtyPeer::waitFed() {
    if (feeder_.joinable()) feeder_.join();
}

QByteArray PtyPeer::read(int waitMs) {
    QByteArray result;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    for (;;) {
        // Recomputed each round, so that arriving bytes do not stretch the total wait.
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        pollfd p{master_, POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
        char buffer[512];
        const ssize_t n = ::read(master_, buffer, sizeof buffer);
        if (n <= 0) break;
        result.append(buffer, n);
    }
    return result;
}
