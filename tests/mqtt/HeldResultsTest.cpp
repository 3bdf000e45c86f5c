#include <gtest/gtest.h>

#include "HeldResults.h"

// The newest hundred are kept in their order; each one beyond gives up the oldest and says so.
TEST(HeldResultsTest, keepsTheNewestHundredInTheirOrder) {
    HeldResults held;
    const auto result = [](int i) {
        return HeldResults::Result{QStringLiteral("kalvetra/result"), QByteArray::number(i)};
    };
    for (int i = 0; i < static_cast<int>(HeldResults::kMost); ++i) EXPECT_TRUE(held.Keep(result(i))) << i;
    EXPECT_FALSE(held.Keep(result(100)));
    EXPECT_FALSE(held.Keep(result(101)));
    EXPECT_EQ(held.Size(), HeldResults::kMost);

    const std::deque<HeldResults::Result> taken = held.Take();
    ASSERT_EQ(taken.size(), HeldResults::kMost);
    EXPECT_EQ(taken.front().payload, "2");
    EXPECT_EQ(taken.back().payload, "101");
    for (std::size_t i = 1; i < taken.size(); ++i)
        EXPECT_EQ(taken[i].payload.toInt(), taken[i - 1].payload.toInt() + 1);
    EXPECT_EQ(held.Size(), 0u) << "taken, none is kept";
}
