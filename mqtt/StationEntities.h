#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

#include "BridgePayloads.h"
#include "BridgeTopics.h"
#include "LanguageChoice.h"

class CommandCheck;
struct WritableSetting;

// Everything Home Assistant is told of one station: its entities, each with its discovery config
// and the retained topics that carry its state, beside the station's own retained topics. The
// announcement and the removal both walk this one list, so that no entity can be announced that
// a removal would leave behind.
class StationEntities {
public:
    enum class Kind {
        Value,    // a live value's sensor
        Link,     // the link's diagnostic binary sensor
        Refresh,  // the button that has the values read at once
        Number,   // a setting offered for writing
    };
    struct Entity {
        Kind kind;
        QString component;  // Home Assistant's: sensor, binary_sensor, button, number
        QString key;
        const BridgePayloads::Value* value = nullptr;  // of a Value
        const WritableSetting* setting = nullptr;      // of a Number
    };

    // The settings are those the check offers.
    StationEntities(BridgeTopics topics, const CommandCheck& check);

    // Every entity of a station, in the order they are announced: the five values, the link, the
    // refresh button, the settings.
    [[nodiscard]] const std::vector<Entity>& All() const { return entities_; }

    // <discovery prefix>/<component>/<node>/<key>/config
    [[nodiscard]] QString ConfigTopic(const Entity& entity) const;
    // The entity's config as announced; empty for a number while writing is not allowed, which
    // takes back one that a run with writing announced.
    [[nodiscard]] QByteArray Config(const Entity& entity, const RegulatorFacts& facts, Language language,
                                    bool allowWrite) const;
    // The retained topics that carry the entity's own state (none for the link, whose state is the
    // station's availability, and for the button).
    [[nodiscard]] QStringList StateTopics(const Entity& entity) const;
    // Every retained topic of the station: its state, attributes and availability, then each
    // entity's state topics and config.
    [[nodiscard]] QStringList RetainedTopics() const;

private:
    BridgeTopics topics_;
    std::vector<Entity> entities_;
};
