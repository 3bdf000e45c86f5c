/*
 * Runs one loop on a single thread that keeps a heating regulator and an MQTT broker in step: it
 * reads measurements when they are due, publishes them, and writes single settings on command.
 * Commands pass from ServeBroker through TakeCommand into pending_, and Run hands them one by one
 * to CarryOut. Readings and writes share the image held by link_, so a table must be read before a
 * value is taken from it. What could not be published while the broker was away is made good by
 * Announce on the next connection. RemoveDiscovery is a separate entry point that empties the
 * retained topics instead of running the loop.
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
#include "SerialChannel.h"
#include "StopSignals.h"
#include "VisibleText.h"
#include "WriteVerify.h"

namespace {
constexpr std::uint8_t kRangeError = 2;  // FC of the regulator's refusal
constexpr int kFlushMs = 5000;
constexpr int kConnectWaitMs = 10000;
constexpr int kFinalSteps = 5;
constexpr int kFinalStepMs = 50;

// The regulator's bytes never reach the log or a dashboard raw.
QString Text(const std::array<std::uint8_t, Link::kTextSize>& bytes) {
    // simplified() goes first, so tabs and line breaks become single spaces before VisibleText
    // sees the text.
    return VisibleText(BackupFile::IdentText(bytes).simplified());
}
}  // namespace

// client_ stays null here: Run and RemoveDiscovery each make their own, and the private methods
// use it without a check. channel may be null.
MqttBridge::MqttBridge(Link& link, SerialChannel* channel, const MqttOptions& options, QTextStream& err)
    : link_(link),
      channel_(channel),
      options_(options),
      err_(err),
      topics_(options.prefix, options.discoveryPrefix),
      reopener_(channel) {}

MqttBridge::~MqttBridge() = default;

// Run asks for the will, so that a connection that breaks leaves a retained "offline".
// RemoveDiscovery must not: its will could put a retained message back on a topic it has just
// emptied.
MqttClient::Settings MqttBridge::ClientSettings(bool withWill) const {
    MqttClient::Settings s;
    s.host = options_.host;
    s.port = options_.port;
    s.clientId = options_.clientId;
    s.username = options_.username;
    s.password = options_.password;
    s.caFile = options_.caFile;
    if (withWill) {
        s.willTopic = topics_.Availability();
        s.willPayload = QByteArrayLiteral("offline");
    }
    return s;
}

// Each round polls if due, announces after a new connection, then either carries out one command
// or waits on the broker. A stop request is seen only between rounds.
int MqttBridge::Run() {
    const StopSignals stopSignals;
    facts_.address = link_.GetDestAddress();
    client_ = std::make_unique<MqttClient>(ClientSettings(true),
                                           [this](const QString& line) { err_ << line << Qt::endl; });
    if (!client_->Start()) return 1;
    const auto interval = std::chrono::milliseconds(static_cast<qint64>(options_.intervalS * 1000));
    nextPoll_ = Clock::now();
    while (!StopSignals::Requested()) {
        if (Clock::now() >= nextPoll_) {
            // Counted from the planned time, not from now, so the length of a read does not shift
            // the schedule. With an interval of 10 s and a read due at 0 that takes 2 s, the next
            // is due at 10; had it taken 12 s, the next would be due at 22.
            nextPoll_ += interval;
            Poll();
            // A read slower than the interval moves the next one on rather than piling them up.
            if (nextPoll_ < Clock::now()) nextPoll_ = Clock::now() + interval;
        }
        // The event is consumed here, so one connection gives one announcement. Announce makes a
        // poll due at once, which also keeps a command from starting in this round.
        if (client_->TakeConnected()) Announce();
        // Readings and commands take turns: a command starts only when no reading is due.
        if (!pending_.empty() && Clock::now() < nextPoll_) {
            // Copied and removed before it is carried out, because CarryOut serves the broker and
            // may change the queue. A newer command for the same setting that arrives meanwhile is
            // then queued behind, not reported as superseding the one under way.
            const Pending command = pending_.front();
            pending_.pop_front();
            CarryOut(command);
            ServeBroker(0);
            continue;
        }
        const auto untilPoll =
            std::chrono::duration_cast<std::chrono::milliseconds>(nextPoll_ - Clock::now()).count();
        // With 4500 ms left it waits 200 ms, with 120 ms left 120 ms, and when overdue not at all.
        // Commands still queued at this point mean a reading is due, so there is no wait either.
        ServeBroker(pending_.empty() ? static_cast<int>(std::clamp<qint64>(untilPoll, 0, kLongestStepMs))
                                     : 0);
    }
    err_ << "stopping" << Qt::endl;
    // Commands the broker has already sent are answered too, not left without a word.
    for (int step = 0; step < kFinalSteps && client_->Connected(); ++step) ServeBroker(kFinalStepMs);
    DropPending();
    if (client_->Connected()) {
        // A clean disconnect suppresses the will, so "offline" must be sent explicitly. The flush
        // also covers the results from DropPending; if it runs out after 5 s, Run still returns 0.
        client_->Publish(topics_.Availability(), QByteArrayLiteral("offline"), true);
        client_->Flush(kFlushMs);
    }
    client_->Disconnect();
    return 0;
}

// TakeCommand only answers or queues and never uses the link, so this may run in the middle of
// CarryOut without disturbing the image.
void MqttBridge::ServeBroker(int waitMs) {
    client_->Step(waitMs);
    for (const MqttClient::Message& message : client_->TakeMessages()) TakeCommand(message);
}

// Poll and CarryOut ask this before using the line. Only a change is logged, so a device that
// stays away does not fill the log.
bool MqttBridge::RegulatorReachable() {
    const PortReopener::Change change = reopener_.Check();
    if (change != PortReopener::Change::None) err_ << reopener_.Describe(change) << Qt::endl;
    return !reopener_.Gone();
}

// On failure the last reading stays in reading_ but is not published again; the availability topic
// tells that it no longer holds.
void MqttBridge::Poll() {
    if (!RegulatorReachable() || !link_.ReadTable(16)) {
        // A device that went during the read is closed now, not at the next poll.
        RegulatorReachable();
        SetRegulatorOnline(false);
        return;
    }
    reading_ = BridgePayloads::ReadingOf(link_.Image().Measurements, QDateTime::currentDateTime());
    // True for the first good reading as well as after an outage, since an empty online_ also
    // differs from true. It has to be taken before SetRegulatorOnline changes online_.
    const bool cameBack = online_ != true;
    // The identification is tried again at each good poll until it succeeds once. Without a broker
    // connection the facts are just kept, and the next connection announces them. Announce also
    // makes the settings due, so with writing allowed they are read further down in this same
    // poll.
    if (!factsKnown_ && ReadFacts() && client_->Connected()) Announce();
    SetRegulatorOnline(true);
    PublishReading();
    if (options_.allowWrite && (cameBack || Clock::now() >= nextSettings_)) ReadSettings();
}

// Both texts must arrive before either is stored, so facts_ never holds a type without its
// version.
bool MqttBridge::ReadFacts() {
    if (!link_.ReadIdentText(Link::kTypeTextCommand) || !link_.ReadIdentText(Link::kVersionTextCommand))
        return false;
    facts_.type = Text(link_.TypeText());
    facts_.version = Text(link_.VersionText());
    factsKnown_ = true;
    err_ << "regulator: " << facts_.type << ", " << facts_.version << ", address " << facts_.address
         << Qt::endl;
    return true;
}

void MqttBridge::ReadSettings() {
    // Set before the reads: if a table fails, the rest wait for the next turn in 300 s, unless the
    // regulator comes back from an outage or the broker connects anew. Tables read before the
    // failure are already published.
    nextSettings_ = Clock::now() + std::chrono::seconds(kSettingsEveryS);
    for (int table : {0, 8, 9, 10, 11, 12, 13, 14}) {
        if (!link_.ReadTable(table)) return;
        PublishSettings(table);
    }
}

// Takes the values from the link's image, so the caller must have just read this table.
void MqttBridge::PublishSettings(int table) {
    for (const WritableSetting& setting : CommandCheck::Settings()) {
        if (setting.table != table) continue;
        float value = 0;
        // The field's offset counts bytes from the start of the image, and the field must be a
        // float. Copying the bytes avoids reading through a pointer of the wrong type or
        // alignment.
        std::memcpy(&value, reinterpret_cast<const char*>(&link_.Image()) + setting.field->offset,
                    sizeof value);
        client_->Publish(topics_.Setting(setting.key), BridgePayloads::SettingState(setting, value), true);
        client_->Publish(topics_.SettingAttributes(setting.key),
                         BridgePayloads::SettingAttributes(setting, value), true);
    }
}

void MqttBridge::SetRegulatorOnline(bool online) {
    // An empty online_ equals neither value, so the first result is always logged and published.
    // The state is stored even when the broker is away, and Announce publishes it later.
    if (online_ == online) return;
    online_ = online;
    err_ << (online ? "regulator: answering; online" : "regulator: no valid answer; offline") << Qt::endl;
    client_->Publish(topics_.Availability(),
                     online ? QByteArrayLiteral("online") : QByteArrayLiteral("offline"), true);
}

void MqttBridge::PublishReading() {
    if (!reading_ || !client_->Connected()) return;
    // At most once: a reading lost with the connection is replaced by the next, never sent late.
    client_->Publish(topics_.State(), BridgePayloads::State(*reading_), true, 0);
    for (const BridgePayloads::Value& value : BridgePayloads::kValues) {
        const QString key = QLatin1String(value.key);
        client_->Publish(topics_.Value(key),
                         BridgePayloads::ValueText(BridgePayloads::ValueOf(*reading_, key)), true, 0);
    }
}

// Called by Run for each connection and by Poll when the facts first become known. Without facts
// the configs are left out, and that later call supplies them.
void MqttBridge::Announce() {
    // Everything again on each connection: a broker that restarted may have kept nothing.
    client_->Subscribe(topics_.CommandFilter());
    if (factsKnown_) {
        client_->Publish(topics_.Attributes(), BridgePayloads::Attributes(facts_), true);
        for (const BridgePayloads::Value& value : BridgePayloads::kValues)
            client_->Publish(topics_.Config(QStringLiteral("sensor"), QLatin1String(value.key)),
                             BridgePayloads::SensorConfig(topics_, facts_, value), true);
        // Without writing, numbers a run with it announced are taken back.
        for (const WritableSetting& setting : CommandCheck::Settings())
            client_->Publish(
                topics_.Config(QStringLiteral("number"), setting.key),
                options_.allowWrite ? BridgePayloads::NumberConfig(topics_, facts_, setting) : QByteArray(),
                true);
    }
    // Before the first poll the state is unknown and nothing is claimed; SetRegulatorOnline
    // publishes it then.
    if (online_.has_value())
        client_->Publish(topics_.Availability(),
                         *online_ ? QByteArrayLiteral("online") : QByteArrayLiteral("offline"), true);
    // A reading from before the connection would arrive late as if current: read again now, and
    // the settings with it.
    nextPoll_ = Clock::now();
    nextSettings_ = Clock::now();
}

void MqttBridge::PublishResult(const QString& key, const QByteArray& payload, const QString& result,
                               const QString& message) {
    err_ << "command " << key << ": " << result << " (" << message << ")" << Qt::endl;
    // Not retained: a subscriber that joins later would take an old answer for a current one.
    client_->Publish(topics_.Result(),
                     BridgePayloads::Result(key, payload, result, message, QDateTime::currentDateTime()),
                     false);
}

void MqttBridge::TakeCommand(const MqttClient::Message& message) {
    const QString key = topics_.CommandKey(message.topic);
    if (key.isEmpty()) return;
    // The broker keeps a retained command and hands it over at every connection: carried out, it
    // would undo whatever was set at the regulator since.
    if (message.retained) {
        PublishResult(key, message.payload, QStringLiteral("ignored"),
                      QStringLiteral("retained message: a stale command is not executed"));
        return;
    }
    const CommandCheck::Outcome outcome = CommandCheck::Check(key, message.payload, options_.allowWrite);
    if (outcome.verdict != CommandCheck::Verdict::Accepted) {
        PublishResult(key, message.payload, CommandCheck::ResultWord(outcome.verdict), outcome.reason);
        return;
    }
    // The pointer to the setting is kept while the command waits, so the table behind
    // CommandCheck::Settings() must not move or change during a run.
    const Pending command{key, message.payload, outcome.setting, outcome.value};
    // The newer command takes over the place in the queue: with water_at_0 and water_at_20
    // waiting, a new water_at_0 is still carried out first. The old payload is answered before it
    // is overwritten. The queue thus never holds more entries than there are settings.
    for (Pending& waiting : pending_) {
        if (waiting.key != key) continue;
        PublishResult(key, waiting.payload, QStringLiteral("superseded"),
                      QStringLiteral("a newer command for the setting came before this one was carried out"));
        waiting = command;
        return;
    }
    pending_.push_back(command);
}

void MqttBridge::DropPending() {
    for (const Pending& command : pending_)
        PublishResult(command.key, command.payload, QStringLiteral("not executed"),
                      QStringLiteral("the bridge stopped before carrying it out"));
    pending_.clear();
}

// Writing goes by whole table: read it, change one field in the image, write it and compare the
// read-back. Each way out publishes one result for the command.
void MqttBridge::CarryOut(const Pending& command) {
    const QString& key = command.key;
    const QByteArray& payload = command.payload;
    const WritableSetting& setting = *command.setting;
    const QString field =
        QStringLiteral("%1 (table %2)").arg(QLatin1String(setting.field->name)).arg(setting.table);
    if (!RegulatorReachable()) {
        PublishResult(key, payload, QStringLiteral("no answer"),
                      QStringLiteral("the port's device has gone"));
        return;
    }
    // Fields not named keep what the regulator holds now.
    if (!link_.ReadTable(setting.table)) {
        PublishResult(
            key, payload, QStringLiteral("no answer"),
            QStringLiteral("no valid answer to the read of table %1 before writing").arg(setting.table));
        SetRegulatorOnline(false);
        return;
    }
    // The broker is served between the read and the write as between any two transactions.
    ServeBroker(0);
    // Two copies are needed because the image is changed twice: by SetField, and then by the
    // read-back. The journal needs the values before and those sent, and the mismatch report
    // compares those sent with those read back.
    const RegulatorImage before = link_.Image();
    // Nine significant digits are enough to bring any float back unchanged: 0.1 goes as
    // 0.100000001.
    SetField(link_.Image(), *setting.field, QString::number(static_cast<double>(command.value), 'g', 9));
    const RegulatorImage written = link_.Image();
    const VerifiedWrite write = WriteAndVerify(link_, setting.table);
    Journal(ChangeRecords(write, &before, written, JournalCommon()));

    const QString sent = QString::fromUtf8(BridgePayloads::SettingText(command.value));
    // The order of the cases matters: full success first, then a read-back that differs, then an
    // acknowledgement without a read-back, then a refusal with its code, and last silence, where
    // the outcome stays open.
    if (write.Verified()) {
        PublishResult(key, payload, QStringLiteral("done"), QStringLiteral("%1 set to %2").arg(field, sent));
    } else if (write.acknowledged && write.readBack) {
        QStringList held;
        for (const FieldMismatch& m : write.mismatches)
            held << QStringLiteral("%1: sent %2, the regulator holds %3")
                        .arg(QLatin1String(m.field->name), FieldText(written, *m.field),
                             FieldText(link_.Image(), *m.field));
        PublishResult(key, payload, QStringLiteral("not verified"),
                      QStringLiteral("table %1 ").arg(setting.table) + held.join(QStringLiteral("; ")));
    } else if (write.acknowledged) {
        PublishResult(
            key, payload, QStringLiteral("not verified"),
            QStringLiteral("%1: the write of %2 was acknowledged, but the read-back got no valid answer")
                .arg(field, sent));
    } else if (write.ackStatus != 0) {
        PublishResult(
            key, payload, QStringLiteral("refused"),
            write.ackStatus == kRangeError
                ? QStringLiteral("%1: refused by the regulator (function code 2, a value out of range)")
                      .arg(field)
                : QStringLiteral("%1: refused by the regulator (function code %2)")
                      .arg(field)
                      .arg(write.ackStatus));
    } else {
        PublishResult(key, payload, QStringLiteral("no answer"),
                      QStringLiteral("%1: no acknowledgement; the regulator may have taken it").arg(field));
    }
    // What the regulator holds now, whatever became of the write: the read-back when there was one.
    if (write.readBack || link_.ReadTable(setting.table)) PublishSettings(setting.table);
}

JournalRecord MqttBridge::JournalCommon() const {
    JournalRecord common;
    common.time = QDateTime::currentDateTime();
    common.source = QStringLiteral("mqtt");
    common.who = options_.clientId;
    // Without a channel the port stays empty, and so does the type until ReadFacts has succeeded.
    common.port = channel_ ? channel_->DevicePath() : QString();
    common.address = link_.GetDestAddress();
    common.type = facts_.type;
    return common;
}

// A failure here neither undoes the write nor alters the result the command gets.
void MqttBridge::Journal(const QList<JournalRecord>& records) {
    if (records.isEmpty()) return;
    ChangeJournal journal(options_.journalPath.isEmpty() ? ChangeJournal::DefaultPath()
                                                         : options_.journalPath);
    QString problem;
    if (!journal.Append(records, &problem))
        err_ << "the change journal cannot be written: " << problem << "; the change is not recorded"
             << Qt::endl;
}

int MqttBridge::RemoveDiscovery() {
    client_ = std::make_unique<MqttClient>(ClientSettings(false),
                                           [this](const QString& line) { err_ << line << Qt::endl; });
    if (!client_->Start()) return 1;
    // Steps through the client's back-off: if each try fails at once, they fall at about 0, 1, 3
    // and 7 s, and the next would come after the 10 s are over.
    const auto end = Clock::now() + std::chrono::milliseconds(kConnectWaitMs);
    while (!client_->Connected() && Clock::now() < end) client_->Step(kLongestStepMs);
    if (!client_->Connected()) {
        err_ << "the broker was not reached; nothing removed" << Qt::endl;
        return 1;
    }
    // The result topic is missing because results are not retained.
    QStringList topics{topics_.State(), topics_.Attributes(), topics_.Availability()};
    for (const BridgePayloads::Value& value : BridgePayloads::kValues) {
        topics << topics_.Value(QLatin1String(value.key))
               << topics_.Config(QStringLiteral("sensor"), QLatin1String(value.key));
    }
    // Done whatever allowWrite says now, since an earlier run with writing may have left these
    // topics.
    for (const WritableSetting& setting : CommandCheck::Settings())
        topics << topics_.Setting(setting.key) << topics_.SettingAttributes(setting.key)
               << topics_.Config(QStringLiteral("number"), setting.key);
    // An empty retained message takes the retained one away.
    for (const QString& topic : topics) client_->Publish(topic, QByteArray(), true);
    // The single publishes are not checked; a connection lost on the way makes the flush false,
    // and the removal counts as failed.
    const bool flushed = client_->Flush(kFlushMs);
    client_->Disconnect();
    if (!flushed) {
        err_ << "the broker did not take every removal" << Qt::endl;
        return 1;
    }
    // The number counts the topics emptied, including those that held nothing.
    err_ << "removed " << topics.size() << " retained topics under " << topics_.Prefix() << " and "
         << options_.discoveryPrefix << Qt::endl;
    return 0;
}
