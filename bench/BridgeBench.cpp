// The bridge under a flood of commands: kalvetra-cli mqtt between the simulated regulator paced
// at 9600 baud and a mosquitto broker on a loopback port. Once the bridge has settled, N commands
// for its 30 settings are published at once, each setting's last one known; a run with 1000 and
// one with 5000, each with a bridge and a broker of its own. Measured from the moment they were
// sent:
//   state gap:  the longest time between two live-value states until the last command is
//               answered. Budget: the interval plus 1 s.
//   writes:     the time until the last write ("done") compared with the wire time of what went
//               over the line meanwhile: each write's read, write and read-back, and the readings
//               between them. Budget: 1.10 x the wire time.
//   CPU:        the bridge's CPU time (user and system) until the last command is answered. Budget:
//               from the smaller flood to the larger it grows at most as the commands do.
// Also checked: every command answered once, the regulator holding each setting's last value,
// and the broker connection never lost.
// Usage: bridge_bench [small] [large] [interval_s] (1000, 5000 and 1 by default).

#include <mosquitto.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <vector>

#include "Broker.h"
#include "BrokerRecorder.h"
#include "SimulatedBus.h"
#include "TableCodec.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kBaud = 9600;
constexpr double kBitsPerByte = 11;
const QString kPrefix = QStringLiteral("bench");

double ReadTableWireMs(int table) { return (13.0 + TableSizes[table] + 9.0) * kBitsPerByte * 1000.0 / kBaud; }
double WriteTableWireMs(int table) {
    return (TableSizes[table] + 13.0 + 6.0) * kBitsPerByte * 1000.0 / kBaud;
}

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

struct Setting {
    QString key;
    int table;
    std::size_t at;  // the float's place in the table
};

std::vector<Setting> Settings() {
    std::vector<Setting> settings{{"water_at_0", 0, 0}, {"water_at_20", 0, 4}};
    const char* const days[] = {"mon", "tue", "wed", "thu", "fri", "sat", "sun"};
    for (int day = 0; day < 7; ++day)
        for (int level = 0; level < 4; ++level)
            settings.push_back({QStringLiteral("shift_%1_%2").arg(QLatin1String(days[day])).arg(level + 1),
                                8 + day, static_cast<std::size_t>(level) * 4});
    return settings;
}

// The n-th command's value for its setting, different from round to round.
float ValueOf(const Setting& s, int round) {
    return s.table == 0 ? 30.0f + static_cast<float>(round % 60) + 0.5f
                        : -10.0f + 0.5f * static_cast<float>(round % 40);
}

float FloatAt(const std::vector<std::uint8_t>& table, std::size_t at) {
    const std::uint8_t host[4] = {table[at + 3], table[at + 2], table[at + 1], table[at]};
    float value = 0;
    std::memcpy(&value, host, 4);
    return value;
}

bool Fail(const char* what) {
    std::fprintf(stderr, "bridge_bench: %s\n", what);
    return false;
}

