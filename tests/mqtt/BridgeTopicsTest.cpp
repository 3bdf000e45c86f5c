/*
 * Pins down how BridgeTopics turns a topic prefix and a discovery prefix into MQTT topics, node
 * ids and unique ids, and how it reads a command's key back out of a topic. NodeId and
 * PrefixProblem are tried on bare strings, the rest on objects built from both prefixes. The
 * expected ids are literals because Home Assistant knows an entity by its unique id: a change in
 * cleaning or hashing would turn existing entities into new ones.
 */
#include <gtest/gtest.h>

#include "BridgeTopics.h"

// A prefix that cleaning changes gets the first 8 hex digits of its SHA-1 (as sha1sum gives them).
TEST(BridgeTopicsTest, nodeIdKeepsOnlyWhatHomeAssistantTakesInIdsAndNeverJoinsTwoPrefixes) {
    // The hash is taken of the prefix as given, not of its cleaned text: "plant/b1" and "Plant/B1"
    // both clean to plant_b1 but end in different digits. Replacement goes by character, not by
    // byte, so the two UTF-8 bytes of "ů" become a single underscore.
    const struct {
        const char* prefix;
        const char* node;
    } cases[] = {
        {"kalvetra", "kalvetra"},
        {"plant_b1", "plant_b1"},
        {"boiler-1", "boiler-1"},
        {"plant/b1", "plant_b1_cb6a3f24"},
        {"Plant/B1", "plant_b1_644ab5fa"},
        {"Plant/Boiler-1", "plant_boiler-1_535491b8"},
        {"dům/kotel 2", "d_m_kotel_2_1fd9818e"},
        {"a.b", "a_b_69f6642c"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BridgeTopics::NodeId(QString::fromUtf8(c.prefix)), QString::fromUtf8(c.node)) << c.prefix;
}

TEST(BridgeTopicsTest, prefixesThatCleanAlikeGetTheirOwnIdsAndClientIds) {
    const BridgeTopics slash(QStringLiteral("plant/b1"), QStringLiteral("homeassistant"));
    const BridgeTopics underscore(QStringLiteral("plant_b1"), QStringLiteral("homeassistant"));
    const BridgeTopics upper(QStringLiteral("Plant/B1"), QStringLiteral("homeassistant"));
    for (const BridgeTopics* a : {&slash, &underscore, &upper})
        for (const BridgeTopics* b : {&slash, &underscore, &upper}) {
            // Compares addresses, so that only an object paired with itself is skipped.
            if (a == b) continue;
            EXPECT_NE(a->Node(), b->Node());
            EXPECT_NE(a->UniqueId("water"), b->UniqueId("water"));
            EXPECT_NE(a->Config("number", "water_at_0"), b->Config("number", "water_at_0"));
        }
}

TEST(BridgeTopicsTest, aPrefixIsTopicLevelsWithoutWildcardsOrTheBrokersOwn) {
    const struct {
        const char* prefix;
        const char* problem;  // a word of what is wrong; empty for a valid prefix
    } cases[] = {
        {"kalvetra", ""},
        {"site/boiler1", ""},
        {"a$b/c$", ""},
        {"", "empty"},
        {"/kalvetra", "level is empty"},
        {"kalvetra/", "level is empty"},
        {"a//b", "level is empty"},
        {"kal+vetra", "wildcards"},
        {"kalvetra/#", "wildcards"},
        {"$SYS/x", "'$'"},
        {"$share/g/kalvetra", "'$'"},
        {"site/$boiler", "'$'"},
    };
    for (const auto& c : cases) {
        const QString problem = BridgeTopics::PrefixProblem(QString::fromUtf8(c.prefix));
        // Valid prefixes need their own branch: every string contains the empty string, so the
        // check below would pass whatever problem was reported.
        if (*c.problem == 0)
            EXPECT_TRUE(problem.isEmpty()) << c.prefix << ": " << problem.toStdString();
        else
            EXPECT_TRUE(problem.contains(QLatin1String(c.problem)))
                << c.prefix << ": " << problem.toStdString();
    }
}

TEST(BridgeTopicsTest, topicsLieUnderThePrefixAndConfigsUnderTheDiscoveryPrefix) {
    // The prefix keeps its two levels in the bridge's own topics, but is folded into the single
    // level site_boiler1_a9aafd03 in the config topic, where discovery has room for one node id.
    const BridgeTopics topics(QStringLiteral("site/boiler1"), QStringLiteral("ha"));
    EXPECT_EQ(topics.State(), "site/boiler1/state");
    EXPECT_EQ(topics.Value("water"), "site/boiler1/water");
    EXPECT_EQ(topics.Availability(), "site/boiler1/availability");
    EXPECT_EQ(topics.Command("water_at_0"), "site/boiler1/set/water_at_0");
    EXPECT_EQ(topics.Setting("water_at_0"), "site/boiler1/setting/water_at_0");
    EXPECT_EQ(topics.SettingAttributes("water_at_0"), "site/boiler1/setting/water_at_0/attributes");
    EXPECT_EQ(topics.Config("sensor", "water"), "ha/sensor/site_boiler1_a9aafd03/water/config");
    EXPECT_EQ(topics.UniqueId("water"), "site_boiler1_a9aafd03_water");
}

TEST(BridgeTopicsTest, twoBridgesOnTwoBusesGetDistinctIds) {
    const BridgeTopics first(QStringLiteral("kalvetra/bus1"), QStringLiteral("homeassistant"));
    const BridgeTopics second(QStringLiteral("kalvetra/bus2"), QStringLiteral("homeassistant"));
    EXPECT_NE(first.UniqueId("water"), second.UniqueId("water"));
    EXPECT_NE(first.Config("sensor", "water"), second.Config("sensor", "water"));
}

TEST(BridgeTopicsTest, commandKeyIsTakenOnlyFromThisBridgesSetTopics) {
    const BridgeTopics topics(QStringLiteral("kalvetra"), QStringLiteral("homeassistant"));
    // The match has to end at a level's boundary: "setting" begins with "set" and "kalvetra2" with
    // "kalvetra", yet neither is a command here. A key is one level, so "a/b" gives none.
    const struct {
        const char* topic;
        const char* key;
    } cases[] = {
        {"kalvetra/set/water_at_0", "water_at_0"},
        {"kalvetra/set/shift_mon_1", "shift_mon_1"},
        {"kalvetra/set/a/b", ""},
        {"kalvetra/setting/water_at_0", ""},
        {"other/set/water_at_0", ""},
        {"kalvetra2/set/water_at_0", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(topics.CommandKey(c.topic), QString::fromUtf8(c.key)) << c.topic;
}
