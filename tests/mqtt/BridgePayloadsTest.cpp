/*
 * Pins the text and JSON that the bridge publishes for Home Assistant: readings, entity
 * announcements, setting states and command results. The tests call the BridgePayloads functions
 * directly, without a broker, and compare either the returned text or single fields of the parsed
 * JSON. ReadingOf turns raw floats into shown values, and State and ValueText then work from that
 * result. The writable settings come from the shared kCheck, which is only read.
 */
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimeZone>
#include <cmath>

#include "BridgePayloads.h"
#include "BridgeTopics.h"
#include "CommandCheck.h"

namespace {
// The built-in settings.
const CommandCheck kCheck;
// Bad JSON does not stop the test: the bytes are printed, an empty object comes back, and checks
// for expected fields fail after it.
QJsonObject Parse(const QByteArray& bytes) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << bytes.toStdString();
    return document.object();
}

// A fixed offset of 3600 seconds instead of the machine's zone, so the expected +01:00 holds
// wherever the tests run.
const QDateTime kTime(QDate(2026, 12, 16), QTime(8, 30, 5), QTimeZone(3600));
}  // namespace

// The deviation is taken from the two values as shown, as the main window takes it.
TEST(BridgePayloadsTest, deviationIsTheDifferenceOfTheRoundedValues) {
    // Only the first row tells the two ways apart: -3.74 and 4.44, the plain differences of the
    // next two, round to the expected texts as well. A value that is not a number leaves the
    // deviation empty.
    const struct {
        float water, demanded;
        const char* deviation;
    } cases[] = {
        {50.04f, 49.96f, "0.0"},  // 50.0 - 50.0, not 0.08 rounded to 0.1
        {41.26f, 45.0f, "-3.7"},  // 41.3 - 45.0
        {60.0f, 55.56f, "4.4"},   // 60.0 - 55.6
        {std::nanf(""), 45.0f, ""},
    };
    for (const auto& c : cases) {
        MeasurementsData m{};
        m.WaterTemp = c.water;
        m.SetpointTemp = c.demanded;
        EXPECT_EQ(BridgePayloads::ReadingOf(m, kTime).deviation, QString::fromUtf8(c.deviation)) << c.water;
    }
}

TEST(BridgePayloadsTest, stateHoldsTheFiveValuesAndTheTimeWithItsZone) {
    MeasurementsData m{};
    m.WaterTemp = 41.26f;
    m.OutdoorTemp = -3.04f;
    m.SetpointTemp = 45.0f;
    m.Attenuation = std::nanf("");
    // State and ValueText share this one reading, so 41.26 is 41.3 in the combined state and in
    // the value's own topic.
    const BridgeReading reading = BridgePayloads::ReadingOf(m, kTime);
    const QJsonObject state = Parse(BridgePayloads::State(reading));
    EXPECT_EQ(state.value("water").toDouble(), 41.3);
    EXPECT_EQ(state.value("outdoor").toDouble(), -3.0);
    EXPECT_EQ(state.value("demanded").toDouble(), 45.0);
    EXPECT_TRUE(state.value("attenuation").isNull());
    EXPECT_EQ(state.value("deviation").toDouble(), -3.7);
    EXPECT_EQ(state.value("time").toString(), "2026-12-16T08:30:05+01:00");
    // A value's own topic: the number as shown, or what Home Assistant takes as unknown.
    EXPECT_EQ(BridgePayloads::ValueText(reading.water), "41.3");
    EXPECT_EQ(BridgePayloads::ValueText(reading.attenuation), "None");
}

// Topics use the prefix site/b1 as it is, while ids turn the slash into an underscore and add
// eight characters. Home Assistant knows an entity by its unique_id, so building it differently
// would create new entities beside the old ones.
TEST(BridgePayloadsTest, sensorConfigIsHomeAssistantsTemperatureSensorOfTheDevice) {
    const BridgeTopics topics(QStringLiteral("site/b1"), QStringLiteral("homeassistant"));
    const RegulatorFacts facts{QStringLiteral("ZORVAN VEDU – ekvitermní regulátor"),
                               QStringLiteral("Verze 2.14"), 5};
    const QJsonObject c = Parse(BridgePayloads::SensorConfig(topics, facts, BridgePayloads::kValues[1]));
    EXPECT_EQ(c.value("name").toString(), QString::fromUtf8("Venkovní teplota"));
    EXPECT_EQ(c.value("unique_id").toString(), "site_b1_de21389a_outdoor");
    EXPECT_EQ(c.value("state_topic").toString(), "site/b1/outdoor");
    EXPECT_EQ(c.value("unit_of_measurement").toString(), QString::fromUtf8("°C"));
    EXPECT_EQ(c.value("device_class").toString(), "temperature");
    EXPECT_EQ(c.value("state_class").toString(), "measurement");
    EXPECT_EQ(c.value("availability_topic").toString(), "site/b1/availability");
    EXPECT_EQ(c.value("payload_available").toString(), "online");
    EXPECT_EQ(c.value("payload_not_available").toString(), "offline");
    // A sensor is only read, so its config must not offer a topic for commands.
    EXPECT_FALSE(c.contains("command_topic"));
    const QJsonObject device = c.value("device").toObject();
    EXPECT_EQ(device.value("identifiers").toArray(), QJsonArray{"site_b1_de21389a"});
    EXPECT_EQ(device.value("name").toString(), facts.type);
    EXPECT_EQ(device.value("sw_version").toString(), facts.version);
}

