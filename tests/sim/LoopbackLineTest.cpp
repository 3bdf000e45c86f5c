/*
 * Drives sim::LoopbackLine in the test's own process and checks the bytes that come back. Each
 * test sends through readAnswer, one write followed by one read, with request frames from
 * LineHelpers, which builds them apart from the simulator. Some tests also look into line.bus() to
 * compare the stored tables or the number of requests. Each test makes its own line, so no state
 * passes from one to the next.
 */
#include <gtest/gtest.h>

#include "LineHelpers.h"
#include "LoopbackLine.h"

namespace {

constexpr std::uint8_t kPc = 1;

// ReadPort has to return 1 even when nothing arrives, so silence shows as an empty vector and not
// as a failed call. At most count bytes are asked for, so a longer answer is seen only if count
// leaves room for it.
simtest::Bytes readAnswer(sim::LoopbackLine& line, const simtest::Bytes& request, int count) {
    std::uint32_t written = 0;
    EXPECT_EQ(line.WritePort(request.data(), static_cast<int>(request.size()), written), 1);
    EXPECT_EQ(written, request.size());
    simtest::Bytes answer(static_cast<std::size_t>(count));
    std::uint32_t got = 0;
    EXPECT_EQ(line.ReadPort(answer.data(), count, got), 1);
    answer.resize(got);
    return answer;
}

TEST(LoopbackLine, answersATableReadWithTheStationsOwnPayload) {
    sim::LoopbackLine line({0}, {});
    const simtest::Bytes answer =
        readAnswer(line, simtest::readTable(0, kPc, 0), 9 + static_cast<int>(simtest::kSizes[0]));
    ASSERT_EQ(answer.size(), 9u + simtest::kSizes[0]);
    // Seven bytes stand before the payload (68 L L 68 DA SA FC) and two after it (checksum, 16),
    // which makes the 9 added to the table size.
    EXPECT_EQ(simtest::Bytes(answer.begin() + 7, answer.end() - 2), line.bus().tableBytes(0, 0));
    EXPECT_EQ(answer.back(), 0x16);
}

struct FaultRow {
    const char* name;
    sim::Faults faults;
    int missing;  // bytes short of the whole answer; -1: nothing arrives
    bool checksumRight;
};

class LoopbackFaults : public ::testing::TestWithParam<FaultRow> {};

TEST_P(LoopbackFaults, shapeTheAnswerAsOnARealLine) {
    const FaultRow& row = GetParam();
    sim::LoopbackLine line({0}, row.faults);
    const int whole = 9 + static_cast<int>(simtest::kSizes[0]);
    const simtest::Bytes answer = readAnswer(line, simtest::readTable(0, kPc, 0), whole);
    ASSERT_EQ(static_cast<int>(answer.size()), row.missing < 0 ? 0 : whole - row.missing);
    // An empty answer has no checksum to test, and size() - 2 would wrap round; checksumRight
    // therefore goes unused in the rows with missing -1.
    if (answer.size() < 2) return;
    std::uint8_t sum = 0;
    // The sum, modulo 256, runs from DA at offset 4 up to the byte before the checksum. Positions
    // count from the end of what arrived, so with wrongLength the byte compared sits one place
    // earlier than in a whole answer.
    for (std::size_t i = 4; i + 2 < answer.size(); ++i) sum = static_cast<std::uint8_t>(sum + answer[i]);
    EXPECT_EQ(sum == answer[answer.size() - 2], row.checksumRight);
}

// The two late rows bracket the read time-out: 150 ms must still fall within it and 700 ms beyond.
// The names become test names, so they must be unique and hold no spaces or dashes.
INSTANTIATE_TEST_SUITE_P(Rows, LoopbackFaults,
                         ::testing::Values(FaultRow{"none", {}, 0, true},
                                           FaultRow{"silent", {.silent = true}, -1, false},
                                           FaultRow{"badChecksum", {.badChecksum = true}, 0, false},
                                           FaultRow{"wrongLength", {.wrongLength = true}, 1, false},
                                           FaultRow{"lateWithinTheReadTimeOut", {.lateMs = 150}, 0, true},
                                           FaultRow{"lateBeyondTheReadTimeOut", {.lateMs = 700}, -1, false}),
                         [](const auto& tested) { return std::string(tested.param.name); });

TEST(LoopbackLine, aWriteDropsWhatWasNotReadAndPacedAnswersComeWhole) {
    sim::LoopbackLine line({0}, {}, /*pace=*/true, 19200);
    std::uint32_t written = 0;
    const simtest::Bytes first = simtest::readTable(0, kPc, 0);
    line.WritePort(first.data(), static_cast<int>(first.size()), written);
    // The next request purges the unread answer: only the probe's own answer comes back.
    const simtest::Bytes answer = readAnswer(line, simtest::probe(0, kPc), 64);
    ASSERT_FALSE(answer.empty());
    EXPECT_NE(answer[0], 0x68) << "a table answer survived the purge";
    EXPECT_EQ(answer.back(), 0x16);
    // The purge drops the unread answer, not the request behind it: the bus still counts both.
    EXPECT_EQ(line.bus().requestsSeen(), 2u);
}

TEST(LoopbackLine, anIgnoredTableIsAcknowledgedAndKeepsItsValues) {
    sim::LoopbackLine line({0}, {});
    line.bus().setFaults({.ignoreTable = 0});
    const simtest::Bytes before = line.bus().tableBytes(0, 0);
    simtest::Bytes changed = before;
    // 61.5 has to differ from the stored value, or the last check would pass even if the write
    // were kept.
    simtest::putFloat(changed, 0, 61.5f);
    EXPECT_EQ(readAnswer(line, simtest::writeTable(0, kPc, 0, changed), 6), simtest::sd1(kPc, 0, 0x00));
    EXPECT_EQ(line.bus().tableBytes(0, 0), before);
}

// In process as on the pseudo-terminal: the request's addresses echoed, a new bus address kept
// in table 7 while the station stays where it was.
TEST(LoopbackLine, echoesTheAddressesAndKeepsItsAddressWhenAskedTo) {
    sim::LoopbackLine line({5}, {.echoAddresses = true, .keepAddress = true});
    EXPECT_EQ(readAnswer(line, simtest::probe(5, kPc), 6), simtest::sd1(5, kPc, 0x00));
    EXPECT_EQ(readAnswer(line, simtest::writeTable(5, kPc, 7, {9, 0, 60}), 6), simtest::sd1(5, kPc, 0x00));
    EXPECT_EQ(line.bus().tableBytes(5, 7), (simtest::Bytes{9, 0, 60}));
    EXPECT_TRUE(readAnswer(line, simtest::probe(9, kPc), 6).empty());
    const simtest::Bytes answer = readAnswer(line, simtest::readTable(5, kPc, 7), 12);
    ASSERT_EQ(answer.size(), 12u);
    EXPECT_EQ(answer[4], 5);
    EXPECT_EQ(answer[5], kPc);
}

TEST(LoopbackLine, stationsAtOtherAddressesStayQuiet) {
    sim::LoopbackLine line({5}, {});
    EXPECT_TRUE(readAnswer(line, simtest::probe(0, kPc), 6).empty());
    EXPECT_FALSE(readAnswer(line, simtest::probe(5, kPc), 6).empty());
}

}  // namespace
