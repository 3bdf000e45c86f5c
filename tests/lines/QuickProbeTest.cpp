// The quick probe's wait, and probes that wait only that long on a real pseudo-terminal.
#include <gtest/gtest.h>

#include "Link.h"
#include "QuickProbe.h"
#include "SimulatedLine.h"

namespace {

struct WaitCase {
    const char* name;
    int baudRate;
    int measuredMs;
    int waitMs;
    friend void PrintTo(const WaitCase& c, std::ostream* os) { *os << c.name; }
};

class QuickProbeWait : public ::testing::TestWithParam<WaitCase> {};

// The six-byte answer takes 7 ms on the wire at 9600 baud, 55 ms at 1200 and 1 ms at 115200.
TEST_P(QuickProbeWait, isTheAnswersTimeAndTheAdaptersLatencyNeverBelowTheFloor) {
    EXPECT_EQ(QuickProbeWaitMs(GetParam().baudRate, GetParam().measuredMs), GetParam().waitMs);
}

INSTANTIATE_TEST_SUITE_P(
    QuickProbe, QuickProbeWait,
    ::testing::Values(WaitCase{"nothingMeasuredAt9600", 9600, -1, 7 + kAdapterLatencyMs},
                      WaitCase{"aStationAtTheWiresPaceKeepsTheFloor", 9600, 14, 7 + kAdapterLatencyMs},
                      WaitCase{"aQuickerMeasurementKeepsTheFloor", 9600, 3, 7 + kAdapterLatencyMs},
                      WaitCase{"aSlowStationAddsTheLatencyToItsAnswer", 9600, 40, 40 - 7 + kAdapterLatencyMs},
                      WaitCase{"slowLinesWaitLonger", 1200, -1, 55 + kAdapterLatencyMs},
                      WaitCase{"fastLinesStillAllowTheLatency", 115200, -1, 1 + kAdapterLatencyMs},
                      WaitCase{"neverBeyondTheFullTimeOut", 9600, 600, 512},
                      WaitCase{"aRateOfZeroIsNoDivision", 0, -1, 512}),
    [](const auto& tested) { return std::string(tested.param.name); });

struct LateCase {
    const char* name;
    int lateMs;
    int waitMs;
    bool answered;
    friend void PrintTo(const LateCase& c, std::ostream* os) { *os << c.name; }
};

class QuickProbeLate : public ::testing::TestWithParam<LateCase> {};

TEST_P(QuickProbeLate, findsAStationThatAnswersWithinTheWaitOnly) {
    const LateCase& c = GetParam();
    sim::Options options;
    options.addresses = {0, 7};
    options.faults.lateMs = c.lateMs;
    SimulatedLine simulated;
    std::string problem;
    ASSERT_TRUE(simulated.Start(options, &problem)) << problem;
    RegulatorImage image{};
    Link link(simulated.channel, image);
    link.SetDestAddress(0);
    int spentMs = -1;
    EXPECT_EQ(ProbeWithin(link, simulated.channel, 7, c.waitMs, &spentMs), c.answered);
    EXPECT_GE(spentMs, c.answered ? c.lateMs : c.waitMs);
    EXPECT_EQ(link.GetDestAddress(), 0) << "the device address stays";
    // The usual time-out is back for the next read.
    EXPECT_TRUE(ProbeWithin(link, simulated.channel, 0, 0));
}

// Station 7 answers after the quick wait, while address 8, where nobody is, is probed.
TEST(QuickProbeStale, aLateAnswerIsNotTakenForTheNextAddress) {
    sim::Options options;
    options.addresses = {7};
    options.faults.lateMs = 100;
    SimulatedLine simulated;
    std::string problem;
    ASSERT_TRUE(simulated.Start(options, &problem)) << problem;
    RegulatorImage image{};
    Link link(simulated.channel, image);
    EXPECT_FALSE(ProbeWithin(link, simulated.channel, 7, 40));
    EXPECT_FALSE(ProbeWithin(link, simulated.channel, 8, 200));
}

INSTANTIATE_TEST_SUITE_P(QuickProbe, QuickProbeLate,
                         ::testing::Values(LateCase{"withinTheWait", 10, 60, true},
                                           LateCase{"beyondTheWait", 150, 60, false}),
                         [](const auto& tested) { return std::string(tested.param.name); });

}  // namespace