// A prefix without a slash goes into the ids unchanged. The setting's key leads to three topics:
// set/ for commands, setting/ for the state, and attributes below the state.
TEST(BridgePayloadsTest, numberConfigCarriesTheSettingsRangeAndItsTopics) {
    const BridgeTopics topics(QStringLiteral("kalvetra"), QStringLiteral("homeassistant"));
    const RegulatorFacts facts{QStringLiteral("ZORVAN VEDU"), QStringLiteral("Verze 2.14"), 0};
    const WritableSetting* shift = kCheck.Find(QStringLiteral("shift_tue_3"));
    // The pointer is dereferenced below, so a key that is not found has to end the test here.
    ASSERT_NE(shift, nullptr);
    const QJsonObject c = Parse(BridgePayloads::NumberConfig(topics, facts, *shift));
    EXPECT_EQ(c.value("unique_id").toString(), "kalvetra_shift_tue_3");
    EXPECT_EQ(c.value("command_topic").toString(), "kalvetra/set/shift_tue_3");
    EXPECT_EQ(c.value("state_topic").toString(), "kalvetra/setting/shift_tue_3");
    EXPECT_EQ(c.value("min").toDouble(), -50);
    EXPECT_EQ(c.value("max").toDouble(), 50);
    EXPECT_EQ(c.value("step").toDouble(), 0.1);
    // A value the regulator holds outside the range: state "None", the value in the attributes.
    EXPECT_EQ(c.value("payload_reset").toString(), "None");
    EXPECT_EQ(c.value("json_attributes_topic").toString(), "kalvetra/setting/shift_tue_3/attributes");
    EXPECT_EQ(c.value("unit_of_measurement").toString(), QString::fromUtf8("°C"));
    EXPECT_EQ(c.value("availability_topic").toString(), "kalvetra/availability");
    EXPECT_EQ(c.value("device").toObject().value("identifiers").toArray(), QJsonArray{"kalvetra"});
}

// Home Assistant shows the names in the language asked; Czech, as the windows, unless English.
TEST(BridgePayloadsTest, entitiesAreNamedInTheLanguageAsked) {
    const BridgeTopics topics(QStringLiteral("kalvetra"), QStringLiteral("homeassistant"));
    const RegulatorFacts facts{QStringLiteral("ZORVAN VEDU"), QStringLiteral("Verze 2.14"), 0};
    const auto name = [](const QByteArray& config) { return Parse(config).value("name").toString(); };
    const WritableSetting* shift = kCheck.Find(QStringLiteral("shift_wed_2"));
    const WritableSetting* curve = kCheck.Find(QStringLiteral("water_at_20"));
    ASSERT_NE(shift, nullptr);
    ASSERT_NE(curve, nullptr);
    // Entries are taken by position, 1 for the outdoor temperature and 4 for the deviation, so the
    // order of kValues matters here.
    const BridgePayloads::Value& outdoor = BridgePayloads::kValues[1];
    const BridgePayloads::Value& deviation = BridgePayloads::kValues[4];

    EXPECT_EQ(name(BridgePayloads::SensorConfig(topics, facts, outdoor)),
              QString::fromUtf8("Venkovní teplota"));
    EXPECT_EQ(name(BridgePayloads::LinkConfig(topics, facts)), QString::fromUtf8("Spojení"));
    EXPECT_EQ(name(BridgePayloads::NumberConfig(topics, facts, *shift)),
              QString::fromUtf8("Posuv Středa úroveň 2"));

    const Language en = Language::English;
    EXPECT_EQ(name(BridgePayloads::SensorConfig(topics, facts, outdoor, en)), "Outdoor temperature");
    EXPECT_EQ(name(BridgePayloads::SensorConfig(topics, facts, deviation, en)), "Deviation");
    EXPECT_EQ(name(BridgePayloads::LinkConfig(topics, facts, en)), "Link");
    EXPECT_EQ(name(BridgePayloads::RefreshConfig(topics, facts, en)), "Read values");
    EXPECT_EQ(name(BridgePayloads::NumberConfig(topics, facts, *shift, en)), "Shift Wednesday level 2");
    EXPECT_EQ(name(BridgePayloads::NumberConfig(topics, facts, *curve, en)),
              QString::fromUtf8("Water temperature at 20 °C outdoors"));
    // Ids and topics do not change with the language: the entities stay the same ones.
    EXPECT_EQ(Parse(BridgePayloads::NumberConfig(topics, facts, *shift, en)).value("unique_id"),
              Parse(BridgePayloads::NumberConfig(topics, facts, *shift)).value("unique_id"));

    // Finds a name left in Czech by its accented letters; one without them would pass. The degree
    // sign is not among them, so "20 °C" is fine in an English name.
    static const QString czechLetters = QString::fromUtf8("áčďéěíňóřšťúůýžÁČĎÉĚÍŇÓŘŠŤÚŮÝŽ");
    // Runs over the whole table, so a setting added without an English name fails here.
    for (const WritableSetting& setting : kCheck.Settings()) {
        SCOPED_TRACE(setting.key.toStdString());
        ASSERT_FALSE(setting.englishName.isEmpty());
        for (QChar c : setting.englishName)
            EXPECT_FALSE(czechLetters.contains(c)) << setting.englishName.toStdString();
    }
}

