// The link over a real serial device path: the channel on the simulated regulator's
// pseudo-terminal.
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <chrono>
#include <map>
#include <thread>

#include "Line.h"
#include "Link.h"
#include "SerialChannel.h"
#include "SimulatedLine.h"

namespace {

// The channel, counting the frames the link writes on it.
class CountedLine : public Line {
public:
    // Keeps only a reference, so the wrapped line must outlive this object.
    explicit CountedLine(Line& inner) : inner_(inner) {}
    int ReadPort(std::uint8_t* buffer, int count, std::uint32_t& bytesRead) override {
        return inner_.ReadPort(buffer, count, bytesRead);
    }
    int WritePort(const std::uint8_t* buffer, int count, std::uint32_t& bytesWritten) override {
        // Counted before the write and whatever its result, so a frame the port failed to take is
        // counted too.
        ++writes;
        return inner_.WritePort(buffer, count, bytesWritten);
    }
    std::uint64_t writes = 0;

private:
    Line& inner_;
};

// GoogleTest builds a new fixture for each test, so the simulator, image, link and frame count
// start afresh.
class LinkSimTest : public ::testing::Test {
protected:
    // The last resend of a failed transaction may still be on its way, and be answered, after
    // the call returned: until the simulator has taken every frame written and answered it.
    std::uint64_t SettledRequests() {
        // Running out of the five seconds fails nothing by itself: the loop ends and the caller
        // gets the count reached so far.
        const QDeadlineTimer deadline(5000);
        while (simulated.Bus().requestsSeen() < counted.writes && !deadline.hasExpired())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // A request is seen before it is answered, so equal counts alone do not mean that the last
        // answer has gone out.
        EXPECT_TRUE(simulated.Bus().awaitIdle());
        return simulated.Bus().requestsSeen();
    }

    // Without arguments there is one station, at address 0, which the tests that never call
    // SetDestAddress talk to. A failed ASSERT leaves only this function, not the test that called
    // it.
    void Start(std::vector<int> addresses = {0}, sim::Faults faults = {}, bool pace = false) {
        sim::Options options;
        options.addresses = std::move(addresses);
        options.faults = faults;
        options.pace = pace;
        std::string problem;
        ASSERT_TRUE(simulated.Start(options, &problem)) << problem;
    }

