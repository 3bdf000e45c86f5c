#pragma once

#include <QTextStream>
#include <chrono>
#include <deque>
#include <memory>
#include <optional>

#include "BridgePayloads.h"
#include "BridgeTopics.h"
#include "MqttClient.h"
#include "MqttOptions.h"
#include "PortReopener.h"

class Link;
class SerialChannel;
struct JournalRecord;

// The regulator on an MQTT broker, on one thread: table 16 is read at the interval and
// published at once with the time of its reading. Commands wait in a queue, one per setting (a
// newer command for a setting replaces the one waiting); they are carried out one at a time
// between the readings, and the broker's traffic is served between every two transactions, so
// a backlog neither delays the live values nor starves the connection. Lines about the
// connections and the commands go to err.
class MqttBridge {
public:
    // The settings' states are read again this often, besides at start and after each write.
    static constexpr int kSettingsEveryS = 300;
    // A step of the broker's traffic waits at most this long, so a stop is seen soon.
    static constexpr int kLongestStepMs = 200;

    MqttBridge(Link& link, SerialChannel* channel, const MqttOptions& options, QTextStream& err);
    ~MqttBridge();

    // Until SIGINT, SIGTERM or SIGHUP: then "offline" is published and the broker left; 0. 1 at once when
    // the broker client cannot be set up as asked (a TLS set-up that fails).
    int Run();
    // Empties every config and retained topic the bridge publishes; 0 done, 1 the broker was not
    // reached or did not take it all.
    int RemoveDiscovery();

private:
    using Clock = std::chrono::steady_clock;

    [[nodiscard]] MqttClient::Settings ClientSettings(bool withWill) const;
    // A command checked and waiting for the line.
    struct Pending {
        QString key;
        QByteArray payload;
        const WritableSetting* setting = nullptr;
        float value = 0;
    };

    // Runs the broker's traffic for at most waitMs and queues the commands that came.
    void ServeBroker(int waitMs);
    void Poll();
    bool ReadFacts();
    void ReadSettings();
    void PublishSettings(int table);
    void SetRegulatorOnline(bool online);
    void PublishReading();
    void Announce();
    // Answers a command that cannot be carried out at once; queues the others.
    void TakeCommand(const MqttClient::Message& message);
    void CarryOut(const Pending& command);
    // Each command still waiting gets its result when the bridge stops.
    void DropPending();
    void PublishResult(const QString& key, const QByteArray& payload, const QString& result,
                       const QString& message);
    // The parts of a journal record every change of this bridge shares, stamped now.
    [[nodiscard]] JournalRecord JournalCommon() const;
    // Appends the records; a journal that cannot be written is said on err.
    void Journal(const QList<JournalRecord>& records);
    bool RegulatorReachable();

    Link& link_;
    SerialChannel* channel_;
    MqttOptions options_;
    QTextStream& err_;
    BridgeTopics topics_;
    PortReopener reopener_;
    std::unique_ptr<MqttClient> client_;

    std::optional<bool> online_;  // the regulator answered the last read; unknown before the first
    bool factsKnown_ = false;
    RegulatorFacts facts_;
    std::optional<BridgeReading> reading_;
    Clock::time_point nextPoll_{};
    Clock::time_point nextSettings_{};
    std::deque<Pending> pending_;
};
