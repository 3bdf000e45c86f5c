/*
 * Serves the simulated stations on a pseudo-terminal. start() opens the pair, sets the slave raw
 * and launches a worker thread; run() on that thread reads the master, cuts the bytes into frames
 * and passes each to answer(), which asks the bus and writes the replies back, paced if wanted.
 * stopping_ ends all the worker's waits, and busy_ tells awaitIdle() whether taken-in bytes are
 * still being worked on.
 */
#include "SimulatedBus.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "Frames.h"
#include "Texts.h"

namespace sim {

namespace {

// Also bounds how long an idle worker takes to notice stopping_.
constexpr int kPollMs = 10;
constexpr int kBitsPerByte = 11;  // start, 8 data, parity, stop
constexpr auto kWriteGiveUp = std::chrono::seconds(1);

// termios speeds are codes that need not equal the rate, hence the table; a code not listed, B0
// among them, counts as 9600.
int baudFromSpeed(speed_t s) {
    switch (s) {
        case B50:
            return 50;
        case B75:
            return 75;
        case B110:
            return 110;
        case B134:
            return 134;
        case B150:
            return 150;
        case B200:
            return 200;
        case B300:
            return 300;
        case B600:
            return 600;
        case B1200:
            return 1200;
        case B1800:
            return 1800;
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
        case B230400:
            return 230400;
        case B460800:
            return 460800;
        case B500000:
            return 500000;
        case B576000:
            return 576000;
        case B921600:
            return 921600;
        case B1000000:
            return 1000000;
        case B1152000:
            return 1152000;
        case B1500000:
            return 1500000;
        case B2000000:
            return 2000000;
        case B2500000:
            return 2500000;
        case B3000000:
            return 3000000;
        case B3500000:
            return 3500000;
        case B4000000:
            return 4000000;
        default:
            return 9600;
    }
}

std::string systemError(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

}  // namespace

// bus_ is built from options_, not from the moved-from parameter. This relies on options_ being
// declared before bus_ in the class.
SimulatedBus::SimulatedBus(Options options)
    : options_(std::move(options)), bus_(options_.addresses, options_.faults) {}

SimulatedBus::~SimulatedBus() { stop(); }

bool SimulatedBus::start(std::string* error) {
    // The message is complete before stop() runs, so the clean-up calls cannot change the errno it
    // reports. stop() copes with a half-finished start.
    auto fail = [&](std::string message) {
        if (error) *error = std::move(message);
        stop();
        return false;
    };
    if (master_ >= 0) return fail("the simulator is already running");
    for (int a : options_.addresses)
        if (a < 0 || a > 126) return fail("bus address out of range 0..126: " + std::to_string(a));
    if (typeTextCp1250().empty() || versionTextCp1250().empty())
        return fail("iconv cannot convert the identification texts to CP1250");

    // The slave stays open here as well, so the master does not see a hang-up while no client is
    // connected.
    if (openpty(&master_, &slave_, nullptr, nullptr, nullptr) != 0) return fail(systemError("openpty"));
    fcntl(master_, F_SETFD, FD_CLOEXEC);
    fcntl(slave_, F_SETFD, FD_CLOEXEC);
    // With a non-blocking master, a full buffer gives EAGAIN and writeAll() can watch its time
    // limit and stopping_.
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);

    termios tio{};
    if (tcgetattr(slave_, &tio) != 0) return fail(systemError("tcgetattr"));
    // Without raw mode the terminal would echo bytes, translate line ends and hold input back
    // until a newline, which ruins binary telegrams.
    cfmakeraw(&tio);
    cfsetspeed(&tio, B9600);
    if (tcsetattr(slave_, TCSANOW, &tio) != 0) return fail(systemError("tcsetattr"));

    char name[256];
    if (ttyname_r(slave_, name, sizeof name) != 0) return fail(systemError("ttyname_r"));
    slavePath_ = name;

    if (!options_.linkPath.empty()) {
        struct stat st {};
        // lstat looks at the link itself, so a dangling link from an earlier run is found and
        // replaced, while a regular file or a device is refused.
        if (lstat(options_.linkPath.c_str(), &st) == 0) {
            if (!S_ISLNK(st.st_mode)) return fail(options_.linkPath + " exists and is not a symbolic link");
            unlink(options_.linkPath.c_str());
        }
        if (symlink(slavePath_.c_str(), options_.linkPath.c_str()) != 0)
            return fail(systemError(("symlink " + options_.linkPath).c_str()));
    }

