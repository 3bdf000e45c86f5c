/*
 * Builds the fixed list of entities one station has, and answers for each of them which topics it
 * uses and what config is published there. The constructor fills the list once; the per-entity
 * methods branch on the kind, and RetainedTopics walks the same list through them, so that a new
 * kind must be added to the constructor and to both switches.
 */
#include "StationEntities.h"

#include <utility>

#include "CommandCheck.h"

StationEntities::StationEntities(BridgeTopics topics, const CommandCheck& check)
    : topics_(std::move(topics)) {
    for (const BridgePayloads::Value& value : BridgePayloads::kValues)
        entities_.push_back(
            {Kind::Value, QStringLiteral("sensor"), QLatin1String(value.key), &value, nullptr});
    entities_.push_back(
        {Kind::Link, QStringLiteral("binary_sensor"), QStringLiteral("link"), nullptr, nullptr});
    entities_.push_back(
        {Kind::Refresh, QStringLiteral("button"), QStringLiteral("refresh"), nullptr, nullptr});
    // Each number keeps a pointer to its setting, as each value does to its row of kValues: the
    // settings must stay where they are for as long as this list is used.
    for (const WritableSetting& setting : check.Settings())
        entities_.push_back({Kind::Number, QStringLiteral("number"), setting.key, nullptr, &setting});
}

QString StationEntities::ConfigTopic(const Entity& entity) const {
    return topics_.Config(entity.component, entity.key);
}

QByteArray StationEntities::Config(const Entity& entity, const RegulatorFacts& facts, Language language,
                                   bool allowWrite) const {
    switch (entity.kind) {
        case Kind::Value:
            return BridgePayloads::SensorConfig(topics_, facts, *entity.value, language);
        case Kind::Link:
            return BridgePayloads::LinkConfig(topics_, facts, language);
        case Kind::Refresh:
            return BridgePayloads::RefreshConfig(topics_, facts, language);
        case Kind::Number:
            return allowWrite ? BridgePayloads::NumberConfig(topics_, facts, *entity.setting, language)
                              : QByteArray();
    }
    return {};
}

QStringList StationEntities::StateTopics(const Entity& entity) const {
    switch (entity.kind) {
        case Kind::Value:
            return {topics_.Value(entity.key)};
        case Kind::Link:
        case Kind::Refresh:
            return {};
        case Kind::Number:
            return {topics_.Setting(entity.key), topics_.SettingAttributes(entity.key)};
    }
    return {};
}

QStringList StationEntities::RetainedTopics() const {
    QStringList topics{topics_.State(), topics_.Attributes(), topics_.Availability()};
    // A number gives three topics here, a value two, the link and the button their config alone.
    for (const Entity& entity : All()) topics << StateTopics(entity) << ConfigTopic(entity);
    return topics;
}
