#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include "CommandCheck.h"
#include "StationEntities.h"

namespace {
using Kind = StationEntities::Kind;

RegulatorFacts Facts() { return RegulatorFacts{QStringLiteral("VEDU 2"), QStringLiteral("v1.3"), 5}; }

// The one station of a bridge at the prefix itself, and one of several with a level of its own.
const BridgeTopics kOne(QStringLiteral("plant/b1"), QStringLiteral("homeassistant"), 0, false);
const BridgeTopics kOfSeveral(QStringLiteral("plant/b1"), QStringLiteral("homeassistant"), 5, true);
// The built-in catalogue's settings.
const CommandCheck kCheck;
}  // namespace

// Whatever an announced config points Home Assistant to is retained by the bridge and taken away
// by the removal: a new entity whose state topic the list left out fails here.
TEST(StationEntitiesTest, theRemovalTakesAwayEveryTopicAnAnnouncementNames) {
    for (const BridgeTopics* topics : {&kOne, &kOfSeveral}) {
        SCOPED_TRACE(topics->Base().toStdString());
        const StationEntities entities(*topics, kCheck);
        const QStringList retained = entities.RetainedTopics();
        const QSet<QString> removed(retained.begin(), retained.end());
        EXPECT_EQ(removed.size(), retained.size()) << "each topic once";
        for (const StationEntities::Entity& entity : entities.All()) {
            SCOPED_TRACE(entity.key.toStdString());
            EXPECT_TRUE(removed.contains(entities.ConfigTopic(entity)));
            const QJsonObject config =
                QJsonDocument::fromJson(entities.Config(entity, Facts(), Language::English, true)).object();
            ASSERT_FALSE(config.isEmpty());
            EXPECT_EQ(config.value("unique_id").toString(), topics->UniqueId(entity.key));
            QStringList named;
            for (const char* field : {"state_topic", "json_attributes_topic", "availability_topic"})
                if (config.contains(field)) named << config.value(field).toString();
            for (const QJsonValue& a : config.value("availability").toArray())
                named << a.toObject().value("topic").toString();
            ASSERT_FALSE(named.isEmpty());
            // The bridge's own availability the removal takes away beside the stations'.
            for (const QString& topic : named)
                EXPECT_TRUE(removed.contains(topic) || topic == topics->BridgeAvailability())
                    << topic.toStdString();
        }
    }
}

// The five values, the link, the refresh button and every setting; their topics as the bridge
// has always published them.
TEST(StationEntitiesTest, aStationIsItsValuesItsLinkItsButtonAndItsSettings) {
    QStringList keys;
    const StationEntities one(kOne, kCheck);
    for (const StationEntities::Entity& entity : one.All())
        keys << entity.component + QLatin1Char('/') + entity.key;
    QStringList expected{"sensor/water",     "sensor/outdoor",     "sensor/demanded", "sensor/attenuation",
                         "sensor/deviation", "binary_sensor/link", "button/refresh"};
    for (const WritableSetting& setting : kCheck.Settings()) expected << "number/" + setting.key;
    EXPECT_EQ(keys, expected);
    EXPECT_EQ(kCheck.Settings().size(), 30);

    const StationEntities entities(kOfSeveral, kCheck);
    QStringList topics = entities.RetainedTopics();
    QStringList want{"plant/b1/5/state", "plant/b1/5/attributes", "plant/b1/5/availability",
                     "homeassistant/binary_sensor/plant_b1_cb6a3f24_5/link/config",
                     "homeassistant/button/plant_b1_cb6a3f24_5/refresh/config"};
    for (const char* value : {"water", "outdoor", "demanded", "attenuation", "deviation"})
        want
            << QStringLiteral("plant/b1/5/%1").arg(QLatin1String(value))
            << QStringLiteral("homeassistant/sensor/plant_b1_cb6a3f24_5/%1/config").arg(QLatin1String(value));
    for (const WritableSetting& setting : kCheck.Settings())
        want << "plant/b1/5/setting/" + setting.key << "plant/b1/5/setting/" + setting.key + "/attributes"
             << "homeassistant/number/plant_b1_cb6a3f24_5/" + setting.key + "/config";
    topics.sort();
    want.sort();
    EXPECT_EQ(topics, want);
}

// Without writing, the numbers are announced empty, which takes back those of a run with it; the
// rest is announced either way.
TEST(StationEntitiesTest, withoutWritingOnlyTheNumbersAreAnnouncedEmpty) {
    const StationEntities entities(kOne, kCheck);
    for (const StationEntities::Entity& entity : entities.All()) {
        const QByteArray without = entities.Config(entity, Facts(), Language::Czech, false);
        const QByteArray with = entities.Config(entity, Facts(), Language::Czech, true);
        EXPECT_EQ(without.isEmpty(), entity.kind == Kind::Number) << entity.key.toStdString();
        EXPECT_FALSE(with.isEmpty()) << entity.key.toStdString();
    }
}
