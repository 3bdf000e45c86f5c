/*
 * Turns readings, settings and command results into the bytes the bridge publishes, and builds the
 * Home Assistant configs that say where those messages are found. ReadingOf fixes the five live
 * values as texts once, so the JSON state and the single-value topics are made from the same
 * digits. Each config starts with its own fields and then gets the shared ids, device and origin.
 * The topics come from the BridgeTopics passed in, so configs and messages match only when both
 * are built from the same prefix, address and level. No state is kept between calls.
 */
#include "BridgePayloads.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <cmath>

#include "BridgeTopics.h"
#include "CommandCheck.h"
#include "IsoTime.h"
#include "ShownReading.h"

namespace {
constexpr int kLongestEcho = 64;

// Parses in the C locale because ReadingOf writes its texts in it. An empty text does not parse
// and gives a JSON null, so an unknown value keeps its key in the state instead of vanishing or
// turning into 0.
QJsonValue Number(const QString& text) {
    bool ok = false;
    const double value = QLocale::c().toDouble(text, &ok);
    return ok ? QJsonValue(value) : QJsonValue();
}

QByteArray Compact(const QJsonObject& object) { return QJsonDocument(object).toJson(QJsonDocument::Compact); }

QJsonObject Origin() {
    return QJsonObject{{"name", "kalvetra-cli"}, {"sw_version", QCoreApplication::applicationVersion()}};
}

QJsonObject Availability(const QString& topic) {
    return QJsonObject{
        {"topic", topic}, {"payload_available", "online"}, {"payload_not_available", "offline"}};
}

// The one station of a bridge is available on the bridge's topic; one of several when the
// bridge runs and the station answers.
void AddAvailability(QJsonObject& config, const BridgeTopics& topics) {
    // Without a level of its own the station's availability topic is the same as the bridge's, so
    // one topic tells both.
    if (!topics.OwnLevel()) {
        config.insert("availability_topic", topics.Availability());
        config.insert("payload_available", "online");
        config.insert("payload_not_available", "offline");
        return;
    }
    config.insert("availability",
                  QJsonArray{Availability(topics.BridgeAvailability()), Availability(topics.Availability())});
    // With "all" the entity is available only while both topics say online. A station topic that
    // still says online therefore does not keep the entity available once the bridge's own topic
    // says offline.
    config.insert("availability_mode", "all");
}

// What every entity of the station carries: its ids, the device and the origin.
void AddEntity(QJsonObject& config, const BridgeTopics& topics, const RegulatorFacts& facts,
               const QString& component, const QString& key) {
    // Home Assistant recognises an entity by its unique_id. A changed key or node makes a new
    // entity beside the old one, while the default entity id only matters when the entity is first
    // seen.
    config.insert("unique_id", topics.UniqueId(key));
    // A Home Assistant from 2025.10 on takes default_entity_id; one before drops it as unknown and
    // takes object_id.
    config.insert("default_entity_id", topics.EntityId(component, key));
    config.insert("object_id", topics.ObjectId(key));
    config.insert("device", BridgePayloads::Device(topics, facts));
    config.insert("origin", Origin());
}

// Both names are read as UTF-8, which the Czech letters need.
QString Named(Language language, const char* czech, const char* english) {
    return QString::fromUtf8(language == Language::English ? english : czech);
}

}  // namespace

// State, ValueOf and SensorConfig meet through these keys. A key that ValueOf does not compare
// against gives an empty text, and State then publishes null for it.
const BridgePayloads::Value BridgePayloads::kValues[5] = {
    {ShownReading::kKeys[ShownReading::Water], "Teplota vody", "Water temperature", false},
    {ShownReading::kKeys[ShownReading::Outdoor], "Venkovní teplota", "Outdoor temperature", false},
    {ShownReading::kKeys[ShownReading::Demanded], "Žádaná", "Demanded", false},
    {ShownReading::kKeys[ShownReading::Attenuation], "Útlum", "Setback", true},
    {ShownReading::kKeys[ShownReading::Deviation], "Odchylka", "Deviation", true},
};