// 0.1f widened to a double is about 0.10000000149, and those extra digits must not reach the
// topic. A whole number loses its decimals, so 60.0f gives "60", while a reading's deviation keeps
// them, as in "0.0".
TEST(BridgePayloadsTest, aSettingsStateGivesTheFloatBackWithoutNoise) {
    EXPECT_EQ(BridgePayloads::SettingText(55.5f), "55.5");
    EXPECT_EQ(BridgePayloads::SettingText(0.1f), "0.1");
    EXPECT_EQ(BridgePayloads::SettingText(-12.3f), "-12.3");
    EXPECT_EQ(BridgePayloads::SettingText(60.0f), "60");
}

// Home Assistant drops a state outside the number's min and max and keeps the one before: such a
// value goes out as unknown, and what the regulator holds in the attributes.
TEST(BridgePayloadsTest, aHeldValueOutsideTheRangeIsUnknownAndKeptInTheAttributes) {
    const WritableSetting* curve = kCheck.Find(QStringLiteral("water_at_0"));
    const WritableSetting* shift = kCheck.Find(QStringLiteral("shift_sun_4"));
    ASSERT_NE(curve, nullptr);
    ASSERT_NE(shift, nullptr);
    // State and attributes come from separate calls and have to agree: "None" goes with in_range
    // false. The curve takes 0.1 and 100 but not -0.5 or 500. NaN compares false with any limit,
    // so a test for "below min or above max" alone would let it in. JSON has no number for NaN or
    // infinity, so those are held as text.
    const struct {
        const WritableSetting* setting;
        float value;
        const char* state;
        const char* attributes;
    } cases[] = {
        {curve, 61.5f, "61.5", R"({"held":61.5,"in_range":true})"},
        {curve, 0.1f, "0.1", R"({"held":0.1,"in_range":true})"},
        {curve, 100.0f, "100", R"({"held":100,"in_range":true})"},
        {curve, 500.0f, "None", R"({"held":500,"in_range":false})"},
        {curve, -0.5f, "None", R"({"held":-0.5,"in_range":false})"},
        {shift, -50.0f, "-50", R"({"held":-50,"in_range":true})"},
        {shift, 50.5f, "None", R"({"held":50.5,"in_range":false})"},
        {curve, std::nanf(""), "None", R"({"held":"nan","in_range":false})"},
        {curve, -INFINITY, "None", R"({"held":"-inf","in_range":false})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attributes);
        EXPECT_EQ(BridgePayloads::SettingState(*c.setting, c.value), c.state);
        // The bytes are compared unparsed, so the key order and the compact form count too.
        EXPECT_EQ(BridgePayloads::SettingAttributes(*c.setting, c.value), c.attributes);
    }
}

// The echoed payload is limited: of 200 characters the first 64 stay and an ellipsis follows, 65
// in all, so a reader can see that something was cut.
TEST(BridgePayloadsTest, resultRepeatsThePayloadCutShort) {
    const QJsonObject r =
        Parse(BridgePayloads::Result(QStringLiteral("water_at_0"), QByteArray(200, 'x'),
                                     QStringLiteral("invalid"), QStringLiteral("not a number"), kTime));
    EXPECT_EQ(r.value("field").toString(), "water_at_0");
    EXPECT_EQ(r.value("payload").toString(), QString(64, QLatin1Char('x')) + QString::fromUtf8("…"));
    EXPECT_EQ(r.value("result").toString(), "invalid");
    EXPECT_EQ(r.value("message").toString(), "not a number");
    EXPECT_EQ(r.value("time").toString(), "2026-12-16T08:30:05+01:00");
}
