/*
 * Runs one loop that shares its time between the regulator line and the MQTT broker. Each pass
 * does at most one piece of line work (a reading, a command or a search probe) and then serves the
 * broker. Commands from the broker are checked and queued by TakeMessage, carried out later by
 * CarryOut, and answered through PublishResult, which holds the answer when it cannot be
 * published. Readings go the other way, from Poll to retained topics. The methods share client_,
 * which Run or RemoveDiscovery must create first, and link_, whose destination address and image
 * belong to whichever station was asked last.
 */
#include "MqttBridge.h"

#include <QDateTime>
#include <atomic>
#include <cstring>

#include "BackupFile.h"
#include "ChangeJournal.h"
#include "CommandCheck.h"
#include "FieldValues.h"
#include "Link.h"
#include "QuickProbe.h"
#include "SerialChannel.h"
#include "StationEntities.h"
#include "StopSignals.h"
#include "TurnTaking.h"
#include "VisibleText.h"
#include "WriteOrder.h"

namespace {
constexpr int kFlushMs = 5000;
constexpr int kConnectWaitMs = 10000;
// At a stop the broker gets up to 5 steps of 50 ms, a quarter of a second in all, to hand over
// commands already on their way.
constexpr int kFinalSteps = 5;
constexpr int kFinalStepMs = 50;

// The regulator's bytes never reach the log or a dashboard raw.
QString Text(const std::array<std::uint8_t, Link::kTextSize>& bytes) {
    return VisibleText(BackupFile::IdentText(bytes).simplified());
}
}  // namespace

// The channel may be null: searching then finds nothing and journal records carry an empty port.
// The queue's callback captures this and uses client_, which is still empty here; that works
// because it is called only from Add and DropAll, once Run has made the client.
MqttBridge::MqttBridge(Link& link, SerialChannel* channel, const MqttOptions& options, QTextStream& err,
                       const Catalog& catalog)
    : link_(link),
      channel_(channel),
      options_(options),
      err_(err),
      bridgeTopics_(options.prefix, options.discoveryPrefix),
      check_(catalog),
      reopener_(channel),
      schedule_(std::chrono::milliseconds(static_cast<qint64>(options.intervalS * 1000))),
      commands_([this](const CommandQueue::Command& command, const QString& result, const QString& message) {
          // A flood of commands for one setting is answered at the cost of the flood: at QoS 0, each
          // superseded one without an acknowledgement to wait for. The newer command's own result
          // follows at QoS 1.
          if (Station* station = Find(command.address))
              PublishResult(*station, command.key, command.payload, result, message,
                            result == CommandQueue::kSuperseded ? 0 : 1);
      }) {}

MqttBridge::~MqttBridge() = default;

// The will is for Run alone. RemoveDiscovery connects without one, so that losing its connection
// cannot put "offline" back on a topic it has just emptied.
MqttClient::Settings MqttBridge::ClientSettings(bool withWill) const {
    MqttClient::Settings s;
    s.host = options_.host;
    s.port = options_.port;
    s.clientId = options_.clientId;
    s.username = options_.username;
    s.password = options_.password;
    s.tls = options_.tls;
    s.caFile = options_.caFile;
    s.certFile = options_.certFile;
    s.keyFile = options_.keyFile;
    if (withWill) {
        s.willTopic = bridgeTopics_.BridgeAvailability();
        s.willPayload = QByteArrayLiteral("offline");
    }
    return s;
}

BridgeTopics MqttBridge::TopicsOf(int address) const {
    return BridgeTopics(options_.prefix, options_.discoveryPrefix, address, options_.stations.Several());
}

// Adding an address twice gives the same station, so a repeated address in the options does no
// harm. Stations are held by pointer: a reference to one stays valid when the list grows.
MqttBridge::Station& MqttBridge::AddStation(int address) {
    if (Station* known = Find(address)) return *known;
    stations_.push_back(std::make_unique<Station>(TopicsOf(address)));
    Station& station = *stations_.back();
    station.facts.address = address;
    schedule_.Add(address, Clock::now());
    return station;
}

// Null for an address that was never added.
MqttBridge::Station* MqttBridge::Find(int address) {
    for (const auto& station : stations_)
        if (station->topics.Address() == address) return station.get();
    return nullptr;
}

