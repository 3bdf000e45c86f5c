// Several regulators through one bridge: kalvetra-cli mqtt --da 1,2,3,4,5 between the simulated
// stations paced at 9600 baud and a mosquitto broker on a loopback port, reading back to back
// (the interval shorter than a round). Counted over the run, from the states the broker passes on:
//   all answer:   readings per second against what the wire allows, one table 16 read
//                 (45.8 ms on the wire) after another. Budget: 0.9 × the wire's limit.
//   one silent:   station 5 never answers; the other four's readings per second against the
//                 wire's limit less one read time-out of station 5 every round (the cost a round
//                 would have without the back-off). Budget: 0.9 × that.
// And the identification of many stations, whose texts end with 100 ms of silence each:
//   announced:    from the bridge's start until every one of 32 stations has its attributes
//                 (type and version) on the broker, and the texts asked for on the line;
//   broker back:  the broker restarted: until every station's attributes are there again, and the
//                 texts asked for meanwhile (none: they are kept);
//   station back: one station silent until offline, then answering again: the texts asked for
//                 (its two: it may be another regulator now).
// Usage: stations_bench [seconds] (20 by default, for each of the two runs).

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>

#include "Broker.h"
#include "BrokerRecorder.h"
#include "SimulatedBus.h"
#include "TableCodec.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kBaud = 9600;
constexpr double kBitsPerByte = 11;
constexpr int kTable = 16;
const QString kPrefix = QStringLiteral("bench");

double ReadWireMs() { return (13.0 + TableSizes[kTable] + 9.0) * kBitsPerByte * 1000.0 / kBaud; }
// The read time-out of an answer that never comes: 500 ms and 2 ms for each byte awaited.
double TimeOutMs() { return 500.0 + 2.0 * (TableSizes[kTable] + 9.0); }

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Paced stations on a pseudo-terminal and a broker on a loopback port; Start() says on stderr
// what did not start.
struct Rig {
    explicit Rig(const std::vector<int>& stations) : regulators(Paced(stations)) {}

    bool Start() {
        std::string problem;
        if (!regulators.start(&problem)) {
            std::fprintf(stderr, "stations_bench: %s\n", problem.c_str());
            return false;
        }
        return StartBroker();
    }
    bool StartBroker() {
        QString problem;
        if (broker.Start(&problem)) return true;
        std::fprintf(stderr, "stations_bench: %s\n", qPrintable(problem));
        return false;
    }

    sim::SimulatedBus regulators;
    Broker broker;

private:
    static sim::Options Paced(const std::vector<int>& stations) {
        sim::Options options;
        options.pace = true;
        options.addresses = stations;
        return options;
    }
};

// kalvetra-cli mqtt between the rig's stations and its broker, asked for the addresses listed and
// polling at the interval, with its folders and its log in dir.
bool StartBridge(QProcess& bridge, const QTemporaryDir& dir, Rig& rig, const QString& asked,
                 const char* interval) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_CONFIG_HOME", dir.path());
    env.insert("XDG_DATA_HOME", dir.path());
    bridge.setProcessEnvironment(env);
    bridge.setProcessChannelMode(QProcess::MergedChannels);
    bridge.setStandardOutputFile(dir.filePath("bridge.log"));
    bridge.start(QStringLiteral(KALVETRA_CLI),
                 {"--port", QString::fromStdString(rig.regulators.devicePath()), "--da", asked, "mqtt",
                  "--broker", QStringLiteral("127.0.0.1:%1").arg(rig.broker.Port()), "--prefix", kPrefix,
                  "--interval", QLatin1String(interval)});
    return bridge.waitForStarted(5000);
}

struct Run {
    bool ok = false;
    std::map<int, int> readings;  // by station
    double seconds = 0;
};

// The bridge against stations on a paced line, asked for the addresses listed; the states of each
// station counted over seconds once every answering one has published.
Run Measure(const std::vector<int>& stations, const QString& asked, const std::vector<int>& answering,
            int seconds) {
    Run run;
    Rig rig(stations);
    if (!rig.Start()) return run;
    Recorder recorder;
    if (!recorder.Connect(rig.broker.Port(), kPrefix + "/+/state")) return run;

    QTemporaryDir dir;
    QProcess bridge;
    if (!StartBridge(bridge, dir, rig, asked, "0.1")) return run;
    const auto everyOne = [&](const std::vector<Recorder::Message>& messages) {
        return std::all_of(answering.begin(), answering.end(), [&](int a) {
            return std::any_of(messages.begin(), messages.end(), [&](const Recorder::Message& m) {
                return m.topic == QStringLiteral("%1/%2/state").arg(kPrefix).arg(a);
            });
        });
    };
    if (!recorder.WaitFor(30, everyOne)) {
        std::fprintf(stderr, "stations_bench: not every station came online\n");
        return run;
    }
    const std::size_t from = recorder.Messages().size();
    const Clock::time_point start = Clock::now();
    QThread::sleep(static_cast<unsigned long>(seconds));
    const std::vector<Recorder::Message> messages = recorder.Messages();
    run.seconds = Seconds(Clock::now() - start);
    for (std::size_t i = from; i < messages.size(); ++i)
        ++run.readings[messages[i].topic.section('/', 1, 1).toInt()];
    bridge.terminate();
    bridge.waitForFinished(15000);
    run.ok = true;
    return run;
}

struct Identification {
    bool ok = false;
    double announcedS = 0;
    std::uint64_t announcedTexts = 0;
    double brokerBackS = 0;
    std::uint64_t brokerBackTexts = 0;
    std::uint64_t stationBackTexts = 0;
};

