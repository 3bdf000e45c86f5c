// The bus search on its own: the addresses probed in order, the stations found, its end, its stop.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include "BusSearch.h"
#include "BusWait.h"
#include "LineBus.h"
#include "LineGate.h"
#include "ScriptedLine.h"
#include "TestFrames.h"

namespace {

QList<int> Addresses(const QSignalSpy& spy) {
    QList<int> addresses;
    for (const QList<QVariant>& arguments : spy) addresses << arguments.at(0).toInt();
    return addresses;
}

class BusSearchTest : public ::testing::Test {
protected:
    BusSearchTest() {
        line.respond = [](const QByteArray& frame) { return StationsAnswer({5, 17, 126}, frame); };
        bus.SetDestAddress(17);
        EXPECT_TRUE(Settle(bus));
        line.writes.clear();
    }

    ScriptedLine line;
    LineBus lineBus{line};
    BusThread& bus = lineBus.bus;
    BusSearch search{bus};
    QSignalSpy probing{&search, &BusSearch::probing};
    QSignalSpy found{&search, &BusSearch::found};
    QSignalSpy ended{&search, &BusSearch::ended};
};

TEST_F(BusSearchTest, aQuickSearchMeasuresOnTheDeviceAddressThenProbesEveryAddressOnce) {
    search.Start(true);
    EXPECT_TRUE(search.Running());
    ASSERT_TRUE(ended.wait(30000));
    EXPECT_FALSE(search.Running());
    QList<int> all;
    for (int a = 0; a < BusSearch::kEnd; ++a) all << a;
    EXPECT_EQ(Addresses(probing), all);
    EXPECT_EQ(Addresses(found), (QList<int>{5, 17, 126}));
    ASSERT_EQ(line.writes.size(), 1 + BusSearch::kEnd);
    EXPECT_EQ(std::uint8_t(line.writes[0][1]), 17) << "the device address measured first";
    ASSERT_TRUE(Settle(bus));
    EXPECT_EQ(ended.size(), 1);
    EXPECT_EQ(bus.State().destAddress, 17);
}

// Stopped while the probe of address 5 is under way on the bus thread: its answer is not told,
// nothing more is probed, and the search does not say it ended.
TEST_F(BusSearchTest, aStoppedSearchTellsNothingMore) {
    LineGate gate;
    line.respond = [&gate](const QByteArray& frame) {
        if (std::uint8_t(frame[1]) == 5) gate.Hold();
        return StationsAnswer({5, 17, 126}, frame);
    };
    search.Start(false);
    ASSERT_TRUE(gate.AwaitHeld());
    search.Stop();
    EXPECT_FALSE(search.Running()) << "no tick asks another probe";
    gate.LetGo();
    ASSERT_TRUE(Settle(bus));
    EXPECT_EQ(Addresses(probing), (QList<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_TRUE(found.isEmpty()) << "address 5 answered, after the stop";
    EXPECT_TRUE(ended.isEmpty());
    EXPECT_EQ(line.writes.size(), 6);
}

}  // namespace
