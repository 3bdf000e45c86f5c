#include <gtest/gtest.h>

#include <QStringList>
#include <cmath>
#include <limits>

#include "CzechLocale.h"
#include "QtPrinters.h"
#include "ShownReading.h"

namespace {

constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

MeasurementsData Measured(float water, float outdoor, float demanded, float attenuation) {
    MeasurementsData m{};
    m.WaterTemp = water;
    m.OutdoorTemp = outdoor;
    m.SetpointTemp = demanded;
    m.Attenuation = attenuation;
    return m;
}

struct ReadingCase {
    const char* name;
    float water, outdoor, demanded, attenuation;
    QStringList texts;  // the five, with the Czech decimal comma
    bool deviationKnown;
    friend void PrintTo(const ReadingCase& c, std::ostream* os) { *os << c.name; }
};

class ShownReadings : public ::testing::TestWithParam<ReadingCase> {
protected:
    CzechLocale czech;
};

TEST_P(ShownReadings, showOneDecimalAndTheDeviationOfTheShownValues) {
    const ReadingCase& c = GetParam();
    const ShownReading reading(Measured(c.water, c.outdoor, c.demanded, c.attenuation));
    EXPECT_EQ(reading.Texts(), c.texts);
    EXPECT_EQ(reading.Known(ShownReading::Deviation), c.deviationKnown);
    EXPECT_EQ(std::isnan(reading.Number(ShownReading::Deviation)), !c.deviationKnown);
}

INSTANTIATE_TEST_SUITE_P(
    Values, ShownReadings,
    ::testing::Values(
        ReadingCase{"rounded", 45.26f, -3.0f, 40.04f, -5.0f, {"45,3", "-3,0", "40,0", "-5,0", "5,3"}, true},
        // 50.0 - 50.0 as shown, not the 0.08 read rounded to 0.1.
        ReadingCase{
            "ofTheShownValues", 50.04f, 1.0f, 49.96f, 0.0f, {"50,0", "1,0", "50,0", "0,0", "0,0"}, true},
        ReadingCase{
            "negative", 41.26f, -12.36f, 45.0f, 0.04f, {"41,3", "-12,4", "45,0", "0,0", "-3,7"}, true},
        ReadingCase{"exponentForm",
                    123456.7f,
                    0.0f,
                    40.0f,
                    0.0f,
                    {"1,2346E+05", "0,0", "40,0", "0,0", "1,2342E+05"},
                    true},
        ReadingCase{"noWater", kNan, 5.0f, 40.0f, 0.0f, {"NAN", "5,0", "40,0", "0,0", "NAN"}, false},
        // Infinite less a number is no deviation either: "NAN", as the window has always shown.
        ReadingCase{"infiniteWater", kInf, 5.0f, 40.0f, 0.0f, {"INF", "5,0", "40,0", "0,0", "NAN"}, false},
        ReadingCase{
            "infiniteDemanded", 41.0f, kNan, -kInf, kInf, {"41,0", "NAN", "-INF", "INF", "NAN"}, false},
        // Each value fits a float; their difference does not.
        ReadingCase{"beyondAFloat",
                    3e38f,
                    0.0f,
                    -3e38f,
                    0.0f,
                    {"3,0000E+38", "0,0", "-3,0000E+38", "0,0", "NAN"},
                    false}),
    [](const ::testing::TestParamInfo<ReadingCase>& tested) { return std::string(tested.param.name); });

// The trend and the chart take the numbers: the four as read, not rounded; none for what is not
// a finite number.
TEST(ShownReadingTest, numbersAreTheValuesAsReadAndNoneForWhatIsNoNumber) {
    const ShownReading reading(Measured(45.26f, kInf, 40.04f, kNan));
    EXPECT_EQ(reading.Number(ShownReading::Water), 45.26f);
    EXPECT_EQ(reading.Number(ShownReading::Demanded), 40.04f);
    EXPECT_EQ(reading.Number(ShownReading::Deviation), 45.3f - 40.0f);
    EXPECT_TRUE(std::isnan(reading.Number(ShownReading::Outdoor))) << "infinity is no number to draw";
    EXPECT_TRUE(std::isnan(reading.Number(ShownReading::Attenuation)));
    EXPECT_TRUE(reading.Known(ShownReading::Water));
    EXPECT_FALSE(reading.Known(ShownReading::Outdoor));
    EXPECT_FALSE(reading.Known(ShownReading::Attenuation));
}

// The same digits whatever the locale: the window shows the user's, the bridge and `monitor
// --json` the point.
TEST(ShownReadingTest, theDeviationIsTheSameInEveryLocale) {
    const QLocale czech(QLocale::Czech, QLocale::CzechRepublic);
    const QLocale german(QLocale::German, QLocale::Germany);
    for (int tenths = -600; tenths <= 1300; tenths += 7) {
        const ShownReading reading(Measured(tenths / 10.0f + 0.04f, 0.0f, 45.55f - tenths / 100.0f, 0.0f));
        const QString c = reading.Text(ShownReading::Deviation, QLocale::c());
        ASSERT_TRUE(reading.Known(ShownReading::Deviation)) << tenths;
        ASSERT_EQ(reading.Text(ShownReading::Deviation, czech), QString(c).replace('.', ',')) << tenths;
        ASSERT_EQ(reading.Text(ShownReading::Deviation, german), QString(c).replace('.', ',')) << tenths;
        const double water = reading.Text(ShownReading::Water, QLocale::c()).toDouble();
        const double demanded = reading.Text(ShownReading::Demanded, QLocale::c()).toDouble();
        ASSERT_NEAR(c.toDouble(), water - demanded, 1e-9) << tenths;
    }
}

}  // namespace
