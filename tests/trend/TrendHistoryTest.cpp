#include <gtest/gtest.h>

#include <QList>
#include <cmath>
#include <limits>
#include <random>
#include <utility>

#include "TrendHistory.h"

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

TrendHistory::Values All(float v) { return {v, v, v, v, v}; }

TEST(TrendHistory, keepsTheNewestReadingsByCount) {
    TrendHistory history(5, TrendHistory::kMaxAgeMs);
    for (int i = 0; i < 8; ++i) history.Add(i * 1000, All(float(i)));
    ASSERT_EQ(history.Size(), 5);
    EXPECT_EQ(history.FirstTime(), 3000);
    EXPECT_EQ(history.LastTime(), 7000);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(history.ValueAt(TrendHistory::Outdoor, i), float(i + 3));
    EXPECT_EQ(history.LowerBound(4500), 2);
    EXPECT_EQ(history.LowerBound(99999), 5);
}

TEST(TrendHistory, dropsReadingsOlderThanItsAge) {
    TrendHistory history(100, 10000);
    for (qint64 t : {0, 5000, 10000}) history.Add(t, All(1));
    EXPECT_EQ(history.Size(), 3) << "a reading exactly as old as the limit stays";
    history.Add(10001, All(2));
    EXPECT_EQ(history.Size(), 3);
    EXPECT_EQ(history.FirstTime(), 5000);
    history.AddGap(60000);  // a gap ages the rest out too
    EXPECT_EQ(history.Size(), 1);
    EXPECT_TRUE(history.IsGap(0));
}

// A day at one reading a second, and some more: the ring holds the last 86,400, reserved once.
TEST(TrendHistory, aFullDayStaysWithinItsBoundsAndMemory) {
    TrendHistory history;
    const std::size_t reserved = history.Bytes();
    const qint64 start = 1'800'000'000'000;
    for (int i = 0; i < TrendHistory::kMaxReadings + 100; ++i)
        history.Add(start + i * 1000LL, All(float(i % 50)));
    EXPECT_EQ(history.Size(), TrendHistory::kMaxReadings);
    EXPECT_EQ(history.FirstTime(), start + 100 * 1000LL);
    EXPECT_EQ(history.Bytes(), reserved) << "nothing grows after the start";
    EXPECT_LT(history.Bytes(), 30u * 1024 * 1024);
    // A reading after two days of silence: the day before is gone by age.
    history.Add(history.LastTime() + 2 * TrendHistory::kMaxAgeMs, All(1));
    EXPECT_EQ(history.Size(), 1);
}

TEST(TrendHistory, gapsAreMarkedOnceAndValuesThatAreNoNumberStayNoPoint) {
    TrendHistory history;
    history.Add(1000, {40, -3, kNaN, std::numeric_limits<float>::infinity(), 1});
    history.AddGap(2000);
    history.AddGap(3000);  // still no reading: the gap goes on
    history.Add(4000, All(2));
    ASSERT_EQ(history.Size(), 3);
    EXPECT_FALSE(history.IsGap(0)) << "a reading with some values is a reading";
    EXPECT_TRUE(std::isnan(history.ValueAt(TrendHistory::Demanded, 0)));
    EXPECT_TRUE(std::isnan(history.ValueAt(TrendHistory::Attenuation, 0))) << "infinity is no number either";
    EXPECT_TRUE(history.IsGap(1));
    EXPECT_FALSE(history.IsGap(2));
}

// The clock set back by 7 s with a jump noted, then by 2 s without: every reading keeps its own
// time, each set-back starts a stretch drawn on its own, and each is marked on the reading after it.
TEST(TrendHistory, aClockSetBackStartsAStretchAndEveryReadingKeepsItsTime) {
    TrendHistory history;
    history.Add(10000, All(1));
    history.Add(11000, All(1));
    history.AddGap(11000);
    history.NoteJump(-7000);
    history.Add(4000, All(2));
    history.Add(5000, All(2));
    history.Add(3000, All(3));

    const QList<qint64> times{10000, 11000, 11000, 4000, 5000, 3000};
    ASSERT_EQ(history.Size(), times.size());
    for (int i = 0; i < history.Size(); ++i) EXPECT_EQ(history.TimeAt(i), times[i]) << i;
    EXPECT_EQ(history.LastTime(), 3000);
    ASSERT_EQ(history.StretchCount(), 3);
    const int bounds[][2] = {{0, 3}, {3, 5}, {5, 6}};
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(history.StretchAt(k).begin, bounds[k][0]) << k;
        EXPECT_EQ(history.StretchAt(k).end, bounds[k][1]) << k;
    }
    for (int i = 0; i < history.Size(); ++i)
        EXPECT_EQ(history.JumpBefore(i), i == 3 ? -7000 : i == 5 ? -2000 : 0) << i;
    EXPECT_EQ(history.LowerBound(4500, history.StretchAt(1)), 4);
    EXPECT_EQ(history.LowerBound(4500), 6) << "the newest stretch holds only 3000";

    // In a column a second wide each stretch draws its own readings, at their own times.
    const auto before = history.Columns(TrendHistory::Water, history.StretchAt(0), 0, 11999, 12);
    const auto after = history.Columns(TrendHistory::Water, history.StretchAt(1), 0, 11999, 12);
    for (int c = 0; c < 12; ++c) {
        EXPECT_EQ(before[c].any, c == 10 || c == 11) << c;
        EXPECT_EQ(after[c].any, c == 4 || c == 5) << c;
    }
    EXPECT_EQ(after[4].first, 2);
    EXPECT_TRUE(after[4].brokenBefore);
    EXPECT_FALSE(after[5].brokenBefore);

    // Rows the ring lets go take their stretches and marks with them.
    TrendHistory small(3);
    small.Add(10000, All(1));
    small.Add(4000, All(2));
    small.Add(5000, All(2));
    EXPECT_EQ(small.StretchCount(), 2);
    small.Add(6000, All(2));
    EXPECT_EQ(small.StretchCount(), 1);
    EXPECT_EQ(small.JumpBefore(0), -6000);
    small.Add(7000, All(2));
    EXPECT_EQ(small.JumpBefore(0), 0);
}