    // The order of these members matters: each binds to those above it, the channel to the
    // simulator, the counter to the channel, the link to the counter and the image. A Link built
    // straight on the channel goes round the counter, and its frames would make SettledRequests
    // stop waiting too early.
    SimulatedLine simulated;
    SerialChannel& channel = simulated.channel;
    CountedLine counted{channel};
    RegulatorImage image;
    Link link{counted, image};
};

TEST_F(LinkSimTest, readEditWriteAndReadBackEveryParameterTable) {
    Start();
    // Table 16 is left out because the link has no encoder for it and WriteTable would return 0.
    for (int table : {0, 1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 17}) {
        ASSERT_EQ(link.ReadTable(table), 1) << table;
        link.ClearAckStatus();
        EXPECT_EQ(link.WriteTable(table), 1) << table << " unchanged values must be accepted";
    }
    // Edited only after the loop, whose reads would overwrite the image. Both values are exact in
    // a float, so they can be compared with EXPECT_EQ.
    image.Equitherm.WaterAt0 = 72.5f;
    image.Week[2].Shift[1] = -7.5f;
    ASSERT_EQ(link.WriteTable(0), 1);
    ASSERT_EQ(link.WriteTable(10), 1);
    // A second image shows that the values come back from the regulator and not from the image
    // just edited.
    RegulatorImage fresh;
    Link reader(channel, fresh);
    ASSERT_EQ(reader.ReadTable(0), 1);
    ASSERT_EQ(reader.ReadTable(10), 1);
    EXPECT_EQ(fresh.Equitherm.WaterAt0, 72.5f);
    EXPECT_EQ(fresh.Week[2].Shift[1], -7.5f);
    // The hour was not edited, so it shows that writing the whole table kept its other fields.
    EXPECT_EQ(fresh.Week[2].Hour[0], image.Week[2].Hour[0]);
}

TEST_F(LinkSimTest, outOfRangeWriteIsRefusedWithStatusTwo) {
    Start();
    // The read fills the rest of the table with the station's own values, so the run time is the
    // only one out of range.
    ASSERT_EQ(link.ReadTable(4), 1);
    image.Regulation.ServoRunTime = 2000;
    // A write that gets no answer leaves the old status standing, so it is cleared to tie the 2 to
    // this write.
    link.ClearAckStatus();
    EXPECT_EQ(link.WriteTable(4), 0);
    EXPECT_EQ(link.AckStatus(), 2);
    // A refusal ends with the write sent once more; its answer must not meet the next request.
    SettledRequests();
    ASSERT_EQ(link.ReadTable(4), 1);
    // The read has replaced the 2000 in the image with what the regulator holds, so the refused
    // value was not stored there.
    EXPECT_NE(image.Regulation.ServoRunTime, 2000);
}

TEST_F(LinkSimTest, refusedTableAndEepromStore) {
    sim::Faults faults;
    faults.refuseTable = 5;
    Start({0}, faults);
    ASSERT_EQ(link.ReadTable(5), 1);
    EXPECT_EQ(link.WriteTable(5), 0);
    EXPECT_EQ(link.AckStatus(), 2);
    SettledRequests();
    // The fault is still on, so table 6 also shows that a refusal concerns table 5 alone.
    ASSERT_EQ(link.ReadTable(6), 1);
    EXPECT_EQ(link.WriteTable(6), 1);
    EXPECT_EQ(link.StoreToEeprom(), 1);
    EXPECT_EQ(simulated.Bus().eepromBytes(0, 6), simulated.Bus().tableBytes(0, 6));
}

struct FaultCase {
    const char* name;
    sim::Faults faults;
    int result;
    std::uint64_t requests;  // frames the regulator saw for one ReadTable
    // GoogleTest finds this by argument lookup and prints the case's name instead of its raw
    // bytes.
    friend void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }
};

class LinkSimFaults : public LinkSimTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(LinkSimFaults, readTableFollowsTheRetryRules) {
    Start({0}, GetParam().faults);
    EXPECT_EQ(link.ReadTable(16), GetParam().result);
    // An exact count: a resend too many fails the case just as a missing one does.
    EXPECT_EQ(SettledRequests(), GetParam().requests);
}

// Silence or a short answer brings a resend each time: 1 + 2 = 3 requests. A bad checksum in an
// answer of full length is first read again without sending; that read finds nothing, so one
// resend follows, and its bad answer ends the transaction: 2 requests. An answer 300 ms late still
// meets the first read: 1 request.
INSTANTIATE_TEST_SUITE_P(
    Link, LinkSimFaults,
    ::testing::Values(FaultCase{"answers", {}, 1, 1}, FaultCase{"silent", {.silent = true}, 0, 3},
                      FaultCase{"badChecksumIsReadAgainThenResent", {.badChecksum = true}, 0, 2},
                      FaultCase{"wrongLengthIsResent", {.wrongLength = true}, 0, 3},
                      FaultCase{"lateWithinTheTimeOut", {.lateMs = 300}, 1, 1}),
    [](const auto& tested) { return std::string(tested.param.name); });

class LinkSimAddressForms : public LinkSimTest, public ::testing::WithParamInterface<bool> {};

