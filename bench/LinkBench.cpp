// Transactions through the real path: Link over SerialChannel on the simulated regulator's
// pseudo-terminal. Each benchmark reports the median of its transactions and, when paced at
// 9600 baud, how that compares with the time the bytes alone take on the wire.

#include <benchmark/benchmark.h>

#include <QEventLoop>
#include <QObject>
#include <QString>
#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "BackupFile.h"
#include "BusThread.h"
#include "Catalog.h"
#include "Link.h"
#include "PortError.h"
#include "QuickProbe.h"
#include "RegulatorImage.h"
#include "SerialChannel.h"
#include "SimulatedBus.h"
#include "TableCodec.h"
#include "Texts.h"
#include "WriteVerify.h"

namespace {

constexpr int kBaud = 9600;
constexpr double kBitsPerByte = 11;  // start, 8 data, parity, stop

// The configuration window's read order: parameter pages, then the week.
constexpr int kConfigurationTables[] = {0, 1, 2, 3, 4, 5, 6, 7, 15, 17, 8, 9, 10, 11, 12, 13, 14};

// Request (13 bytes) and answer (table size + 9 bytes) of one ReadTable.
double ReadTableWireMs(int table) { return (13.0 + TableSizes[table] + 9.0) * kBitsPerByte * 1000.0 / kBaud; }

// The configuration window's parameter write, the bus address last.
constexpr int kParameterTables[] = {0, 1, 2, 4, 5, 6, 17, 7};

// Request (table size + 13 bytes) and short acknowledgement (6 bytes) of one WriteTable.
double WriteTableWireMs(int table) {
    return (TableSizes[table] + 13.0 + 6.0) * kBitsPerByte * 1000.0 / kBaud;
}

double Median(std::vector<double> samples) {
    if (samples.empty()) return 0;
    const auto middle = samples.begin() + static_cast<std::ptrdiff_t>(samples.size() / 2);
    std::nth_element(samples.begin(), middle, samples.end());
    if (samples.size() % 2) return *middle;
    return (*middle + *std::max_element(samples.begin(), middle)) / 2;
}

// A simulated regulator at address 0 and the program's side of the line opened on it.
struct Rig {
    explicit Rig(bool pace, bool silent = false) : bus(Options(pace, silent)), link(channel, image) {}

    static sim::Options Options(bool pace, bool silent) {
        sim::Options options;
        options.pace = pace;
        options.faults.silent = silent;
        return options;
    }

    // Empty on success, else why the rig could not be set up.
    std::string Start() {
        std::string problem;
        if (!bus.start(&problem)) return "simulator: " + problem;
        channel.Devices().SetFixedPath(QString::fromStdString(bus.devicePath()));
        channel.SetPortBaudRate(kBaud);
        channel.SetPortIndex(1);
        try {
            channel.OpenPort(1);
        } catch (const PortError& e) {
            return "port: " + e.text().toStdString();
        }
        link.SetSourceAddress(0);
        link.SetDestAddress(0);
        return {};
    }