// The CPU time a process has used so far, user and system, in seconds; -1 when it cannot be read.
double ProcessCpuS(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return -1;
    const QByteArray line = stat.readAll();
    // The fields after the command's name, which may hold spaces, in brackets.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13) return -1;
    return (fields[11].toDouble() + fields[12].toDouble()) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

struct Flood {
    int commands = 0;
    bool ok = false;  // every command answered, every setting holding its last, no connection lost
    double ratio = 0;
    double longestGapS = 0;
    double cpuS = 0;
};

// One flood of commands against a bridge, a regulator and a broker of its own, with its figures
// printed; false when it could not be run.
bool RunFlood(int commands, double intervalS, Flood& flood) {
    flood.commands = commands;
    sim::Options simOptions;
    simOptions.pace = true;
    sim::SimulatedBus regulator(simOptions);
    std::string problem;
    if (!regulator.start(&problem)) return Fail(problem.c_str());

    QTemporaryDir dir;
    Broker broker;
    // The broker keeps 1000 messages for a client by default and drops the rest: the flood must
    // reach the bridge whole.
    broker.AddConfig(QStringLiteral("allow_anonymous true\nmax_queued_messages 100000\n"));
    QString brokerProblem;
    if (!broker.Start(&brokerProblem)) return Fail(qPrintable(brokerProblem));
    const int port = broker.Port();

    Recorder recorder;
    if (!recorder.Connect(port, kPrefix + "/#")) return Fail("the broker does not take the recorder");

    QProcess bridge;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_CONFIG_HOME", dir.path());
    env.insert("XDG_DATA_HOME", dir.path());
    bridge.setProcessEnvironment(env);
    // A file, not a pipe: nobody reads a pipe while the bench waits, and a full one would stop the bridge.
    const QString logFile = dir.filePath("bridge.log");
    bridge.setProcessChannelMode(QProcess::MergedChannels);
    bridge.setStandardOutputFile(logFile);
    bridge.start(QStringLiteral(KALVETRA_CLI),
                 {"--port", QString::fromStdString(regulator.devicePath()), "mqtt", "--broker",
                  QStringLiteral("127.0.0.1:%1").arg(port), "--prefix", kPrefix, "--interval",
                  QString::number(intervalS), "--allow-write"});
    if (!bridge.waitForStarted(5000)) return Fail("the bridge did not start");
    // Settled: online, and the settings read once.
    const bool settled = recorder.WaitFor(30, [](const std::vector<Recorder::Message>& messages) {
        return std::any_of(messages.begin(), messages.end(), [](const Recorder::Message& m) {
            return m.topic == kPrefix + "/setting/shift_sun_4";
        });
    });
    if (!settled) return Fail("the bridge did not come online");
    QThread::sleep(2);

    const std::vector<Setting> settings = Settings();
    std::map<QString, float> last;
    const std::size_t before = recorder.Messages().size();
    const double cpuBefore = ProcessCpuS(bridge.processId());
    const Clock::time_point sent = Clock::now();
    for (int i = 0; i < commands; ++i) {
        const Setting& s = settings[static_cast<std::size_t>(i) % settings.size()];
        const float value = ValueOf(s, i / static_cast<int>(settings.size()));
        last[s.key] = value;
        recorder.Publish(kPrefix + "/set/" + s.key, QByteArray::number(value));
    }
    const auto results = [&](const std::vector<Recorder::Message>& messages) {
        return std::count_if(messages.begin() + static_cast<std::ptrdiff_t>(before), messages.end(),
                             [](const Recorder::Message& m) { return m.topic == kPrefix + "/result"; });
    };
    // Until every command is answered, or no answer came for 30 s.
    bool answered = false;
    for (long seen = -1; !answered;) {
        const long now = results(recorder.Messages());
        if (now == seen) break;
        seen = now;
        answered = recorder.WaitFor(30, [&](const std::vector<Recorder::Message>& m) {
            return results(m) >= commands || results(m) > seen;
        }) && results(recorder.Messages()) >= commands;
    }
    const double cpuAfter = ProcessCpuS(bridge.processId());
    // The readings after the last write, to close the last gap.
    QThread::msleep(static_cast<unsigned long>(intervalS * 1000) + 500);
    const std::vector<Recorder::Message> messages = recorder.Messages();

    std::map<QString, int> words;
    Clock::time_point lastWrite = sent;
    double writeWireMs = 0;
    int writes = 0;
    for (std::size_t i = before; i < messages.size(); ++i) {
        const Recorder::Message& m = messages[i];
        if (m.topic != kPrefix + "/result") continue;
        const QJsonObject r = QJsonDocument::fromJson(m.payload).object();
        const QString word = r.value("result").toString();
        ++words[word];
        if (word == "superseded" || word == "invalid") continue;
        ++writes;
        lastWrite = m.at;
        const auto s = std::find_if(settings.begin(), settings.end(),
                                    [&](const Setting& x) { return x.key == r.value("field").toString(); });
        if (s != settings.end())
            writeWireMs += ReadTableWireMs(s->table) + WriteTableWireMs(s->table) + ReadTableWireMs(s->table);
    }
    // The state before the commands and every one after it.
    std::vector<Clock::time_point> states;
    for (std::size_t i = 0; i < messages.size(); ++i) {
        if (messages[i].topic != kPrefix + "/state") continue;
        if (i < before) states.clear();
        states.push_back(messages[i].at);
    }
    double longestGapS = 0;
    int readingsDuring = 0;
    for (std::size_t k = 1; k < states.size(); ++k) {
        if (states[k - 1] <= lastWrite)
            longestGapS = std::max(longestGapS, Seconds(states[k] - states[k - 1]));
        if (states[k] <= lastWrite) ++readingsDuring;
    }

    int held = 0;
    for (const Setting& s : settings)
        if (last.count(s.key) && FloatAt(regulator.tableBytes(0, s.table), s.at) == last[s.key]) ++held;
    const int expectedHeld =
        static_cast<int>(std::min<std::size_t>(settings.size(), static_cast<std::size_t>(commands)));

    bridge.terminate();
    bridge.waitForFinished(15000);
    QFile logIn(logFile);
    const QString log = logIn.open(QIODevice::ReadOnly) ? QString::fromUtf8(logIn.readAll()) : QString();
    broker.Stop();

    const double elapsedS = Seconds(lastWrite - sent);
    const double wireS = (writeWireMs + readingsDuring * ReadTableWireMs(16)) / 1000.0;
    flood.ratio = wireS > 0 ? elapsedS / wireS : 0;
    flood.longestGapS = longestGapS;
    flood.cpuS = cpuBefore >= 0 && cpuAfter >= 0 ? cpuAfter - cpuBefore : -1;
    std::printf("commands sent:                   %d at once, interval %.1f s, 9600 baud\n", commands,
                intervalS);
    std::printf("results:                         %ld", static_cast<long>(results(messages)));
    for (const auto& [word, count] : words) std::printf(", %s %d", qPrintable(word), count);
    std::printf("\n");
    std::printf("writes carried out:              %d, readings between them: %d\n", writes, readingsDuring);
    std::printf("settings holding their last:     %d of %d\n", held, expectedHeld);
    std::printf("longest time between states:     %.2f s (budget %.2f s)\n", longestGapS, intervalS + 1);
    std::printf("until the last write:            %.2f s, wire time %.2f s, ratio %.3f (budget 1.10)\n",
                elapsedS, wireS, flood.ratio);
    std::printf("the bridge's CPU until answered: %.2f s, %.0f us a command\n", flood.cpuS,
                flood.cpuS * 1e6 / commands);
    std::printf("broker connection lost:          %s\n", log.contains("connection lost") ? "yes" : "no");
    flood.ok = answered && held == expectedHeld && !log.contains("connection lost") && flood.cpuS >= 0;
    if (!flood.ok) std::printf("the bridge's log:\n%s", qPrintable(log.right(4000)));
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int small = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1000;
    const int large = argc > 2 ? std::max(small, std::atoi(argv[2])) : 5000;
    const double intervalS = argc > 3 ? std::max(0.1, std::atof(argv[3])) : 1.0;
    mosquitto_lib_init();

    bool ok = true;
    std::vector<Flood> floods;
    for (int commands : {small, large}) {
        Flood flood;
        if (!RunFlood(commands, intervalS, flood)) {
            mosquitto_lib_cleanup();
            return 1;
        }
        std::printf("\n");
        ok = ok && flood.ok && flood.ratio <= 1.10 && flood.longestGapS <= intervalS + 1;
        floods.push_back(flood);
    }
    const Flood& a = floods.front();
    const Flood& b = floods.back();
    // As the commands grow from the smaller flood to the larger: 1 is in proportion.
    const double growth = a.cpuS > 0 ? (b.cpuS / a.cpuS) / (static_cast<double>(b.commands) / a.commands) : 0;
    std::printf("writes against the wire:         %.3f at %d, %.3f at %d (budget 1.10)\n", a.ratio,
                a.commands, b.ratio, b.commands);
    std::printf(
        "the bridge's CPU:                %.2f s at %d, %.2f s at %d: grows %.2f x as fast as the "
        "commands (budget 1.00)\n",
        a.cpuS, a.commands, b.cpuS, b.commands, growth);
    if (b.commands > a.commands)
        std::printf("each command beyond the %d:       %.0f us of the bridge's CPU\n", a.commands,
                    (b.cpuS - a.cpuS) * 1e6 / (b.commands - a.commands));
    ok = ok && a.cpuS > 0 && growth <= 1.0;
    std::printf("verdict:                         %s\n", ok ? "within budget" : "OVER BUDGET OR FAILED");
    mosquitto_lib_cleanup();
    return ok ? 0 : 1;
}
