#include <gtest/gtest.h>

#include <QList>
#include <QTime>
#include <climits>

#include "PollingSchedule.h"

namespace {

// What falls due at each tick, told the time of day as the timer's ticks find it.
struct Ticks {
    QList<int> reads;
    QList<int> lines;
};

Ticks DueAt(PollingSchedule& schedule, const QList<QTime>& times) {
    Ticks due;
    for (int i = 0; i < times.size(); ++i) {
        const PollingSchedule::Due d = schedule.Tick(times[i]);
        if (d.read) due.reads << i;
        if (d.logLine) due.lines << i;
    }
    return due;
}

QList<QTime> At(const QList<int>& seconds, const QTime& from = QTime(12, 0, 0)) {
    QList<QTime> times;
    for (int s : seconds) times << from.addSecs(s);
    return times;
}

struct ScheduleCase {
    const char* name;
    int graph;
    int file;
    QList<int> seconds;  // from 12:00:00
    QList<int> reads;
    QList<int> lines;
    friend void PrintTo(const ScheduleCase& c, std::ostream* os) { *os << c.name; }
};

class Schedules : public ::testing::TestWithParam<ScheduleCase> {};

TEST_P(Schedules, countTheChangesOfTheSecondsTheTicksSee) {
    const ScheduleCase& c = GetParam();
    PollingSchedule schedule;
    schedule.SetGraphInterval(c.graph);
    schedule.SetFileInterval(c.file);
    schedule.Prime();
    const Ticks due = DueAt(schedule, At(c.seconds));
    EXPECT_EQ(due.reads, c.reads);
    EXPECT_EQ(due.lines, c.lines);
}

INSTANTIATE_TEST_SUITE_P(
    PollingSchedule, Schedules,
    ::testing::Values(
        // Five ticks a second, as the timer gives them: one change of the seconds each second.
        ScheduleCase{"ticksWithinASecondCountOnce", 1, 1, {1, 1, 1, 1, 1, 2, 2, 3}, {0, 5, 7}, {0, 5, 7}},
        ScheduleCase{"threeAndFive", 3, 5, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, {0, 3, 6, 9}, {0, 5, 10}},
        // The clock two seconds on at one tick: still one change.
        ScheduleCase{"aLateTickCountsOnce", 2, 2, {1, 2, 4, 5, 6}, {0, 2, 4}, {0, 2, 4}},
        ScheduleCase{"belowOneIsEveryChange", 0, -7, {1, 2, 2, 3}, {0, 1, 3}, {0, 1, 3}},
        // Only the second of the minute counts: the same second an hour on is no change.
        ScheduleCase{"theSecondOfTheMinute", 1, 1, {1, 3601, 3602}, {0, 2}, {0, 2}},
        // Primed with the largest interval that fits, the counter still steps past it once.
        ScheduleCase{"largestIntervalsFireFirst", INT_MAX - 1, INT_MIN, {1, 2, 3}, {0}, {0, 1, 2}}),
    [](const ::testing::TestParamInfo<ScheduleCase>& tested) { return std::string(tested.param.name); });

// Before the first change of the seconds nothing is due: the schedule starts at second 0.
TEST(PollingScheduleTest, nothingIsDueUntilTheSecondsChange) {
    PollingSchedule schedule;
    schedule.Prime();
    EXPECT_EQ(DueAt(schedule, At({0, 0, 0})).reads, QList<int>{});
    EXPECT_EQ(DueAt(schedule, At({1})).reads, QList<int>{0});
}

// A new interval takes effect from the counters as they stand: lowered, it falls due at the next
// change; raised, the count already made goes on towards it. Priming again starts afresh.
TEST(PollingScheduleTest, changedIntervalsGoOnFromTheCountersAsTheyStand) {
    PollingSchedule schedule;
    schedule.SetGraphInterval(10);
    schedule.SetFileInterval(4);
    schedule.Prime();
    EXPECT_EQ(DueAt(schedule, At({1, 2, 3})).reads, QList<int>{0});
    schedule.SetGraphInterval(2);
    EXPECT_EQ(DueAt(schedule, At({4, 5, 6})).reads, (QList<int>{0, 2})) << "two changes counted before";

    schedule.SetFileInterval(3);  // one change counted since the last line
    EXPECT_EQ(DueAt(schedule, At({7, 8, 9})).lines, QList<int>{1});

    schedule.Prime();
    EXPECT_EQ(DueAt(schedule, At({10})).reads, QList<int>{0});
    EXPECT_EQ(schedule.GraphInterval(), 2);
    EXPECT_EQ(schedule.FileInterval(), 3);
}

}  // namespace
