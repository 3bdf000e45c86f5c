#include <gtest/gtest.h>

#include <map>

#include "StationList.h"
#include "StationSchedule.h"

using namespace std::chrono_literals;

namespace {
using Clock = StationSchedule::Clock;
const Clock::time_point t0{};
}  // namespace

TEST(StationListTest, takesOneAddressAListOrAll) {
    const struct {
        const char* text;
        bool ok;
        std::vector<int> addresses;
        bool all;
    } cases[] = {
        {"5", true, {5}, false},        {"1,5,17", true, {1, 5, 17}, false},
        {"17,1", true, {17, 1}, false}, {"0,126", true, {0, 126}, false},
        {"all", true, {}, true},        {"1,127", false, {}, false},
        {"1,1", false, {}, false},      {"1,,5", false, {}, false},
        {"1, 5", false, {}, false},     {"1,-5", false, {}, false},
        {"1,+5", false, {}, false},     {"", false, {}, false},
        {"ALL", false, {}, false},      {"all,5", false, {}, false},
    };
    for (const auto& c : cases) {
        const auto list = StationList::Parse(QString::fromLatin1(c.text));
        ASSERT_EQ(list.has_value(), c.ok) << c.text;
        if (!list) continue;
        EXPECT_EQ(list->addresses, c.addresses) << c.text;
        EXPECT_EQ(list->all, c.all) << c.text;
    }
    EXPECT_FALSE(StationList::Parse("5")->Several());
    EXPECT_TRUE(StationList::Parse("1,5")->Several());
    EXPECT_TRUE(StationList::Parse("all")->Several());
}

