// The bridge under a flood of commands: kalvetra-cli mqtt between the simulated regulator paced
// at 9600 baud and a mosquitto broker on a loopback port. Once the bridge has settled, N commands
// (1000 by default) for its 30 settings are published at once, each setting's last one known.
// Measured from the moment they were sent:
//   state gap:  the longest time between two live-value states until the last command is
//               answered. Budget: the interval plus 1 s.
//   writes:     the time until the last write ("done") compared with the wire time of what went
//               over the line meanwhile: each write's read, write and read-back, and the readings
//               between them. Budget: 1.10 × the wire time.
// Also checked: every command answered once, the regulator holding each setting's last value,
// and the broker connection never lost.
// Usage: bridge_bench [commands] [interval_s] (1000 and 1 by default).

#include <mosquitto.h>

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

int Fail(const char* what) {
    std::fprintf(stderr, "bridge_bench: %s\n", what);
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int commands = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1000;
    const double intervalS = argc > 2 ? std::max(0.1, std::atof(argv[2])) : 1.0;
    mosquitto_lib_init();

    sim::Options simOptions;
    simOptions.pace = true;
    sim::SimulatedBus regulator(simOptions);
    std::string problem;
    if (!regulator.start(&problem)) return Fail(problem.c_str());

    QTemporaryDir dir;
    Broker broker;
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
    const double ratio = wireS > 0 ? elapsedS / wireS : 0;
    std::printf("commands sent:                   %d at once, interval %.1f s, 9600 baud\n", commands,
                intervalS);
    std::printf("results:                         %ld", static_cast<long>(results(messages)));
    for (const auto& [word, count] : words) std::printf(", %s %d", qPrintable(word), count);
    std::printf("\n");
    std::printf("writes carried out:              %d, readings between them: %d\n", writes, readingsDuring);
    std::printf("settings holding their last:     %d of %d\n", held, expectedHeld);
    std::printf("longest time between states:     %.2f s (budget %.2f s)\n", longestGapS, intervalS + 1);
    std::printf("until the last write:            %.2f s, wire time %.2f s, ratio %.3f (budget 1.10)\n",
                elapsedS, wireS, ratio);
    std::printf("broker connection lost:          %s\n", log.contains("connection lost") ? "yes" : "no");
    const bool ok = answered && held == expectedHeld && longestGapS <= intervalS + 1 && ratio <= 1.10 &&
                    !log.contains("connection lost");
    std::printf("verdict:                         %s\n", ok ? "within budget" : "OVER BUDGET OR FAILED");
    if (!ok) std::printf("the bridge's log:\n%s", qPrintable(log.right(4000)));
    mosquitto_lib_cleanup();
    return ok ? 0 : 1;
}