    sim::SimulatedBus bus;
    SerialChannel channel;
    RegulatorImage image{};
    Link link;
};

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Runs one timed unit per iteration; unit returns false when a transaction failed.
template <typename Unit>
void Measure(benchmark::State& state, bool pace, double wireMs, Unit unit) {
    Rig rig(pace);
    if (const std::string problem = rig.Start(); !problem.empty()) {
        state.SkipWithError(problem.c_str());
        return;
    }
    // The first exchange on a fresh port is not what is being measured.
    if (!rig.link.ReadTable(16)) {
        state.SkipWithError("no answer from the simulator");
        return;
    }
    std::vector<double> samples;
    samples.reserve(static_cast<std::size_t>(state.max_iterations));
    for (auto _ : state) {
        const auto start = Clock::now();
        const bool ok = unit(rig.link);
        samples.push_back(MsSince(start));
        if (!ok) {
            state.SkipWithError("a transaction failed");
            return;
        }
    }
    const double median = Median(samples);
    state.counters["median_ms"] = median;
    if (wireMs > 0) {
        state.counters["wire_ms"] = wireMs;
        state.counters["over_wire_ms"] = median - wireMs;
        state.counters["ratio_to_wire"] = median / wireMs;
    }
}

void BM_ReadTable16_Unpaced(benchmark::State& state) {
    Measure(state, false, 0, [](Link& link) { return link.ReadTable(16) == 1; });
}

void BM_ReadTable16_Paced9600(benchmark::State& state) {
    Measure(state, true, ReadTableWireMs(16), [](Link& link) { return link.ReadTable(16) == 1; });
}

void BM_ConfigurationRead_Paced9600(benchmark::State& state) {
    double wireMs = 0;
    for (int table : kConfigurationTables) wireMs += ReadTableWireMs(table);
    Measure(state, true, wireMs, [](Link& link) {
        int result = 1;
        for (int table : kConfigurationTables) result &= link.ReadTable(table);
        return result == 1;
    });
}

// The two identification texts: requests of 10 bytes, answers of the text and 9 bytes. Each read
// ends 100 ms after the answer's last byte, which the wire time does not hold.
double IdentWireMs() {
    const double bytes = 10.0 + static_cast<double>(sim::typeTextCp1250().size()) + 9.0 + 10.0 +
                         static_cast<double>(sim::versionTextCp1250().size()) + 9.0;
    return bytes * kBitsPerByte * 1000.0 / kBaud;
}

bool ReadTexts(Link& link) {
    return (link.ReadIdentText(Link::kTypeTextCommand) & link.ReadIdentText(Link::kVersionTextCommand)) == 1;
}

// `kalvetra-cli ident`: each text once.
void BM_Ident_Paced9600(benchmark::State& state) { Measure(state, true, IdentWireMs(), ReadTexts); }

// `kalvetra-cli backup`: the texts once, then the tables of a backup.
void BM_Backup_Paced9600(benchmark::State& state) {
    double wireMs = IdentWireMs();
    for (int table : Catalog::BuiltIn().FileTables()) wireMs += ReadTableWireMs(table);
    Measure(state, true, wireMs, [](Link& link) {
        int result = ReadTexts(link) ? 1 : 0;
        for (int table : Catalog::BuiltIn().FileTables()) result &= link.ReadTable(table);
        return result == 1;
    });
}

// The program's identification on the bus thread, asked again in the same run (the dialog shown
// again, a backup or the report after it): first_ms is the first, which reads the texts; the time
// measured is each one after it.
void BM_IdentAgain_BusThread_Paced9600(benchmark::State& state) {
    sim::Options options;
    options.pace = true;
    sim::SimulatedBus regulator(options);
    std::string problem;
    if (!regulator.start(&problem)) {
        state.SkipWithError(problem.c_str());
        return;
    }
    BusThread bus;
    bus.Channel().Devices().SetFixedPath(QString::fromStdString(regulator.devicePath()));
    bus.Channel().SetPortBaudRate(kBaud);
    const auto await = [&bus](auto ask) {
        QObject asker;
        QEventLoop loop;
        bool done = false;
        bool ok = false;
        ask(&asker, [&](const auto& result) {
            done = true;
            ok = result.ok;
            loop.quit();
        });
        if (!done) loop.exec();
        return ok;
    };
    const auto identify = [&] {
        return await([&bus](QObject* asker, auto reply) {
            bus.ReadIdent(asker, [reply](const IdentRead& r) { reply(r); });
        });
    };
    if (!await([&bus](QObject* asker, auto reply) {
            bus.OpenPort(1, asker, [reply](const PortSet& r) { reply(r); });
        })) {
        state.SkipWithError("the port did not open");
        return;
    }
    const auto first = Clock::now();
    if (!identify()) {
        state.SkipWithError("no texts from the simulator");
        return;
    }
    state.counters["first_ms"] = MsSince(first);
    std::vector<double> samples;
    for (auto _ : state) {
        const auto start = Clock::now();
        if (!identify()) {
            state.SkipWithError("an identification failed");
            return;
        }
        samples.push_back(MsSince(start));
    }
    state.counters["median_ms"] = Median(samples);
    state.counters["wire_ms"] = IdentWireMs();
    bus.Finish();
}

// "Zápis" of the parameter pages: each table written and read back, the values the regulator
// already holds (read once before), so that every write is taken. Budget: 1.10 × the wire time
// of all its telegrams.
void BM_ParameterWriteVerified_Paced9600(benchmark::State& state) {
    double wireMs = 0;
    for (int table : kParameterTables) wireMs += WriteTableWireMs(table) + ReadTableWireMs(table);
    bool prepared = false;
    Measure(state, true, wireMs, [&prepared](Link& link) {
        if (!prepared) {
            for (int table : kParameterTables)
                if (!link.ReadTable(table)) return false;
            prepared = true;
        }
        for (int table : kParameterTables)
            if (!WriteAndVerify(link, table).Verified()) return false;
        return true;
    });
}

// The quick search at 9600 baud, as `scan --quick` and the port dialog run it: the device address
// probed with the full time-out to measure a station, then 0 to 126 each with the quick wait.
// search_s is the 127 probes alone; bound_s what the wire allows for them, each address the six-
// byte answer's time and a slot time of 100 bits (the PROFIBUS minimum), and ratio the one against
// the other (budget: 1.5). A pseudo-terminal has no wire: the requests' own time on a real line
// (128 × 6.9 ms) is given as request_wire_s, to be added to the time measured; line_ratio is the
// search with its requests' time against the same bound.
//   EmptyBus: nobody answers, so nothing is measured and every probe waits the floor.
//   OneStation: the device address answers and sets the wait; the other 126 addresses are empty.
void QuickSearch(benchmark::State& state, bool silent) {
    Rig rig(true, silent);
    if (const std::string problem = rig.Start(); !problem.empty()) {
        state.SkipWithError(problem.c_str());
        return;
    }
    constexpr int kAddresses = Link::kHighestStation + 1;
    const double requestMs = 6 * kBitsPerByte * 1000.0 / kBaud;
    const double boundMs = kAddresses * (6 * kBitsPerByte + 100) * 1000.0 / kBaud;
    int found = 0;
    int waitMs = 0;
    double searchMs = 0;
    for (auto _ : state) {
        int spentMs = 0;
        const bool measured = ProbeWithin(rig.link, rig.channel, 0, 0, &spentMs);
        waitMs = QuickProbeWaitMs(kBaud, measured ? spentMs : -1);
        const Clock::time_point start = Clock::now();
        for (int address = 0; address < kAddresses; ++address)
            found += ProbeWithin(rig.link, rig.channel, address, waitMs);
        searchMs += MsSince(start);
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["stations_found"] = found / iterations;
    state.counters["wait_ms"] = waitMs;
    state.counters["search_s"] = searchMs / iterations / 1000.0;
    state.counters["bound_s"] = boundMs / 1000.0;
    state.counters["ratio"] = searchMs / iterations / boundMs;
    state.counters["request_wire_s"] = (kAddresses + 1) * requestMs / 1000.0;
    // On a real line, where each request also takes its time on the wire.
    state.counters["line_ratio"] = (searchMs / iterations + kAddresses * requestMs) / boundMs;
}

void BM_QuickSearch_EmptyBus9600(benchmark::State& state) { QuickSearch(state, true); }
void BM_QuickSearch_OneStation9600(benchmark::State& state) { QuickSearch(state, false); }

}  // namespace

BENCHMARK(BM_Ident_Paced9600)
    ->Iterations(10)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Backup_Paced9600)
    ->Iterations(4)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IdentAgain_BusThread_Paced9600)
    ->Iterations(10)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuickSearch_EmptyBus9600)
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuickSearch_OneStation9600)
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadTable16_Unpaced)
    ->Iterations(500)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadTable16_Paced9600)
    ->Iterations(40)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParameterWriteVerified_Paced9600)
    ->Iterations(8)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConfigurationRead_Paced9600)
    ->Iterations(8)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