// Returns 1 when the client cannot start and 0 after a requested stop. A broker that is away does
// not end the loop: readings and commands go on, and results are held.
int MqttBridge::Run() {
    const StopSignals stopSignals;
    client_ = std::make_unique<MqttClient>(ClientSettings(true),
                                           [this](const QString& line) { err_ << line << Qt::endl; });
    if (!client_->Start()) return 1;
    // With all, the first search runs through before the loop begins. Otherwise the named stations
    // are added without asking whether they answer, so a silent one is announced too.
    if (options_.stations.all)
        SearchAll();
    else
        for (int address : options_.stations.addresses) AddStation(address);
    nextSearch_ = Clock::now() + std::chrono::seconds(kSearchEveryS);
    TurnTaking::Turn turn = TurnTaking::Turn::Wait;
    while (!StopSignals::Requested()) {
        // Done before a turn is chosen, because Announce makes every station due.
        if (client_->TakeConnected()) {
            Announce();
            PublishHeld();
        }
        // Taken after Announce, which makes stations due at its own current time; a time taken
        // earlier could miss them in this pass.
        const Clock::time_point now = Clock::now();
        const int due = schedule_.Due(now);
        // A negative due means that no station is due, and a negative searchNext_ that no search
        // is running. The last turn is passed in so that the choice can depend on it.
        turn = TurnTaking::Next({.stationDue = due >= 0,
                                 .commandWaiting = !commands_.Empty(),
                                 .searching = searchNext_ >= 0,
                                 .searchDue = options_.stations.all && now >= nextSearch_},
                                turn);
        int waitMs = 0;
        switch (turn) {
            case TurnTaking::Turn::Reading:
                // Find cannot return null here: the schedule only holds addresses that AddStation
                // gave it.
                Poll(*Find(due));
                break;
            case TurnTaking::Turn::Command:
                // Take is dereferenced unchecked, so this turn must be chosen only when
                // commandWaiting was true. Nothing between the two empties the queue.
                CarryOut(*commands_.Take());
                break;
            case TurnTaking::Turn::StartSearch:
                err_ << "search: probing every address again" << Qt::endl;
                searchNext_ = 0;
                // Counted from the start of the search, not from its end. The first address is
                // probed at once, the rest one per turn, so readings and commands can go in
                // between.
                nextSearch_ = Clock::now() + std::chrono::seconds(kSearchEveryS);
                SearchStep();
                break;
            case TurnTaking::Turn::SearchStep:
                SearchStep();
                break;
            case TurnTaking::Turn::Wait: {
                // A due time already past is raised to now. The second clock reading may be
                // slightly later than the first, which makes the difference negative; the clamp
                // turns that into 0. The upper limit matters as well: a stop is noticed once per
                // pass, so it bounds how long an idle bridge takes to react.
                const auto untilDue = std::chrono::duration_cast<std::chrono::milliseconds>(
                                          std::max(schedule_.NextDue(), Clock::now()) - Clock::now())
                                          .count();
                waitMs = static_cast<int>(std::clamp<qint64>(untilDue, 0, kLongestStepMs));
                break;
            }
        }
        // After work on the line the wait is 0: what the broker has sent is taken and the next
        // turn follows at once.
        ServeBroker(waitMs);
    }
    err_ << "stopping" << Qt::endl;
    // Commands the broker has already sent are answered too, not left without a word.
    for (int step = 0; step < kFinalSteps && client_->Connected(); ++step) ServeBroker(kFinalStepMs);
    // Each command still waiting gets its result.
    commands_.DropAll();
    // MQTT brokers discard the will on an orderly disconnect, so "offline" has to be published
    // here, and flushed before Disconnect, or the retained "online" would stay.
    if (client_->Connected()) {
        for (const auto& station : stations_)
            if (station->topics.OwnLevel())
                client_->Publish(station->topics.Availability(), QByteArrayLiteral("offline"), true);
        client_->Publish(bridgeTopics_.BridgeAvailability(), QByteArrayLiteral("offline"), true);
        client_->Flush(kFlushMs);
    }
    // Counted after DropAll, whose answers are held too when they cannot be published.
    if (held_.Size() > 0)
        err_ << held_.Size() << (held_.Size() == 1 ? " result" : " results")
             << " of commands not published: the broker is away" << Qt::endl;
    client_->Disconnect();
    return 0;
}

