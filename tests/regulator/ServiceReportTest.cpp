// The service report's clock: the regulator's against the computer's.
#include <gtest/gtest.h>

#include <QDateTime>

#include "ServiceReport.h"

namespace {

// Checks how the service report words the gap between the regulator's clock and the computer's.
// Clock builds a regulator reading from plain numbers, the year as two digits, so that 27 stands
// against the computer's 2027. The table of cases hands such readings to ClockComparison directly.
// The last test puts one into a ReportHeader, looks for the same wording in the joined
// ReportSections, then takes the reading away.
ClockData Clock(int hour, int minute, int second, int day, int month, int year) {
    ClockData clock{};
    clock.Hour = static_cast<std::uint8_t>(hour);
    clock.Minute = static_cast<std::uint8_t>(minute);
    clock.Second = static_cast<std::uint8_t>(second);
    clock.Day = static_cast<std::uint8_t>(day);
    clock.Month = static_cast<std::uint8_t>(month);
    clock.Year = static_cast<std::uint8_t>(year);
    // The same weekday goes with each date, though 31 December 2026 is a Thursday, so the expected
    // texts rest on date and time alone.
    clock.Weekday = 1;
    return clock;
}

struct ComparisonCase {
    const char* name;
    ClockData regulator;
    const char* said;
};

class ClockAgainstComputer : public ::testing::TestWithParam<ComparisonCase> {};

// The computer reads 4 January 2027, 14:02:11.
TEST_P(ClockAgainstComputer, saysHowFarTheRegulatorIsAheadOrBehind) {
    const QDateTime computer(QDate(2027, 1, 4), QTime(14, 2, 11));
    EXPECT_EQ(ClockComparison(GetParam().regulator, computer).toStdString(), GetParam().said);
}

// Hours run on past 24: from 31 December 23:00:00 to 4 January 14:02:11 is 72:00:00 plus 15:02:11,
// hence 87:02:11.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClockAgainstComputer,
    ::testing::Values(
        ComparisonCase{"same", Clock(14, 2, 11, 4, 1, 27), "shodné s počítačem"},
        ComparisonCase{"ahead", Clock(14, 5, 23, 4, 1, 27), "regulátor jde o 0:03:12 napřed"},
        ComparisonCase{"behindAcrossTheYear", Clock(23, 0, 0, 31, 12, 26), "regulátor jde o 87:02:11 pozadu"},
        ComparisonCase{"daysBehind", Clock(14, 2, 11, 1, 1, 27), "regulátor jde o 72:00:00 pozadu"},
        ComparisonCase{"noSuchDate", Clock(14, 2, 11, 31, 2, 27),
                       "hodiny regulátoru neukazují platné datum a čas"},
        ComparisonCase{"noSuchHour", Clock(25, 0, 0, 4, 1, 27),
                       "hodiny regulátoru neukazují platné datum a čas"}),
    [](const auto& tested) { return std::string(tested.param.name); });

// The report's clock section states both clocks and the difference, or that the clock could not
// be read.
TEST(ServiceReport, clockSectionStatesBothClocksAndTheDifference) {
    RegulatorImage image{};
    ReportHeader header;
    header.time = QDateTime(QDate(2027, 1, 4), QTime(14, 2, 11));
    // 30 seconds short of the computer's 14:02:11.
    header.regulatorClock = Clock(14, 1, 41, 4, 1, 27);
    header.clockReadAt = header.time;
    const QString report = ReportSections(header, image).join(QString());
    EXPECT_TRUE(report.contains(QStringLiteral("Hodiny regulátoru při tisku"))) << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("14:01:41, 4. 1. 2027")));
    EXPECT_TRUE(report.contains(QStringLiteral("Čas počítače")));
    EXPECT_TRUE(report.contains(QStringLiteral("regulátor jde o 0:00:30 pozadu")));

    // clockReadAt stays set, so the empty reading alone has to bring up the unread text.
    header.regulatorClock.reset();
    const QString unread = ReportSections(header, image).join(QString());
    EXPECT_TRUE(unread.contains(QStringLiteral("nepřečteny: regulátor neodpověděl")));
    EXPECT_FALSE(unread.contains(QStringLiteral("Rozdíl")));
}

}  // namespace