BridgeReading BridgePayloads::ReadingOf(const MeasurementsData& m, const QDateTime& time) {
    const ShownReading shown(m);
    // An unknown value becomes an empty text here. That is the mark the later steps rely on:
    // Number turns it into null and ValueText into "None".
    const auto text = [&shown](ShownReading::Value value) {
        return shown.Known(value) ? shown.Text(value, QLocale::c()) : QString();
    };
    BridgeReading r;
    r.water = text(ShownReading::Water);
    r.outdoor = text(ShownReading::Outdoor);
    r.demanded = text(ShownReading::Demanded);
    r.attenuation = text(ShownReading::Attenuation);
    r.deviation = text(ShownReading::Deviation);
    r.time = time;
    return r;
}

QString BridgePayloads::ValueOf(const BridgeReading& r, const QString& key) {
    if (key == QLatin1String("water")) return r.water;
    if (key == QLatin1String("outdoor")) return r.outdoor;
    if (key == QLatin1String("demanded")) return r.demanded;
    if (key == QLatin1String("attenuation")) return r.attenuation;
    if (key == QLatin1String("deviation")) return r.deviation;
    return {};
}

QByteArray BridgePayloads::State(const BridgeReading& r) {
    QJsonObject state;
    // QJsonObject keeps its keys sorted, so the order of inserting does not show in the message
    // and a reader has to go by the names.
    for (const Value& value : kValues) {
        const QString key = QLatin1String(value.key);
        state.insert(key, Number(ValueOf(r, key)));
    }
    state.insert("time", IsoTimeWithOffset(r.time));
    return Compact(state);
}

QByteArray BridgePayloads::ValueText(const QString& text) {
    return text.isEmpty() ? QByteArrayLiteral("None") : text.toUtf8();
}

QByteArray BridgePayloads::Attributes(const RegulatorFacts& facts) {
    return Compact(QJsonObject{{"type", facts.type}, {"version", facts.version}, {"address", facts.address}});
}

QJsonObject BridgePayloads::Device(const BridgeTopics& topics, const RegulatorFacts& facts) {
    // The address is added only for one of several stations, to tell devices of one type apart.
    // With address 3 and type T the name is "T (3)", and plain "T" for the one station of a
    // bridge. Before the type is known the prefix stands in the brackets.
    QString name = facts.type;
    if (name.isEmpty())
        name = topics.OwnLevel()
                   ? QStringLiteral("ZORVAN VEDU (%1, %2)").arg(topics.Prefix()).arg(topics.Address())
                   : QStringLiteral("ZORVAN VEDU (%1)").arg(topics.Prefix());
    else if (topics.OwnLevel())
        name += QStringLiteral(" (%1)").arg(topics.Address());
    // The node is the one identifier, and every config of the station carries it, so Home
    // Assistant gathers the entities under one device. It stays the same when the name changes
    // after the type is known.
    QJsonObject device{
        {"identifiers", QJsonArray{topics.Node()}},
        {"name", name},
        {"manufacturer", "ZORVAN"},
        {"model", "VEDU"},
    };
    // Left out while unknown, so that no empty version is shown.
    if (!facts.version.isEmpty()) device.insert("sw_version", facts.version);
    return device;
}

QByteArray BridgePayloads::SensorConfig(const BridgeTopics& topics, const RegulatorFacts& facts,
                                        const Value& value, Language language) {
    const QString key = QLatin1String(value.key);
    // The sensor reads the value's own plain text topic, not the JSON state, so it needs no
    // template to pick the value out.
    QJsonObject config{
        {"name", Named(language, value.name, value.englishName)},
        {"state_topic", topics.Value(key)},
        {"json_attributes_topic", topics.Attributes()},
        {"unit_of_measurement", "°C"},
        {"state_class", "measurement"},
        {"suggested_display_precision", 1},
    };
    // A difference of 0.1 °C is no temperature of 32.2 °F: in degrees Celsius without a class.
    if (!value.difference) config.insert("device_class", "temperature");
    AddEntity(config, topics, facts, QStringLiteral("sensor"), key);
    AddAvailability(config, topics);
    return Compact(config);
}

