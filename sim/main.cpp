// kalvetra-sim: the simulated ZORVAN VEDU regulator on a pseudo-terminal.

#include <signal.h>

#include <charconv>
#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "SimulatedBus.h"

namespace {

// Printed as it stands by --help. The ranges named here are repeated as literals in the parse
// calls and error messages of main, so a changed limit has to be changed in all of them.
constexpr const char* kUsage = R"(Usage: kalvetra-sim [options]

Simulates ZORVAN VEDU regulators on a pseudo-terminal. The first line printed is the device path to
open as the serial port; the program then runs until interrupted (Ctrl+C or SIGTERM).

Options:
  --address N        bus address of the regulator, 0 to 126 (default 0)
  --stations A,B,... several regulators on the one line, at these addresses
  --pace             send at the line's baud rate (11 bits a byte) instead of at once
  --silent           never answer (requests are still acted on)
  --bad-checksum     answer with a wrong frame check sum
  --wrong-length     answer one byte short
  --wrong-length-at A,B,...
                     only these stations answer one byte short
  --short-acks       short acknowledgements one byte short (data answers whole)
  --late MS          wait MS milliseconds before each answer
  --refuse TABLE     refuse every write of table TABLE (0 to 19)
  --ignore-write TABLE
                     acknowledge every write of table TABLE (0 to 19) and keep its old values
  --echo-addresses   answer with the request's addresses (DA the station, SA the master) instead
                     of swapped ones
  --keep-address     store a new bus address written to table 7, but go on answering at the old one
  --link PATH        also make PATH a symbolic link to the device (removed on exit)
  --help             show this text
  --version          show the version

Point the tool at the printed device, e.g. for /dev/pts/7:
  kalvetra-cli --port /dev/pts/7 probe
or, for the program, in Velkast.ini:
  [ZARIZENI]
  COM1=/dev/pts/7
)";

// Takes the text only if the whole of it is a decimal number within lo to hi. from_chars stops at
// the first character that does not fit, so "12x" fails on the end test, while an empty text, "+5"
// or an overflowing number fails on ec. out is written only on success.
bool parseInt(std::string_view text, int lo, int hi, int& out) {
    int v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || v < lo || v > hi) return false;
    out = v;
    return true;
}

// Bus addresses separated by commas; false for anything else.
bool parseAddresses(std::string_view text, std::vector<int>& out) {
    // Starting from an empty list makes a repeated option replace the earlier one instead of
    // adding to it. After a failure the list holds the entries read before the bad one.
    out.clear();
    while (true) {
        const auto comma = text.find(',');
        int n = 0;
        // Without a comma, find gives npos and substr takes all that is left. "3,5" yields 3, then
        // 5; "3," and "3,,5" fail because the empty piece is no number.
        if (!parseInt(text.substr(0, comma), 0, 126, n)) return false;
        out.push_back(n);
        if (comma == std::string_view::npos) return true;
        text.remove_prefix(comma + 1);
    }
}

// Returns the exit status 2 so that main can report and leave in one statement; a bus that does
// not start ends with 1 instead.
int usageError(const std::string& message) {
    std::cerr << "kalvetra-sim: " << message << "\nTry 'kalvetra-sim --help'.\n";
    return 2;
}

}  // namespace

// Reads the options from left to right, starts the bus and then sleeps until a stop signal. A
// later option overwrites an earlier one that sets the same field.
int main(int argc, char** argv) {
    sim::Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Takes the next argument as the option's value and moves i past it, so the loop does not
        // read it as an option. It is taken even if it begins with dashes: "--link --pace" makes
        // "--pace" the path.
        auto value = [&](std::string_view& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        std::string_view v;
        int n = 0;
        if (arg == "--help" || arg == "-h") {
            std::cout << kUsage;
            return 0;
        } else if (arg == "--version" || arg == "-v") {
            std::cout << "kalvetra-sim " << KALVETRA_VERSION << '\n';
            return 0;
        } else if (arg == "--address") {
            if (!value(v) || !parseInt(v, 0, 126, n)) return usageError("--address needs a number 0 to 126");
            // Replaces the same list that --stations fills, so the last of the two options given
            // decides.
            options.addresses = {n};
        } else if (arg == "--stations") {
            if (!value(v) || !parseAddresses(v, options.addresses))
                return usageError("--stations needs addresses 0 to 126 separated by commas");
        } else if (arg == "--pace") {
            options.pace = true;
        } else if (arg == "--silent") {
            options.faults.silent = true;
        } else if (arg == "--bad-checksum") {
            options.faults.badChecksum = true;
        } else if (arg == "--wrong-length") {
            options.faults.wrongLength = true;
        } else if (arg == "--wrong-length-at") {
            if (!value(v) || !parseAddresses(v, options.faults.wrongLengthStations))
                return usageError("--wrong-length-at needs addresses 0 to 126 separated by commas");
        } else if (arg == "--short-acks") {
            options.faults.shortAcknowledgements = true;
        } else if (arg == "--late") {
            // The upper limit, 600000 ms, is ten minutes.
            if (!value(v) || !parseInt(v, 0, 600000, n)) return usageError("--late needs milliseconds");
            options.faults.lateMs = n;
        } else if (arg == "--refuse") {
            // 0 to 19 are the indexes of the kTableCount (20) tables; the limit is written out
            // here and for --ignore-write, and does not follow the constant.
            if (!value(v) || !parseInt(v, 0, 19, n)) return usageError("--refuse needs a table 0 to 19");
            options.faults.refuseTable = n;
        } else if (arg == "--ignore-write") {
            if (!value(v) || !parseInt(v, 0, 19, n))
                return usageError("--ignore-write needs a table 0 to 19");
            options.faults.ignoreTable = n;
        } else if (arg == "--echo-addresses") {
            options.faults.echoAddresses = true;
        } else if (arg == "--keep-address") {
            options.faults.keepAddress = true;
        } else if (arg == "--link") {
            if (!value(v) || v.empty()) return usageError("--link needs a path");
            options.linkPath = std::string(v);
        } else {
            return usageError("unknown option '" + std::string(arg) + "'");
        }
    }

    // Block the stop signals before the worker starts so that only sigwait below sees them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // A new thread inherits this mask from the thread that creates it. A signal that arrives while
    // the bus is starting stays pending, and sigwait then returns with it at once.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    sim::SimulatedBus bus(options);
    std::string error;
    if (!bus.start(&error)) {
        std::cerr << "kalvetra-sim: " << error << '\n';
        return 1;
    }
    // endl flushes: into a pipe the line would otherwise stay in the buffer while the program
    // waits below, and a script reading the device path would get nothing.
    std::cout << bus.devicePath() << std::endl;

    int signal = 0;
    // Either signal is a normal end with status 0; which one came is not looked at.
    sigwait(&stopSignals, &signal);
    bus.stop();
    return 0;
}