// 100 readings, one a second, in ten columns of ten: within each a dip at its third reading and
// a peak at its eighth, which a column's extremes must keep.
TEST(TrendHistory, columnsKeepEachColumnsExtremesAndBreakAtGaps) {
    TrendHistory history;
    for (int i = 0; i < 100; ++i) {
        const float v = float(i) + (i % 10 == 7 ? 1000.0f : 0.0f) - (i % 10 == 2 ? 500.0f : 0.0f);
        history.Add(i * 1000LL, {v, kNaN, 0, 0, 0});
        if (i == 59) history.AddGap(59500);
    }
    history.Add(200000, All(5));  // beyond the span: in no column

    const auto columns = history.Columns(TrendHistory::Water, history.StretchAt(0), 0, 100000, 10);
    ASSERT_EQ(columns.size(), 10u);
    for (int c = 0; c < 10; ++c) {
        SCOPED_TRACE(c);
        ASSERT_TRUE(columns[c].any);
        EXPECT_EQ(columns[c].min, float(10 * c + 2 - 500));
        EXPECT_EQ(columns[c].max, float(10 * c + 7 + 1000));
        EXPECT_EQ(columns[c].first, float(10 * c));
        EXPECT_EQ(columns[c].last, float(10 * c + 9));
        EXPECT_EQ(columns[c].brokenBefore, c == 0 || c == 6) << "the span's start and the gap break the line";
    }
    const auto none = history.Columns(TrendHistory::Outdoor, history.StretchAt(0), 0, 100000, 10);
    for (const auto& c : none) EXPECT_FALSE(c.any) << "a series of no numbers has no points";

    // Narrower than a reading apart: a column with none between columns with one each.
    const auto sparse = history.Columns(TrendHistory::Water, history.StretchAt(0), 10000, 12000, 4);
    EXPECT_TRUE(sparse[0].any);
    EXPECT_TRUE(sparse[2].any);
    EXPECT_FALSE(sparse[1].any);
    EXPECT_FALSE(sparse[2].brokenBefore) << "readings on either side of an empty column are joined";
}

// Over wide columns the summaries of ten seconds stand for their readings: where each falls
// wholly in one column, the columns are those of every reading walked one by one, gaps, values
// that are no number, missing seconds, a ring that has dropped its oldest rows and a clock set
// back 2000 s (two stretches over the same time) included.
TEST(TrendHistory, summariesGiveTheColumnsOfTheReadingsThemselves) {
    for (const auto& [capacity, setBack] :
         {std::pair{TrendHistory::kMaxReadings, 0LL}, std::pair{5000, 0LL},
          std::pair{TrendHistory::kMaxReadings, 2'000'000LL}, std::pair{5000, 2'000'000LL}}) {
        SCOPED_TRACE(capacity);
        SCOPED_TRACE(setBack);
        TrendHistory history(capacity, TrendHistory::kMaxAgeMs);
        std::mt19937 random(7);
        std::uniform_real_distribution<float> value(-20, 80);
        std::uniform_int_distribution<int> chance(0, 999);
        const qint64 start = 1'800'000'000'000;
        for (int i = 0; i < 20000; ++i) {
            const int roll = chance(random);
            const qint64 at = start + i * 1000LL + (roll % 7) * 100 - (i >= 18000 ? setBack : 0);
            if (roll < 5)
                history.AddGap(at);
            else if (roll < 30)
                continue;  // a second with no reading
            else
                history.Add(at, {value(random), roll < 60 ? kNaN : value(random), 40, -5, value(random)});
        }
        // Columns of 40 s from whole tens of seconds: each summary within one column. From
        // before the oldest row held (a summary cut by the ring) and from the middle.
        const qint64 width = TrendHistory::kSummaryColumnMs;
        const qint64 to = start + 19000 * 1000LL;
        ASSERT_EQ(history.StretchCount(), setBack ? 2 : 1);
        for (const qint64 begin : {to - ((to - history.FirstTime()) / width + 1) * width, to - 300 * width}) {
            const int count = int((to - begin) / width);
            for (int k = 0; k < history.StretchCount(); ++k)
                for (int s = 0; s < TrendHistory::SeriesCount; ++s) {
                    SCOPED_TRACE(k);
                    const auto summarised = history.Columns(s, history.StretchAt(k), begin, to, count);
                    const auto walked = history.Columns(s, history.StretchAt(k), begin, to, count, true);
                    for (int c = 0; c < count; ++c) {
                        SCOPED_TRACE(c);
                        ASSERT_EQ(summarised[c].any, walked[c].any);
                        if (!walked[c].any) continue;
                        EXPECT_EQ(summarised[c].brokenBefore, walked[c].brokenBefore);
                        EXPECT_EQ(summarised[c].min, walked[c].min);
                        EXPECT_EQ(summarised[c].max, walked[c].max);
                        EXPECT_EQ(summarised[c].first, walked[c].first);
                        EXPECT_EQ(summarised[c].last, walked[c].last);
                    }
                }
        }
    }
}

}  // namespace