QByteArray BridgePayloads::LinkConfig(const BridgeTopics& topics, const RegulatorFacts& facts,
                                      Language language) {
    QJsonObject config{
        {"name", Named(language, "Spojení", "Link")},
        {"state_topic", topics.Availability()},
        {"payload_on", "online"},
        {"payload_off", "offline"},
        {"device_class", "connectivity"},
        {"entity_category", "diagnostic"},
    };
    AddEntity(config, topics, facts, QStringLiteral("binary_sensor"), QStringLiteral("link"));
    // The link's state is its availability; one of several stations shows it while the bridge runs,
    // the one station's goes offline with the bridge's will.
    if (topics.OwnLevel()) {
        // AddAvailability is not used for the link: it would also tie the sensor to the station's
        // own topic, and a station that stopped answering would show as unavailable instead of
        // off.
        config.insert("availability_topic", topics.BridgeAvailability());
        config.insert("payload_available", "online");
        config.insert("payload_not_available", "offline");
    }
    return Compact(config);
}

QByteArray BridgePayloads::RefreshConfig(const BridgeTopics& topics, const RegulatorFacts& facts,
                                         Language language) {
    // A button has no state topic. Its command topic lies beside the "set" level, not under it, so
    // CommandFilter does not match it and CommandKey gives an empty key for it.
    QJsonObject config{
        {"name", Named(language, "Načíst hodnoty", "Read values")},
        {"command_topic", topics.Refresh()},
        {"payload_press", "refresh"},
    };
    AddEntity(config, topics, facts, QStringLiteral("button"), QStringLiteral("refresh"));
    AddAvailability(config, topics);
    return Compact(config);
}

QByteArray BridgePayloads::NumberConfig(const BridgeTopics& topics, const RegulatorFacts& facts,
                                        const WritableSetting& setting, Language language) {
    // The limits are the ones InRange checks and payload_reset is the text SettingState sends for
    // a value outside them, so these have to change together. The command topic carries the
    // setting's key, which CommandKey takes back out of an incoming topic.
    QJsonObject config{
        {"name", language == Language::English ? setting.englishName : setting.name},
        {"command_topic", topics.Command(setting.key)},
        {"state_topic", topics.Setting(setting.key)},
        {"min", setting.min},
        {"max", setting.max},
        {"step", setting.step},
        {"payload_reset", "None"},
        {"json_attributes_topic", topics.SettingAttributes(setting.key)},
        {"unit_of_measurement", setting.unit},
        {"mode", "box"},
        {"entity_category", "config"},
    };
    AddEntity(config, topics, facts, QStringLiteral("number"), setting.key);
    AddAvailability(config, topics);
    return Compact(config);
}

QByteArray BridgePayloads::SettingText(float value) {
    // Enough digits to give the float back exactly, no more: 55.5 stays "55.5".
    return QByteArray::number(static_cast<double>(value), 'g', 7);
}

bool BridgePayloads::InRange(const WritableSetting& setting, float value) {
    const double v = value;
    // Both limits belong to the range: with 5 and 80, the value 80 passes and 80.5 does not. NaN
    // and the infinities fail whatever the limits are.
    return std::isfinite(v) && v >= setting.min && v <= setting.max;
}

QByteArray BridgePayloads::SettingState(const WritableSetting& setting, float value) {
    return InRange(setting, value) ? SettingText(value) : QByteArrayLiteral("None");
}

// JSON has no NaN or infinity, and a QJsonValue holding one would be written as null. Such a value
// goes out as a string instead, so a reader of "held" must expect either a number or a text.
QByteArray BridgePayloads::SettingAttributes(const WritableSetting& setting, float value) {
    // Through the number's own text: 0.1 stays 0.1, not the float's 0.10000000149011612.
    const QJsonValue held = std::isfinite(value) ? QJsonValue(SettingText(value).toDouble())
                                                 : QJsonValue(QString::fromLatin1(SettingText(value)));
    return Compact(QJsonObject{{"held", held}, {"in_range", InRange(setting, value)}});
}

QByteArray BridgePayloads::Result(const QString& field, const QByteArray& payload, const QString& result,
                                  const QString& message, const QDateTime& time) {
    // Bytes that are not valid UTF-8 become replacement characters, so the answer is proper JSON
    // whatever was received.
    QString echo = QString::fromUtf8(payload);
    // The length is counted after decoding, in QString's 16-bit units and not in bytes. A payload
    // of 70 plain letters is echoed as its first 64 and the ellipsis, 65 in all.
    if (echo.size() > kLongestEcho) echo = echo.left(kLongestEcho) + QStringLiteral("…");
    return Compact(QJsonObject{{"field", field},
                               {"payload", echo},
                               {"result", result},
                               {"message", message},
                               {"time", IsoTimeWithOffset(time)}});
}