Identification Identify(int count) {
    Identification result;
    std::vector<int> stations;
    QStringList asked;
    for (int a = 1; a <= count; ++a) {
        stations.push_back(a);
        asked << QString::number(a);
    }
    Rig rig(stations);
    if (!rig.Start()) return result;
    sim::SimulatedBus& regulators = rig.regulators;
    Broker& broker = rig.broker;
    const auto allAnnounced = [&](const std::vector<Recorder::Message>& messages) {
        return std::all_of(stations.begin(), stations.end(), [&](int a) {
            return std::any_of(messages.begin(), messages.end(), [&](const Recorder::Message& m) {
                return m.topic == QStringLiteral("%1/%2/attributes").arg(kPrefix).arg(a);
            });
        });
    };
    auto recorder = std::make_unique<Recorder>();
    if (!recorder->Connect(broker.Port(), kPrefix + "/+/attributes")) return result;

    QTemporaryDir dir;
    QProcess bridge;
    const Clock::time_point started = Clock::now();
    if (!StartBridge(bridge, dir, rig, asked.join(','), "1")) return result;
    const auto stop = [&] {
        bridge.terminate();
        bridge.waitForFinished(15000);
    };
    if (!recorder->WaitFor(120, allAnnounced)) {
        std::fprintf(stderr, "stations_bench: not every station was announced\n");
        stop();
        return result;
    }
    result.announcedS = Seconds(Clock::now() - started);
    result.announcedTexts = regulators.textRequestsSeen();

    recorder.reset();
    broker.Stop();
    if (!rig.StartBroker()) {
        stop();
        return result;
    }
    const Clock::time_point restarted = Clock::now();
    recorder = std::make_unique<Recorder>();
    if (!recorder->Connect(broker.Port(), kPrefix + "/+/attributes") ||
        !recorder->WaitFor(120, allAnnounced)) {
        std::fprintf(stderr, "stations_bench: not every station was announced again\n");
        stop();
        return result;
    }
    result.brokerBackS = Seconds(Clock::now() - restarted);
    result.brokerBackTexts = regulators.textRequestsSeen() - result.announcedTexts;

    Recorder availability;
    const QString first = QStringLiteral("%1/1/availability").arg(kPrefix);
    if (!availability.Connect(broker.Port(), first)) {
        stop();
        return result;
    }
    const auto said = [&](const char* word) {
        return [&, word](const std::vector<Recorder::Message>& messages) {
            return !messages.empty() && messages.back().payload == word;
        };
    };
    sim::Faults silent;
    silent.silentStations = {1};
    regulators.setFaults(silent);
    if (!availability.WaitFor(60, said("offline"))) {
        stop();
        return result;
    }
    const std::uint64_t before = regulators.textRequestsSeen();
    regulators.setFaults({});
    if (!availability.WaitFor(60, said("online"))) {
        stop();
        return result;
    }
    // The texts are read before the station is said online again.
    result.stationBackTexts = regulators.textRequestsSeen() - before;
    stop();
    result.ok = true;
    return result;
}

double PerSecond(const Run& run, const std::vector<int>& stations) {
    int total = 0;
    for (int a : stations) total += run.readings.count(a) ? run.readings.at(a) : 0;
    return run.seconds > 0 ? total / run.seconds : 0;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int seconds = argc > 1 ? std::max(2, std::atoi(argv[1])) : 20;
    mosquitto_lib_init();
    const std::vector<int> five{1, 2, 3, 4, 5};
    const std::vector<int> four{1, 2, 3, 4};

    const Run all = Measure(five, "1,2,3,4,5", five, seconds);
    const Run silent = Measure(four, "1,2,3,4,5", four, seconds);
    constexpr int kIdentified = 32;
    const Identification identified = Identify(kIdentified);
    mosquitto_lib_cleanup();
    if (!all.ok || !silent.ok || !identified.ok) return 1;

    const double wireLimit = 1000.0 / ReadWireMs();
    const double allRate = PerSecond(all, five);
    const double allBudget = 0.9 * wireLimit;
    // Four reads and a time-out a round, were the silent station asked every round.
    const double silentLimit = 4.0 * 1000.0 / (4.0 * ReadWireMs() + TimeOutMs());
    const double silentRate = PerSecond(silent, four);
    const double silentBudget = 0.9 * silentLimit;
    std::printf("five stations, 9600 baud, back to back, %d s each run\n", seconds);
    std::printf("wire's limit:                  %.2f readings/s (%.1f ms a read of table 16)\n", wireLimit,
                ReadWireMs());
    std::printf("all five answer:               %.2f readings/s, %.3f of the wire (budget %.2f/s, 0.9)\n",
                allRate, allRate / wireLimit, allBudget);
    for (int a : five) std::printf("  station %d: %d\n", a, all.readings.count(a) ? all.readings.at(a) : 0);
    std::printf(
        "station 5 silent:              %.2f readings/s of the other four (budget %.2f/s: 0.9 × %.2f, the "
        "wire less a %.0f ms time-out a round)\n",
        silentRate, silentBudget, silentLimit, TimeOutMs());
    for (int a : four)
        std::printf("  station %d: %d\n", a, silent.readings.count(a) ? silent.readings.at(a) : 0);
    std::printf("%d stations announced:         %.2f s from the start, %llu texts asked\n", kIdentified,
                identified.announcedS, static_cast<unsigned long long>(identified.announcedTexts));
    std::printf("broker restarted:              %.2f s until all announced again, %llu texts asked\n",
                identified.brokerBackS, static_cast<unsigned long long>(identified.brokerBackTexts));
    std::printf("a station back after silence:  %llu texts asked\n",
                static_cast<unsigned long long>(identified.stationBackTexts));
    const bool ok = allRate >= allBudget && silentRate >= silentBudget;
    std::printf("verdict:                       %s\n", ok ? "within budget" : "OVER BUDGET");
    return ok ? 0 : 1;
}