// As the stations window takes them: any run of commas, semicolons and spaces between, one typed
// twice taken once, nothing typed an empty list; the first part that is no address is named.
TEST(StationListTest, typedAddressesTakeAnySeparatorAndNameWhatIsNoAddress) {
    const struct {
        const char* text;
        StationList::Form form;
        std::optional<std::vector<int>> addresses;
        const char* wrong;
    } cases[] = {
        {"5;1  5,", StationList::Form::Typed, std::vector<int>{5, 1}, ""},
        {" 17 , 1 ", StationList::Form::Typed, std::vector<int>{17, 1}, ""},
        {"", StationList::Form::Typed, std::vector<int>{}, ""},
        {"+5", StationList::Form::Typed, std::vector<int>{5}, ""},
        {"5, 1 x", StationList::Form::Typed, std::nullopt, "x"},
        {"1 127", StationList::Form::Typed, std::nullopt, "127"},
        {"all", StationList::Form::Typed, std::nullopt, "all"},
        {"1,1", StationList::Form::Option, std::nullopt, "1"},
        {"1,,5", StationList::Form::Option, std::nullopt, ""},
        {"1,+5", StationList::Form::Option, std::nullopt, "+5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        QString wrong = QStringLiteral("untouched");
        const auto list = StationList::Parse(QString::fromLatin1(c.text), c.form, &wrong);
        ASSERT_EQ(list.has_value(), c.addresses.has_value());
        if (list) {
            EXPECT_EQ(list->addresses, *c.addresses);
            EXPECT_FALSE(list->all);
            EXPECT_EQ(wrong, QStringLiteral("untouched"));
        } else {
            EXPECT_EQ(wrong, QString::fromLatin1(c.wrong));
        }
    }
}

// Three stations read in turn, faster than the interval allows: each once a round, in order.
TEST(StationScheduleTest, stationsTakeTurnsInTheOrderGiven) {
    StationSchedule schedule(1000ms);
    for (int a : {5, 1, 17}) schedule.Add(a, t0);
    schedule.Add(1, t0 + 500ms);  // known already: stays due at t0
    std::vector<int> order;
    Clock::time_point now = t0;
    for (int i = 0; i < 6; ++i) {
        now = std::max(now, schedule.NextDue());
        const int due = schedule.Due(now);
        ASSERT_NE(due, -1);
        order.push_back(due);
        schedule.Read(due, true, now, now + 50ms);
        now += 50ms;
    }
    EXPECT_EQ(order, (std::vector<int>{5, 1, 17, 5, 1, 17}));
    // Nothing is due between the rounds.
    EXPECT_EQ(schedule.Due(t0 + 999ms), -1);
    EXPECT_EQ(schedule.NextDue(), t0 + 2000ms);
}

// A station that stops answering is asked after 2, 4, 8 ... intervals, at most a minute apart;
// the others keep their interval; one answer puts it back on the interval.
TEST(StationScheduleTest, aSilentStationIsAskedLessOftenUntilItAnswers) {
    StationSchedule schedule(1000ms);
    schedule.Add(1, t0);
    schedule.Add(2, t0);
    std::vector<Clock::time_point> asked;
    Clock::time_point now = t0;
    int answeredOther = 0;
    while (now < t0 + 200s) {
        now = std::max(now, schedule.NextDue());
        const int due = schedule.Due(now);
        if (due == 1) {
            asked.push_back(now);
            schedule.Read(1, false, now, now + 500ms);  // a time-out
            now += 500ms;
        } else {
            ++answeredOther;
            schedule.Read(2, true, now, now + 50ms);
            now += 50ms;
        }
    }
    ASSERT_GE(asked.size(), 7u);
    const std::vector<std::chrono::milliseconds> gaps{2500ms, 4500ms, 8500ms, 16500ms, 32500ms, 60500ms};
    for (std::size_t i = 0; i < gaps.size(); ++i)
        EXPECT_EQ(std::chrono::duration_cast<std::chrono::milliseconds>(asked[i + 1] - asked[i]), gaps[i])
            << "gap " << i;
    EXPECT_EQ(schedule.Failures(1), static_cast<int>(asked.size()));
    // The other station kept its interval, one read a second, each time-out in its way putting
    // off one read at most.
    EXPECT_GE(answeredOther, 200 - static_cast<int>(asked.size()) - 1);
    EXPECT_LE(answeredOther, 201);

    schedule.MakeDue(1, now);
    EXPECT_EQ(schedule.Due(now), 1);
    schedule.Read(1, true, now, now + 50ms);
    EXPECT_EQ(schedule.Failures(1), 0);
    EXPECT_TRUE(schedule.NextDue() <= now + 1050ms);
}

// With an interval longer than a minute, a silent station is still asked once an interval.
TEST(StationScheduleTest, theBackOffNeverExceedsALongInterval) {
    StationSchedule schedule(120s);
    schedule.Add(3, t0);
    schedule.Read(3, false, t0, t0 + 500ms);
    EXPECT_EQ(schedule.NextDue(), t0 + 500ms + 120s);
    schedule.Read(3, false, t0 + 120500ms, t0 + 121s);
    EXPECT_EQ(schedule.NextDue(), t0 + 121s + 120s);
}

// Four stations read back to back (a round longer than the interval) and a silent fifth: each of
// the four gets the same share of the line, whatever its place in the list.
TEST(StationScheduleTest, stationsReadBackToBackShareTheLineEvenly) {
    StationSchedule schedule(100ms);
    for (int a : {1, 2, 3, 4, 5}) schedule.Add(a, t0);
    std::map<int, int> reads;
    Clock::time_point now = t0;
    while (now < t0 + 20s) {
        now = std::max(now, schedule.NextDue());
        const int due = schedule.Due(now);
        const auto took = due == 5 ? 554ms : 46ms;
        schedule.Read(due, due != 5, now, now + took);
        now += took;
        ++reads[due];
    }
    for (int a : {2, 3, 4}) EXPECT_LE(std::abs(reads[a] - reads[1]), 1) << a;
    EXPECT_LE(reads[5], 8) << "the silent one asked less often";
}