void MqttBridge::SearchAll() {
    // No increment here: SearchStep moves searchNext_ on and sets it to -1 after the highest
    // address, which ends the loop. The broker is served after each probe so that the connection
    // is kept up during a long search.
    for (searchNext_ = 0; searchNext_ >= 0 && !StopSignals::Requested();) {
        SearchStep();
        ServeBroker(0);
    }
    QStringList found;
    for (const auto& station : stations_) found << QString::number(station->topics.Address());
    err_ << "search: "
         << (found.isEmpty() ? QStringLiteral("no station answered")
                             : QStringLiteral("stations at ") + found.join(QStringLiteral(", ")))
         << Qt::endl;
}

// Probes one address and moves on.
void MqttBridge::SearchStep() {
    const int address = searchNext_;
    // Moved on before any early return, so an address that is skipped cannot hold up the search.
    // After Link::kHighestStation it becomes -1, no search running.
    searchNext_ = address + 1 > Link::kHighestStation ? -1 : address + 1;
    // A known station needs no probe. While the device is gone, addresses are passed over without
    // being asked; a later search comes back to them.
    if (Find(address) || !channel_ || !RegulatorReachable()) return;
    // The wait is worked out from the port's speed, so that silent addresses cost little time.
    const int waitMs = QuickProbeWaitMs(channel_->PortBaudRate(), -1);
    if (!ProbeWithin(link_, *channel_, address, waitMs)) return;
    err_ << "search: station " << address << " answers" << Qt::endl;
    Station& station = AddStation(address);
    // One found by a later search is announced at once; the first search's, on the connection.
    if (client_->Connected()) AnnounceStation(station);
}

// Also called in the middle of a write, from CarryOut. That works because taking a message only
// publishes, queues or changes due times; nothing reached from here may use link_, or it would
// break into the transaction under way.
void MqttBridge::ServeBroker(int waitMs) {
    client_->Step(waitMs);
    for (const MqttClient::Message& message : client_->TakeMessages()) TakeMessage(message);
}

// Asked before the line is used. It also lets the reopener do its check, and logs only when the
// device's state has changed, not at each call.
bool MqttBridge::RegulatorReachable() {
    const PortReopener::Change change = reopener_.Check();
    if (change != PortReopener::Change::None) err_ << reopener_.Describe(change) << Qt::endl;
    return !reopener_.Gone();
}

void MqttBridge::Poll(Station& station) {
    const int address = station.topics.Address();
    const Clock::time_point started = Clock::now();
    // One link serves all stations, and the last user may have addressed another one, so the
    // address is set each time.
    link_.SetDestAddress(address);
    const bool reachable = RegulatorReachable();
    // Without the device no read is tried. In that case gone stays true even if the second check
    // finds the device back: the station was never asked, so the miss must not count against it.
    if (!reachable || !link_.ReadTable(16)) {
        // A device that went during the read is closed now, not at the next poll.
        const bool gone = !RegulatorReachable() || !reachable;
        // Without the device no station can answer: none is asked less often for it.
        schedule_.Read(address, gone, started, Clock::now());
        // With the device there, the station itself went: whoever answers next may be another.
        if (!gone && station.factsKnown) station.factsStale = true;
        // Offline either way: for a dashboard it makes no difference whether the device or the
        // station is missing.
        SetOnline(station, false);
        return;
    }
    schedule_.Read(address, true, started, Clock::now());
    // Copied out of the link's image at once, since the reads that follow may change that image.
    station.reading = BridgePayloads::ReadingOf(link_.Image().Measurements, QDateTime::currentDateTime());
    // Taken before SetOnline changes the state. An empty state, before the first poll, counts as
    // coming back too, so the settings are read after the first answer.
    const bool cameBack = station.online != true;
    // The facts are read only when unknown or in doubt. When they changed while the broker is away
    // nothing is sent: Announce sends everything on the next connection.
    if ((!station.factsKnown || station.factsStale) && ReadFacts(station) && client_->Connected())
        AnnounceStation(station);
    SetOnline(station, true);
    PublishReading(station);
    // The settings are read only when they can be written, on the station's return or when their
    // own, separate time has come.
    if (options_.allowWrite && (cameBack || Clock::now() >= station.nextSettings)) ReadSettings(station);
}