// A regulator that answers with the request's addresses is read, written, refused and found as
// one that swaps them.
TEST_P(LinkSimAddressForms, aStationIsReadWrittenRefusedAndFoundInEitherForm) {
    sim::Faults faults;
    faults.echoAddresses = GetParam();
    faults.refuseTable = 5;
    Start({3, 4}, faults);
    // Master 1 and station 3 differ, so swapped and echoed addresses give different answers.
    link.SetSourceAddress(1);
    link.SetDestAddress(3);
    ASSERT_EQ(link.ReadTable(0), 1);
    image.Equitherm.WaterAt0 = 61.5f;
    link.ClearAckStatus();
    EXPECT_EQ(link.WriteTable(0), 1);
    EXPECT_EQ(link.AckStatus(), 0);
    ASSERT_EQ(link.ReadTable(5), 1);
    EXPECT_EQ(link.WriteTable(5), 0);
    EXPECT_EQ(link.AckStatus(), 2) << "the refusal is the station's";
    // Must come before the reader is used: it shares the channel, and a late refusal could land in
    // its first read.
    SettledRequests();
    RegulatorImage fresh;
    Link reader(channel, fresh);
    // Addresses belong to each Link, so the second one needs its own.
    reader.SetSourceAddress(1);
    reader.SetDestAddress(3);
    ASSERT_EQ(reader.ReadTable(0), 1);
    EXPECT_EQ(fresh.Equitherm.WaterAt0, 61.5f);
    QList<int> found;
    // The range takes in the master's own address 1 and empty addresses on both sides of the two
    // stations.
    for (int address = 0; address <= 6; ++address) {
        link.SetDestAddress(address);
        if (link.ProbeStation()) found << address;
    }
    EXPECT_EQ(found, (QList<int>{3, 4}));
}

INSTANTIATE_TEST_SUITE_P(Link, LinkSimAddressForms, ::testing::Values(false, true),
                         [](const auto& tested) { return std::string(tested.param ? "echoed" : "swapped"); });

// Stations 1, 5 and 17 on one line at its pace, 5 answering one byte short: its answers, the
// last resend's too, are read in its own transactions, so 1 and 17 answer every time.
TEST_F(LinkSimTest, aStationAnsweringShortCostsTheOthersNoReading) {
    // Only station 5 has the fault; the setting for all stations stays off.
    sim::Faults faults;
    faults.wrongLengthStations = {5};
    Start({1, 5, 17}, faults, true);
    std::map<int, int> read;
    for (int round = 0; round < 4; ++round) {
        for (int address : {1, 5, 17}) {
            link.SetDestAddress(address);
            // A new map entry starts at 0 and ReadTable gives 1 or 0, so each sum is the number of
            // good reads: 4 for four rounds without a loss.
            read[address] += link.ReadTable(16);
        }
    }
    EXPECT_EQ(read[1], 4);
    EXPECT_EQ(read[5], 0);
    EXPECT_EQ(read[17], 4);
}

TEST_F(LinkSimTest, probeFindsOnlyTheStationsOnTheBus) {
    Start({5, 17});
    QList<int> found;
    // Runs past 17, so a station wrongly found above the last real one would show up as well.
    for (int address = 0; address <= 20; ++address) {
        link.SetDestAddress(address);
        if (link.ProbeStation()) found << address;
    }
    EXPECT_EQ(found, (QList<int>{5, 17}));
}

TEST_F(LinkSimTest, newBusAddressTakesEffectAfterTheAcknowledgement) {
    Start({3});
    link.SetDestAddress(3);
    // Fills the whole table first, so that the write changes nothing but the address.
    ASSERT_EQ(link.ReadTable(7), 1);
    EXPECT_EQ(image.BusAddress.Address, 3);
    image.BusAddress.Address = 9;
    // The acknowledgement still comes under address 3, the one the link is asking.
    EXPECT_EQ(link.WriteTable(7), 1);
    // Writing the table does not move the link's own destination: it still asks 3, where nobody
    // answers now, until SetDestAddress(9).
    EXPECT_EQ(link.ProbeStation(), 0);
    link.SetDestAddress(9);
    EXPECT_EQ(link.ProbeStation(), 1);
}

}  // namespace