    // Cleared before the thread exists; after an earlier stop() the new worker would otherwise
    // leave its loop at once.
    stopping_ = false;
    worker_ = std::thread([this] { run(); });
    return true;
}

// Can be called repeatedly and after a failed start: each step checks that there is something to
// undo. The worker is joined before the descriptors are closed, since it still uses master_ until
// then.
void SimulatedBus::stop() {
    stopping_ = true;
    if (worker_.joinable()) worker_.join();
    if (!options_.linkPath.empty() && !slavePath_.empty()) {
        char target[256];
        // readlink adds no terminating zero, so the string is built from the returned length.
        const ssize_t n = readlink(options_.linkPath.c_str(), target, sizeof target - 1);
        // The link is removed only while it still points to this slave; one that has since been
        // redirected elsewhere is left alone.
        if (n >= 0 && std::string(target, static_cast<std::size_t>(n)) == slavePath_)
            unlink(options_.linkPath.c_str());
    }
    if (master_ >= 0) close(master_);
    if (slave_ >= 0) close(slave_);
    master_ = slave_ = -1;
}

std::string SimulatedBus::devicePath() const {
    return options_.linkPath.empty() ? slavePath_ : options_.linkPath;
}

std::string SimulatedBus::slavePath() const { return slavePath_; }

void SimulatedBus::setFaults(const Faults& faults) { bus_.setFaults(faults); }

std::vector<std::uint8_t> SimulatedBus::tableBytes(int address, int table) const {
    return bus_.tableBytes(address, table);
}

std::vector<std::uint8_t> SimulatedBus::eepromBytes(int address, int table) const {
    return bus_.eepromBytes(address, table);
}

int SimulatedBus::stationAddress(int index) const { return bus_.stationAddress(index); }

std::uint64_t SimulatedBus::requestsSeen() const { return bus_.requestsSeen(); }
std::uint64_t SimulatedBus::textRequestsSeen() const { return bus_.textRequestsSeen(); }

int SimulatedBus::baudRate() const {
    termios tio{};
    // On Linux the master reports the settings the client made on the slave.
    if (tcgetattr(master_, &tio) != 0) return 9600;
    return baudFromSpeed(cfgetospeed(&tio));
}

// Sleeps in slices of at most 20 ms so that stop() is not held up by a long lateMs. False means
// the simulator is stopping and the caller should send nothing more.
bool SimulatedBus::sleepUntil(Clock::time_point deadline) const {
    while (!stopping_) {
        const auto now = Clock::now();
        if (now >= deadline) return true;
        std::this_thread::sleep_for(std::min<Clock::duration>(deadline - now, std::chrono::milliseconds(20)));
    }
    return false;
}

bool SimulatedBus::writeAll(const std::uint8_t* bytes, std::size_t count) const {
    // Nobody may be reading the slave: give up rather than block stop().
    const auto giveUp = Clock::now() + kWriteGiveUp;
    while (count > 0 && !stopping_) {
        const ssize_t n = write(master_, bytes, count);
        if (n > 0) {
            bytes += n;
            count -= static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EINTR) return false;
        if (Clock::now() >= giveUp) return false;
        // Waits briefly for room instead of spinning on EAGAIN; a partial write has already moved
        // bytes and count on.
        pollfd p{master_, POLLOUT, 0};
        poll(&p, 1, kPollMs);
    }
    return count == 0;
}

void SimulatedBus::answer(const Frame& request) {
    const auto now = Clock::now();
    Bus::Reply reply = bus_.respond(request, now);
    if (reply.answers.empty()) return;

    const int baud = options_.pace ? baudRate() : 0;
    // Called only when pacing, since baud is 0 otherwise.
    auto byteTime = [baud](std::size_t bytes) {
        return std::chrono::duration_cast<Clock::duration>(
            std::chrono::duration<double>(static_cast<double>(bytes) * kBitsPerByte / baud));
    };
    Clock::time_point due = now;
    // A pty delivers the request faster than a wire would, so the answer waits until the request
    // would have ended: 8 bytes at 9600 baud take 88 bits, about 9.2 ms from the first byte.
    if (options_.pace) due = std::max(now, request.firstByteAt + byteTime(request.wireLength));
    due += reply.late;
    if (!sleepUntil(due)) return;

    for (const Bytes& a : reply.answers) {
        if (!options_.pace) {
            writeAll(a.data(), a.size());
            continue;
        }
        auto at = Clock::now();
        for (std::uint8_t b : a) {
            // Due times are added up from the start of the answer, so oversleeping on one byte
            // does not delay all that follow.
            at += byteTime(1);
            if (!sleepUntil(at) || !writeAll(&b, 1)) return;
        }
    }
}

void SimulatedBus::run() {
    FrameReader reader;
    std::uint8_t buf[512];
    while (!stopping_) {
        pollfd p{master_, POLLIN, 0};
        const int ready = poll(&p, 1, kPollMs);
        const auto now = Clock::now();
        if (ready > 0 && (p.revents & POLLIN)) {
            // Set before the read: once the bytes have left the terminal's queue, busy_ is the
            // only sign that work is pending.
            busy_ = true;
            const ssize_t n = read(master_, buf, sizeof buf);
            if (n > 0) reader.push(buf, static_cast<std::size_t>(n), now);
        } else if (ready > 0) {
            // No client has opened the slave yet and we hold it, so POLLHUP should not happen; do not spin.
            std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
        }
        // Runs on poll time-outs too, so a half telegram is dropped even when no further byte
        // comes.
        reader.expire(now);
        while (auto frame = reader.next()) answer(*frame);
        // A half telegram keeps the bus busy until it is completed or expires.
        if (reader.pending() == 0) busy_ = false;
    }
}

bool SimulatedBus::awaitIdle(int timeoutMs) const {
    const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        int unread = 0;
        // busy_ is tested on both sides of the queue check. If the worker takes the bytes after
        // the first test, the queue reads 0, but the second test sees busy_ unless the answer is
        // already done.
        if (!busy_ && ::ioctl(master_, FIONREAD, &unread) == 0 && unread == 0 && !busy_) return true;
        if (Clock::now() >= end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

}  // namespace sim