// True only when type or version differ from what was known, so that the caller announces again
// only for a real change. A failed read returns false and leaves the facts unknown or stale, so
// the next answered poll tries again.
bool MqttBridge::ReadFacts(Station& station) {
    if (!link_.ReadIdentText(Link::kTypeTextCommand) || !link_.ReadIdentText(Link::kVersionTextCommand))
        return false;
    const QString type = Text(link_.TypeText());
    const QString version = Text(link_.VersionText());
    // Cleared even when both texts are the same: the station that came back gives the same
    // identity, and nothing needs announcing.
    station.factsStale = false;
    if (station.factsKnown && type == station.facts.type && version == station.facts.version) return false;
    station.facts.type = type;
    station.facts.version = version;
    station.factsKnown = true;
    err_ << "regulator: " << station.facts.type << ", " << station.facts.version << ", address "
         << station.facts.address << Qt::endl;
    return true;
}

void MqttBridge::ReadSettings(Station& station) {
    // Set before reading, so a failed read waits for the next interval instead of being repeated
    // at each poll.
    station.nextSettings = Clock::now() + std::chrono::seconds(kSettingsEveryS);
    for (int table : check_.Tables()) {
        // The first table without an answer ends the round; those already read have been
        // published.
        if (!link_.ReadTable(table)) return;
        PublishSettings(station, table);
    }
}

// Takes the values from the link's image, so the table must have just been read from this station.
void MqttBridge::PublishSettings(Station& station, int table) {
    for (const WritableSetting& setting : check_.Settings()) {
        if (setting.table != table) continue;
        // Narrowed to float, the type a command's value has, so a state and a command for it are
        // written from the same kind of number.
        const auto value = static_cast<float>(FieldNumber(link_.Image(), *setting.field));
        // A failed publish is not held: Announce makes the settings due again, and fresh values
        // replace the lost ones.
        client_->Publish(station.topics.Setting(setting.key), BridgePayloads::SettingState(setting, value),
                         true);
        client_->Publish(station.topics.SettingAttributes(setting.key),
                         BridgePayloads::SettingAttributes(setting, value), true);
    }
}

// Acts only on a change. The state starts empty, which equals neither true nor false, so the first
// poll gets through whatever its result.
void MqttBridge::SetOnline(Station& station, bool online) {
    if (station.online == online) return;
    station.online = online;
    const QString who = station.topics.OwnLevel() ? QStringLiteral("station %1").arg(station.topics.Address())
                                                  : QStringLiteral("regulator");
    err_ << who << (online ? ": answering; online" : ": no valid answer; offline") << Qt::endl;
    // May be lost while the broker is away; AnnounceStation repeats the state on the next
    // connection.
    client_->Publish(station.topics.Availability(),
                     online ? QByteArrayLiteral("online") : QByteArrayLiteral("offline"), true);
}

// Nothing is sent or queued without a connection. On the next one, Announce makes the station due
// for a new reading.
void MqttBridge::PublishReading(Station& station) {
    if (!station.reading || !client_->Connected()) return;
    const BridgeReading& reading = *station.reading;
    // At most once: a reading lost with the connection is replaced by the next, never sent late.
    client_->Publish(station.topics.State(), BridgePayloads::State(reading), true, 0);
    // The whole reading has gone out as one message; here each value follows on a topic of its
    // own.
    for (const BridgePayloads::Value& value : BridgePayloads::kValues) {
        const QString key = QLatin1String(value.key);
        client_->Publish(station.topics.Value(key),
                         BridgePayloads::ValueText(BridgePayloads::ValueOf(reading, key)), true, 0);
    }
}

// Called on each connection and when Home Assistant reports its start, so it must bear being
// repeated: subscriptions are renewed and retained messages overwritten.
void MqttBridge::Announce() {
    // Everything again on each connection: a broker that restarted may have kept nothing.
    client_->Subscribe(bridgeTopics_.HomeAssistantStatus());
    // Only with several stations does the bridge itself report "online" here; the stations' own
    // states follow from AnnounceStation.
    if (options_.stations.Several())
        client_->Publish(bridgeTopics_.BridgeAvailability(), QByteArrayLiteral("online"), true);
    for (const auto& station : stations_) AnnounceStation(*station);
    // A reading from before the connection would arrive late as if current: read again now, and
    // the settings with it.
    schedule_.MakeAllDue(Clock::now());
    for (const auto& station : stations_) station->nextSettings = Clock::now();
}

