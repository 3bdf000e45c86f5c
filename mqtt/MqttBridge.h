#pragma once

#include <QTextStream>
#include <chrono>
#include <memory>
#include <optional>
#include <vector>

#include "BridgePayloads.h"
#include "BridgeTopics.h"
#include "CommandCheck.h"
#include "CommandQueue.h"
#include "HeldResults.h"
#include "MqttClient.h"
#include "MqttOptions.h"
#include "PortReopener.h"
#include "StationSchedule.h"

class Link;
class SerialChannel;
struct JournalRecord;

// The regulators of one port on an MQTT broker, on one thread. Each station's table 16 is read
// at the interval, the stations in turn, and published at once with the time of its reading; a
// station that does not answer is asked less often until it does (StationSchedule). Commands
// wait in a queue, one per station and setting (CommandQueue); they are carried out one at a
// time, taking turns with the readings (TurnTaking), and the broker's traffic is served between
// every two transactions, so a backlog neither delays the live values nor starves the
// connection. With --da all the stations are those a quick search finds at start, and the
// search is made again every hour, one address between two readings.
// A station's type and version texts take a read of 100 ms of silence each, so they are read at
// its first answer and kept across the broker's and the device's reconnections; they are read
// again only when the station answers after it had stopped answering on a present device (it may
// be another regulator now). A station that answers with other texts is announced again with them.
// Lines about the connections and the commands go to err.
class MqttBridge {
public:
    // The settings' states are read again this often, besides at start and after each write.
    static constexpr int kSettingsEveryS = 300;
    // A step of the broker's traffic waits at most this long, so a stop is seen soon.
    static constexpr int kLongestStepMs = 200;
    static constexpr int kSearchEveryS = 3600;

    // The settings offered are the catalogue's rows with a key for the bridge.
    MqttBridge(Link& link, SerialChannel* channel, const MqttOptions& options, QTextStream& err,
               const Catalog& catalog = Catalog::BuiltIn());
    ~MqttBridge();

    // Until SIGINT, SIGTERM or SIGHUP: then "offline" is published and the broker left; 0. 1 at once when
    // the broker client cannot be set up as asked (a TLS set-up that fails).
    int Run();
    // Empties every config and retained topic the bridge publishes; 0 done, 1 the broker was not
    // reached or did not take it all.
    int RemoveDiscovery();

private:
    using Clock = std::chrono::steady_clock;

    // One regulator on the line, a device of its own.
    struct Station {
        explicit Station(BridgeTopics t) : topics(std::move(t)) {}
        BridgeTopics topics;
        std::optional<bool> online;  // answered its last read; unknown before the first
        bool factsKnown = false;
        bool factsStale = false;  // stopped answering since they were read: to be read again
        RegulatorFacts facts;
        std::optional<BridgeReading> reading;
        Clock::time_point nextSettings{};
    };
    [[nodiscard]] MqttClient::Settings ClientSettings(bool withWill) const;
    [[nodiscard]] BridgeTopics TopicsOf(int address) const;
    Station& AddStation(int address);
    Station* Find(int address);

    // Runs the broker's traffic for at most waitMs and takes the messages that came.
    void ServeBroker(int waitMs);
    void Poll(Station& station);
    // The texts read; true when they are new or changed, so that the station is announced with them.
    bool ReadFacts(Station& station);
    void ReadSettings(Station& station);
    void PublishSettings(Station& station, int table);
    void SetOnline(Station& station, bool online);
    void PublishReading(Station& station);
    // Everything again: on each connection and when Home Assistant says it started.
    void Announce();
    void AnnounceStation(Station& station);
    // The quick search over every address (--da all): at start whole, then one address a step.
    void SearchAll();
    void SearchStep();
    // A command, a refresh or Home Assistant's status. Answers a command that cannot be carried
    // out at once; queues the others.
    void TakeMessage(const MqttClient::Message& message);
    void TakeCommand(Station& station, const QString& key, const MqttClient::Message& message);
    void CarryOut(const CommandQueue::Command& command);
    // At QoS 1 unless qos says otherwise.
    void PublishResult(Station& station, const QString& key, const QByteArray& payload, const QString& result,
                       const QString& message, int qos = 1);
    // A result the broker could not be given now waits for the next connection.
    void Hold(HeldResults::Result result);
    void PublishHeld();
    // The parts of a journal record every change of this bridge shares, stamped now.
    [[nodiscard]] JournalRecord JournalCommon(const Station& station) const;
    // Appends the records; a journal that cannot be written is said on err.
    void Journal(const QList<JournalRecord>& records);
    bool RegulatorReachable();

    Link& link_;
    SerialChannel* channel_;
    MqttOptions options_;
    QTextStream& err_;
    BridgeTopics bridgeTopics_;
    CommandCheck check_;
    PortReopener reopener_;
    std::unique_ptr<MqttClient> client_;
    StationSchedule schedule_;
    std::vector<std::unique_ptr<Station>> stations_;
    CommandQueue commands_;
    HeldResults held_;
    int searchNext_ = -1;  // the next address the hourly search probes; -1 while none runs
    Clock::time_point nextSearch_{};
};