void MqttBridge::AnnounceStation(Station& station) {
    const BridgeTopics& topics = station.topics;
    client_->Subscribe(topics.CommandFilter());
    client_->Subscribe(topics.Refresh());
    // A regulator that has not answered yet is announced by the bridge's names, so that it shows,
    // unavailable; its type and version replace them once it answers.
    if (station.factsKnown)
        client_->Publish(topics.Attributes(), BridgePayloads::Attributes(station.facts), true);
    const StationEntities entities(topics, check_);
    for (const StationEntities::Entity& entity : entities.All())
        client_->Publish(entities.ConfigTopic(entity),
                         entities.Config(entity, station.facts, options_.language, options_.allowWrite),
                         true);
    // Sent after the entities' configuration. A station not polled yet has no state, and none is
    // made up for it; SetOnline publishes the first one.
    if (station.online.has_value())
        client_->Publish(topics.Availability(),
                         *station.online ? QByteArrayLiteral("online") : QByteArrayLiteral("offline"), true);
}

// Each command's outcome passes through here, whether carried out, refused, superseded or dropped.
// It is logged in any case and published without the retain flag, since it tells of one event and
// not of a lasting state.
void MqttBridge::PublishResult(Station& station, const QString& key, const QByteArray& payload,
                               const QString& result, const QString& message, int qos) {
    const QString who =
        station.topics.OwnLevel() ? QStringLiteral("station %1 ").arg(station.topics.Address()) : QString();
    err_ << who << "command " << key << ": " << result << " (" << message << ")" << Qt::endl;
    // The message, with its time, is built before publishing, so a result that is held still
    // carries the time of the command and not that of the later delivery.
    HeldResults::Result done{station.topics.Result(), BridgePayloads::Result(key, payload, result, message,
                                                                             QDateTime::currentDateTime())};
    if (!client_->Publish(done.topic, done.payload, false, qos)) Hold(std::move(done));
}

void MqttBridge::Hold(HeldResults::Result result) {
    if (!held_.Keep(std::move(result)))
        err_ << "broker away: " << HeldResults::kMost << " results held already; the oldest is dropped"
             << Qt::endl;
}

// Sends what Hold has collected, oldest first.
void MqttBridge::PublishHeld() {
    // Taken out as a whole, so that Hold in the loop starts from an empty store. If the connection
    // fails after two of five results, the other three go back in their order; as no more than
    // kMost were taken, none is dropped.
    std::deque<HeldResults::Result> results = held_.Take();
    if (results.empty()) return;
    err_ << "broker back: publishing " << results.size() << (results.size() == 1 ? " result" : " results")
         << " of commands carried out while it was away" << Qt::endl;
    // A connection lost again on the way keeps the rest for the next one.
    for (HeldResults::Result& result : results)
        if (!client_->Publish(result.topic, result.payload, false)) Hold(std::move(result));
}

// Sorts a message by its topic: Home Assistant's status, then for each station a refresh or a
// command. A topic that fits none of them is ignored.
void MqttBridge::TakeMessage(const MqttClient::Message& message) {
    if (message.topic == bridgeTopics_.HomeAssistantStatus()) {
        // A birth message the broker kept is from a start the bridge has announced to already.
        if (!message.retained && message.payload == "online") {
            err_ << "Home Assistant started: discovery sent again" << Qt::endl;
            Announce();
        }
        return;
    }
    for (const auto& station : stations_) {
        if (message.topic == station->topics.Refresh()) {
            // A kept refresh is no one's wish of now.
            if (!message.retained) schedule_.MakeDue(station->topics.Address(), Clock::now());
            return;
        }
        // An empty key means that the topic is not a command for this station, and the next one is
        // tried.
        const QString key = station->topics.CommandKey(message.topic);
        if (!key.isEmpty()) {
            TakeCommand(*station, key, message);
            return;
        }
    }
}

// Answers at once when the command is retained or fails the check; only an accepted one reaches
// the queue. Nothing is written here, because this may run while another write is under way.
void MqttBridge::TakeCommand(Station& station, const QString& key, const MqttClient::Message& message) {
    // The broker keeps a retained command and hands it over at every connection: carried out, it
    // would undo whatever was set at the regulator since.
    if (message.retained) {
        PublishResult(station, key, message.payload, QStringLiteral("ignored"),
                      QStringLiteral("retained message: a stale command is not executed"));
        return;
    }
    const CommandCheck::Outcome outcome = check_.Check(key, message.payload, options_.allowWrite);
    if (outcome.verdict != CommandCheck::Verdict::Accepted) {
        PublishResult(station, key, message.payload, CommandCheck::ResultWord(outcome.verdict),
                      outcome.reason);
        return;
    }
    // The setting pointer leads into check_, whose list stays as it is while the bridge lives.
    commands_.Add({station.topics.Address(), key, message.payload, outcome.setting, outcome.value});
}

// Writes one setting and reports what became of it. The command has already left the queue, so a
// newer one for the same setting, arriving during the write, waits for its own turn and does not
// supersede this one.
void MqttBridge::CarryOut(const CommandQueue::Command& command) {
    Station* found = Find(command.address);
    if (!found) return;
    Station& station = *found;
    link_.SetDestAddress(station.topics.Address());
    const QString& key = command.key;
    const QByteArray& payload = command.payload;
    const WritableSetting& setting = *command.setting;
    const QString field =
        QStringLiteral("%1 (table %2)").arg(QLatin1String(setting.field->name)).arg(setting.table);
    if (!RegulatorReachable()) {
        PublishResult(station, key, payload, QStringLiteral("no answer"),
                      QStringLiteral("the port's device has gone"));
        return;
    }
    // Nine significant digits are enough to get any float back exactly: 55.5 gives "55.5", while
    // the float nearest to 20.1 gives "20.1000004".
    WriteOrder order = WriteOrder::Named(
        setting.table, {{setting.field, QString::number(static_cast<double>(command.value), 'g', 9)}});
    order.common = JournalCommon(station);
    // The broker is served between the read and the write as between any two transactions.
    order.betweenReadAndWrite = [this] { ServeBroker(0); };
    const WriteOutcome outcome = WriteVerified(link_, order);
    // The read before the write failed, so there is no write to report. The return is needed: the
    // code below takes the first entry of outcome.writes.
    if (outcome.unreadTable >= 0) {
        PublishResult(
            station, key, payload, QStringLiteral("no answer"),
            QStringLiteral("no valid answer to the read of table %1 before writing").arg(setting.table));
        if (station.factsKnown) station.factsStale = true;  // as for a reading unanswered
        SetOnline(station, false);
        return;
    }
    // Recorded before the result is sorted out, so the journal does not depend on which answer is
    // given below.
    Journal(outcome.records);
    // The order names a single field, so the first write is the one to report.
    const VerifiedWrite& write = outcome.writes.first();
    const RegulatorImage& written = outcome.sent;

    const QString sent = QString::fromUtf8(BridgePayloads::SettingText(command.value));
    // The order of the branches matters. A verified write comes first, then one the regulator
    // holds without having acknowledged it. After those, an acknowledgement with a read-back can
    // only mean that the values differ, and one without a read-back leaves the result open. Last
    // come a refusal with its code and plain silence.
    if (write.Verified()) {
        PublishResult(station, key, payload, QStringLiteral("done"),
                      QStringLiteral("%1 set to %2").arg(field, sent));
    } else if (write.heldWithoutAck) {
        PublishResult(
            station, key, payload, QStringLiteral("not acknowledged"),
            QStringLiteral("%1 set to %2: not acknowledged, but the regulator holds it").arg(field, sent));
    } else if (write.acknowledged && write.readBack) {
        QStringList held;
        // The sent value comes from the image that was written, the held one from the link's
        // image, which is the read-back at this point.
        for (const FieldMismatch& m : write.mismatches)
            held << QStringLiteral("%1: sent %2, the regulator holds %3")
                        .arg(QLatin1String(m.field->name), FieldText(written, *m.field),
                             FieldText(link_.Image(), *m.field));
        PublishResult(station, key, payload, QStringLiteral("not kept"),
                      QStringLiteral("table %1 ").arg(setting.table) + held.join(QStringLiteral("; ")));
    } else if (write.acknowledged) {
        PublishResult(
            station, key, payload, QStringLiteral("not verified"),
            QStringLiteral("%1: the write of %2 was acknowledged, but the read-back got no valid answer")
                .arg(field, sent));
    } else if (write.ackStatus != 0) {
        PublishResult(
            station, key, payload, QStringLiteral("refused"),
            write.ackStatus == Link::kFcAckRefused
                ? QStringLiteral("%1: refused by the regulator (function code 2, a value out of range)")
                      .arg(field)
                : QStringLiteral("%1: refused by the regulator (function code %2)")
                      .arg(field)
                      .arg(write.ackStatus));
    } else {
        // Silence does not prove that nothing was written, so the message says so, and the table
        // is read once more below to show what the regulator holds.
        PublishResult(station, key, payload, QStringLiteral("no answer"),
                      QStringLiteral("%1: no acknowledgement; the regulator may have taken it").arg(field));
    }
    // What the regulator holds now, whatever became of the write: the read-back when there was one.
    if (write.readBack || link_.ReadTable(setting.table)) PublishSettings(station, setting.table);
}

// The part shared by a write's journal records. The type is empty as long as the station's facts
// have not been read.
JournalRecord MqttBridge::JournalCommon(const Station& station) const {
    JournalRecord common;
    common.source = QStringLiteral("mqtt");
    common.who = options_.clientId;
    common.port = channel_ ? channel_->DevicePath() : QString();
    common.address = station.topics.Address();
    common.type = station.facts.type;
    return common;
}

void MqttBridge::Journal(const QList<JournalRecord>& records) {
    if (records.isEmpty()) return;
    ChangeJournal journal(options_.journalPath.isEmpty() ? ChangeJournal::DefaultPath()
                                                         : options_.journalPath);
    QString problem;
    // A journal that cannot be written is only logged: the write has already happened, and its
    // result is still published.
    if (!journal.Append(records, &problem))
        err_ << "the change journal cannot be written: " << problem << "; the change is not recorded"
             << Qt::endl;
}

// A run of its own, without the loop: connects, empties the retained topics and leaves. The topics
// are worked out from the options and the catalogue, so prefixes and stations must be those the
// bridge ran with, or other topics are emptied. Returns 0 only when the broker took every removal.
int MqttBridge::RemoveDiscovery() {
    client_ = std::make_unique<MqttClient>(ClientSettings(false),
                                           [this](const QString& line) { err_ << line << Qt::endl; });
    if (!client_->Start()) return 1;
    // Start does not wait for the connection, so the client is stepped until it stands or 10
    // seconds have passed.
    const auto end = Clock::now() + std::chrono::milliseconds(kConnectWaitMs);
    while (!client_->Connected() && Clock::now() < end) client_->Step(kLongestStepMs);
    if (!client_->Connected()) {
        err_ << "the broker was not reached; nothing removed" << Qt::endl;
        return 1;
    }
    QStringList topics{bridgeTopics_.BridgeAvailability()};
    // With all, the bridge cannot know which stations it found: every address is emptied.
    std::vector<int> addresses = options_.stations.addresses;
    // Added to the addresses named in the options; topics that come up twice are removed below.
    if (options_.stations.all)
        for (int address = 0; address <= Link::kHighestStation; ++address) addresses.push_back(address);
    for (int address : addresses) topics << StationEntities(TopicsOf(address), check_).RetainedTopics();
    topics.removeDuplicates();
    // An empty retained message takes the retained one away.
    for (const QString& topic : topics) client_->Publish(topic, QByteArray(), true);
    // Disconnecting without the flush could lose removals still waiting to be sent. When it fails,
    // some topics may be gone already; running it again does no harm.
    const bool flushed = client_->Flush(kFlushMs);
    client_->Disconnect();
    if (!flushed) {
        err_ << "the broker did not take every removal" << Qt::endl;
        return 1;
    }
    err_ << "removed " << topics.size() << " retained topics under " << bridgeTopics_.Prefix() << " and "
         << options_.discoveryPrefix << Qt::endl;
    return 0;
}
