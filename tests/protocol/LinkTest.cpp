#include <gtest/gtest.h>

#include <cstring>
#include <tuple>

#include "Link.h"
#include "ScriptedLine.h"
#include "TestFrames.h"

namespace {

QByteArray Hex(const char* text) { return QByteArray::fromHex(text); }

// Table 0: WaterAt0 = 80.0, WaterAt20 = 20.0.
const QByteArray kTable0Payload = Hex("42A0000041A00000");
const QByteArray kGoodTable0 = Sd2(0x00, 0x01, 0x08, kTable0Payload);
const QByteArray kReadTable0Request =
    Hex("680707680100"
        "6C"
        "01000800"
        "7616");

QByteArray TextOf(const std::array<std::uint8_t, Link::kTextSize>& text) {
    return QByteArray(reinterpret_cast<const char*>(text.data()), Link::kTextSize);
}

class LinkTest : public ::testing::Test {
protected:
    LinkTest() {
        link.SetDestAddress(1);
        link.SetSourceAddress(0);
    }
    ScriptedLine line;
    RegulatorImage image;
    Link link{line, image};
};

TEST_F(LinkTest, requestFramesMatchTheWorkedExamples) {
    link.ReadTable(16);
    link.StoreToEeprom();
    link.ReadIdentText(0);
    link.ReadIdentText(4);
    link.SetDestAddress(5);
    link.ProbeStation();
    EXPECT_EQ(line.writes.at(0), Hex("68070768010"
                                     "06C01101200"
                                     "9016"));
    // Each transaction above got no answer and resent; take the first frame of each.
    EXPECT_EQ(line.writes.at(3), Hex("6804046801006306"
                                     "6A16"));
    EXPECT_EQ(line.writes.at(6), Hex("680404680100"
                                     "6C00"
                                     "6D16"));
    EXPECT_EQ(line.writes.at(9), Hex("680404680100"
                                     "6C04"
                                     "7116"));
    EXPECT_EQ(line.writes.at(12), Hex("100500696E16"));
    EXPECT_EQ(line.writes.size(), 13);
}

// Every frame sent is read for: the last resend too.
TEST_F(LinkTest, unansweredReadSendsThreeTimesAndReadsAfterEach) {
    EXPECT_EQ(link.ReadTable(16), 0);
    const QByteArray request =
        Hex("68070768010"
            "06C01101200"
            "9016");
    ASSERT_EQ(line.writes.size(), 3);
    for (const QByteArray& frame : line.writes) EXPECT_EQ(frame, request);
    EXPECT_EQ(line.readCounts, (QList<int>{27, 27, 27}));
}

// A station that answers short, and whose answer to the last resend comes whole but under
// another station's address: it is read in its own transaction, never taken by the next one.
TEST_F(LinkTest, theLastResendsAnswerLandsInNoOtherTransaction) {
    const QByteArray five = Sd2(0, 5, 0x08, kTable0Payload);
    const QByteArray underSeventeen = Sd2(0, 17, 0x08, Hex("42F6000041A00000"));  // WaterAt0 123
    line.arrivals = {five.left(16), five.left(16), underSeventeen, Sd2(0, 17, 0x08, kTable0Payload)};
    link.SetDestAddress(5);
    EXPECT_EQ(link.ReadTable(0), 0);
    EXPECT_EQ(line.writes.size(), 3);
    EXPECT_EQ(line.readCounts.size(), 3);
    link.SetDestAddress(17);
    ASSERT_EQ(link.ReadTable(0), 1);
    EXPECT_EQ(image.Equitherm.WaterAt0, 80.0f) << "station 17's own answer";
    EXPECT_EQ(line.writes.size(), 4) << "answered at once";
}

struct ReadCase {
    const char* name;
    QList<QByteArray> arrivals;
    int result;
    int writes;  // the request and its resends
    friend void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }
};

class ReadTableAnswers : public LinkTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(ReadTableAnswers, acceptOnlyAValidAnswerAndResendOnlyAfterAShortRead) {
    const ReadCase& c = GetParam();
    line.arrivals = c.arrivals;
    EXPECT_EQ(link.ReadTable(0), c.result);
    EXPECT_EQ(line.writes.size(), c.writes);
    for (const QByteArray& frame : line.writes) EXPECT_EQ(frame, kReadTable0Request);
    if (c.result) {
        EXPECT_EQ(image.Equitherm.WaterAt0, 80.0f);
        EXPECT_EQ(image.Equitherm.WaterAt20, 20.0f);
    } else {
        EXPECT_EQ(image.Equitherm.WaterAt0, 0.0f) << "a failed read must leave the image alone";
    }
}

QByteArray With(QByteArray frame, int index, char value) {
    frame[index] = value;
    return frame;
}

const QByteArray kBadFcs = With(kGoodTable0, 15, char(kGoodTable0[15] + 1));
const QByteArray kBadFc = Sd2(0x00, 0x01, 0x09, kTable0Payload);
const QByteArray kBadEd = With(kGoodTable0, 16, 0x17);
const QByteArray kBadStart = With(kGoodTable0, 0, 0x10);
const QByteArray kBadLeRepeat = With(kGoodTable0, 2, 0x0C);
// LE says one data byte more than the table has: the frame runs past the bytes read.
const QByteArray kLongFrame = Sd2(0x00, 0x01, 0x08, kTable0Payload + Hex("00"));
// LE above 127 with the right byte count.
const QByteArray kHugeLe = With(With(kGoodTable0, 1, char(0x80)), 2, char(0x80));
// A late, valid answer for table 7 (LE 6) running into the start of table 0's answer: the byte
// count of a table 0 answer, but not its LE.
const QByteArray kLateTable7 = Sd2(0x00, 0x01, 0x08, Hex("05003C"));

INSTANTIATE_TEST_SUITE_P(
    Link, ReadTableAnswers,
    ::testing::Values(
        ReadCase{"good", {kGoodTable0}, 1, 1},
        ReadCase{"foreignAddressesRefused", {Sd2(0x55, 0x7E, 0x08, kTable0Payload)}, 0, 2},
        ReadCase{"goodAnswerWithTrailingByteAccepted", {kGoodTable0 + Hex("FF")}, 1, 1},
        ReadCase{"wrongFcsThenGoodWithoutResend", {kBadFcs, kGoodTable0}, 1, 1},
        ReadCase{"wrongFcThenGoodWithoutResend", {kBadFc, kGoodTable0}, 1, 1},
        ReadCase{"wrongFcsThenSilenceResendsOnce", {kBadFcs}, 0, 2},
        ReadCase{"wrongEndDelimiter", {kBadEd, kBadEd}, 0, 1},
        ReadCase{"wrongStartDelimiter", {kBadStart, kBadStart}, 0, 1},
        ReadCase{"lengthNotRepeated", {kBadLeRepeat, kBadLeRepeat}, 0, 1},
        ReadCase{"leAbove127", {kHugeLe, kHugeLe}, 0, 1}, ReadCase{"lePastTheBytesRead", {kLongFrame}, 0, 2},
        ReadCase{"lateAnswerOfAnotherTable", {kLateTable7 + kGoodTable0.left(5), kGoodTable0.mid(5)}, 0, 2},
        ReadCase{"shortThenGood", {kGoodTable0.left(16), kGoodTable0}, 1, 2},
        ReadCase{"splitAcrossReads", {kGoodTable0.left(10), kGoodTable0.mid(10)}, 0, 3},
        ReadCase{"twoShortReads", {kGoodTable0.left(3), kGoodTable0.left(16)}, 0, 3},
        ReadCase{"silence", {}, 0, 3}),
    [](const auto& tested) { return std::string(tested.param.name); });

// Nobody answers the broadcast address: a read there fails, sends nothing and changes nothing,
// whatever stands on the line.
TEST_F(LinkTest, aReadAtTheBroadcastAddressFailsWithoutSending) {
    link.SetDestAddress(127);
    line.arrivals = {kGoodTable0};
    EXPECT_EQ(link.ReadTable(0), 0);
    EXPECT_TRUE(line.writes.isEmpty());
    EXPECT_TRUE(line.readCounts.isEmpty());
    EXPECT_EQ(image.Equitherm.WaterAt0, 0.0f);
}

// Answers only count from the station asked and to the master that asked: another station's
// or another master's telegram is no answer, and another station's refusal no refusal.
TEST_F(LinkTest, answersFromAnotherStationOrToAnotherMasterFail) {
    struct Case {
        const char* name;
        QByteArray answer;
    };
    for (const Case& c : {Case{"otherStation", Sd2(0x00, 0x08, 0x08, kTable0Payload)},
                          Case{"otherMaster", Sd2(0x21, 0x01, 0x08, kTable0Payload)},
                          Case{"theIssuesExample", Sd2(0x21, 0x08, 0x08, kTable0Payload)}}) {
        line.arrivals = {c.answer, c.answer, c.answer};
        image = RegulatorImage{};
        EXPECT_EQ(link.ReadTable(0), 0) << c.name;
        EXPECT_EQ(image.Equitherm.WaterAt0, 0.0f) << c.name;
    }
    line.arrivals = {Ack(0x00, 0x05, 0x02), Ack(0x00, 0x05, 0x02)};
    link.ClearAckStatus();
    EXPECT_EQ(link.WriteTable(0), 0);
    EXPECT_EQ(link.AckStatus(), 0) << "not this station's refusal";
    line.arrivals = {Ack(0x00, 0x07, 0x00)};
    EXPECT_EQ(link.ProbeStation(), 0);
    line.arrivals = {Ack(0x00, 0x01, 0x00)};
    EXPECT_EQ(link.ProbeStation(), 1);
}

// A station answers with the request's addresses swapped (DA the master, SA the station) or
// echoed (DA the station, SA the master); either is its answer, its refusal included.
struct AddressForm {
    const char* name;
    std::uint8_t da;  // of the answer, to the request from master 0 to station 1
    std::uint8_t sa;
    friend void PrintTo(const AddressForm& f, std::ostream* os) { *os << f.name; }
};

class AnswerAddresses : public LinkTest, public ::testing::WithParamInterface<AddressForm> {};

TEST_P(AnswerAddresses, areTakenSwappedOrEchoedInEveryTransaction) {
    const AddressForm& f = GetParam();
    line.arrivals = {Sd2(f.da, f.sa, 0x08, kTable0Payload)};
    EXPECT_EQ(link.ReadTable(0), 1);
    EXPECT_EQ(image.Equitherm.WaterAt0, 80.0f);

    line.arrivals = {Sd2(f.da, f.sa, 0x08, "ABC")};
    EXPECT_EQ(link.ReadIdentText(0), 1);
    EXPECT_EQ(TextOf(link.TypeText()).left(4), QByteArray("ABC\0", 4));

    line.arrivals = {Ack(f.da, f.sa, 0x00)};
    link.ClearAckStatus();
    EXPECT_EQ(link.WriteTable(0), 1);
    line.arrivals = {Ack(f.da, f.sa, 0x00)};
    EXPECT_EQ(link.StoreToEeprom(), 1);

    line.arrivals = {Ack(f.da, f.sa, 0x02), Ack(f.da, f.sa, 0x02)};
    EXPECT_EQ(link.WriteTable(0), 0);
    EXPECT_EQ(link.AckStatus(), 2) << "the station's refusal";

    line.arrivals = {Ack(f.da, f.sa, 0x00)};
    EXPECT_EQ(link.ProbeStation(), 1);
    EXPECT_EQ(link.AnswerSource(), 1) << "the station that answered";
    // Another station's late answer of the same form is read past.
    link.SetDestAddress(5);
    const auto other = [&](std::uint8_t station) {
        return f.da == 0 ? Ack(0, station, 0x00) : Ack(station, 0, 0x00);
    };
    line.arrivals = {other(7), other(5)};
    EXPECT_EQ(link.ProbeStation(), 1);
    EXPECT_EQ(link.AnswerSource(), 5);
}

INSTANTIATE_TEST_SUITE_P(Link, AnswerAddresses,
                         ::testing::Values(AddressForm{"swapped", 0x00, 0x01},
                                           AddressForm{"echoed", 0x01, 0x00}),
                         [](const auto& tested) { return std::string(tested.param.name); });

// The refusal as the protocol's own example has it, to DA 1 from SA 0.
TEST_F(LinkTest, theEchoedRefusalOfTheExampleSetsStatusTwo) {
    line.arrivals = {Hex("100100020316"), Hex("100100020316")};
    link.ClearAckStatus();
    EXPECT_EQ(link.WriteTable(0), 0);
    EXPECT_EQ(link.AckStatus(), 2);
    EXPECT_EQ(line.writes.size(), 1);
}

TEST_F(LinkTest, closedPortFailsEveryTransaction) {
    line.failWrites = true;
    line.failReads = true;
    line.arrivals = {kGoodTable0, Ack(0, 1, 0), Ack(0, 1, 0)};
    EXPECT_EQ(link.ReadTable(0), 0);
    EXPECT_EQ(link.WriteTable(0), 0);
    EXPECT_EQ(link.StoreToEeprom(), 0);
    EXPECT_EQ(link.ReadIdentText(0), 0);
    EXPECT_EQ(link.ProbeStation(), 0);
}

TEST_F(LinkTest, tableNumbersOutsideTheTablesSendNothing) {
    EXPECT_EQ(link.ReadTable(20), 0);
    EXPECT_EQ(link.ReadTable(-1), 0);
    EXPECT_EQ(link.WriteTable(20), 0);
    EXPECT_TRUE(line.writes.isEmpty());
}

TEST_F(LinkTest, writeTableSendsTheEncodedPayloadAndNeedsAPositiveAcknowledgement) {
    image.BusAddress.Address = 5;
    image.BusAddress.AuxWord = 60;
    line.arrivals = {Ack(0, 1, 0)};
    EXPECT_EQ(link.WriteTable(7), 1);
    ASSERT_EQ(line.writes.size(), 1);
    // 68 L L 68 DA SA 63 02 07 03 00 | 05 00 3C | FCS 16, L = 3 + 7
    EXPECT_EQ(line.writes[0], Hex("680A0A680100630207030005003CB116"));
    EXPECT_EQ(line.readCounts, (QList<int>{6}));
}

TEST_F(LinkTest, refusalKeepsItsStatusUntilTheNextAcknowledgement) {
    line.arrivals = {Hex("100001020316"), Hex("100001020316")};
    EXPECT_EQ(link.WriteTable(0), 0);
    EXPECT_EQ(link.AckStatus(), 2);
    EXPECT_EQ(line.writes.size(), 1) << "a refusal of the right length is read again, not resent";

    EXPECT_EQ(link.WriteTable(0), 0);  // no answer at all
    EXPECT_EQ(link.AckStatus(), 2);

    line.arrivals = {Ack(0, 1, 0)};
    EXPECT_EQ(link.WriteTable(0), 1);
    EXPECT_EQ(link.AckStatus(), 0);
}

struct AckCase {
    const char* name;
    QList<QByteArray> arrivals;
    int result;
    int writes;
    int ackStatus;  // after, starting from 0x55
    friend void PrintTo(const AckCase& c, std::ostream* os) { *os << c.name; }
};

class AcknowledgeAnswers : public LinkTest, public ::testing::WithParamInterface<AckCase> {};

TEST_P(AcknowledgeAnswers, followTheAcknowledgementRules) {
    const AckCase& c = GetParam();
    line.arrivals = c.arrivals;
    line.arrivals.prepend(Ack(0, 1, 0x55));
    ASSERT_EQ(link.ProbeStation(), 0);  // primes AckStatus with 0x55
    line.writes.clear();
    EXPECT_EQ(link.StoreToEeprom(), c.result);
    EXPECT_EQ(line.writes.size(), c.writes);
    EXPECT_EQ(link.AckStatus(), c.ackStatus);
}

INSTANTIATE_TEST_SUITE_P(
    Link, AcknowledgeAnswers,
    ::testing::Values(
        AckCase{"positive", {Ack(0, 1, 0)}, 1, 1, 0},
        AckCase{"foreignAddressesRefused", {Ack(0x33, 0x44, 2)}, 0, 2, 0x55},
        AckCase{"badChecksumStillSetsStatus", {Hex("100001000216"), Hex("100001000216")}, 0, 1, 0},
        AckCase{"badEndDelimiter", {Hex("100001000117"), Ack(0, 1, 0)}, 1, 1, 0},
        AckCase{"notShortFrameLeavesStatus", {Hex("680001000116"), Hex("680001000116")}, 0, 1, 0x55},
        AckCase{"shortThenPositive", {Hex("10000100"), Ack(0, 1, 0)}, 1, 2, 0},
        AckCase{"bothShortSendsThreeTimes", {Hex("1000"), Hex("1000")}, 0, 3, 0x55},
        AckCase{"silenceSendsThreeTimes", {}, 0, 3, 0x55}),
    [](const auto& tested) { return std::string(tested.param.name); });

TEST_F(LinkTest, writeAtBroadcastAddressWaitsForAnAcknowledgementLikeAnyOther) {
    link.SetDestAddress(127);
    EXPECT_EQ(link.WriteTable(0), 0);
    EXPECT_EQ(line.readCounts, (QList<int>{6, 6, 6}));
}

TEST_F(LinkTest, tablesWithoutEncoderAreNotSent) {
    EXPECT_EQ(link.WriteTable(16), 0);
    EXPECT_EQ(link.WriteTable(18), 0);
    EXPECT_TRUE(line.writes.isEmpty());
}

TEST_F(LinkTest, textAnswerStoresItsBytesFollowedByZeros) {
    line.arrivals = {Sd2(0, 1, 0x08, "ABCDE")};  // LE 8
    ASSERT_EQ(link.ReadIdentText(0), 1);
    EXPECT_EQ(TextOf(link.TypeText()), QByteArray("ABCDE") + QByteArray(245, '\0'));
    EXPECT_EQ(line.readCounts, (QList<int>{255}));

    line.arrivals = {Sd2(0, 1, 0x08, QByteArray(124, 'v'))};  // the longest text LE allows
    ASSERT_EQ(link.ReadIdentText(4), 1);
    EXPECT_EQ(TextOf(link.VersionText()), QByteArray(124, 'v') + QByteArray(126, '\0'));
    EXPECT_EQ(TextOf(link.TypeText()).left(5), QByteArray("ABCDE")) << "each command fills its own text";
}

TEST_F(LinkTest, failedTextReadKeepsTheOldText) {
    line.arrivals = {Sd2(0, 1, 0x08, "OLD")};
    ASSERT_EQ(link.ReadIdentText(0), 1);
    QByteArray bad = Sd2(0, 1, 0x08, "NEW");
    bad[bad.size() - 2] = char(bad[bad.size() - 2] + 1);
    line.arrivals = {bad, bad};
    EXPECT_EQ(link.ReadIdentText(0), 0);
    EXPECT_EQ(line.writes.size(), 2) << "no resend after a complete but bad answer";
    EXPECT_EQ(TextOf(link.TypeText()).left(4), QByteArray("OLD\0", 4));
}

TEST_F(LinkTest, textAnswerTooShortForATextStoresAnEmptyText) {
    line.arrivals = {Sd2(0, 1, 0x08, "OLD")};
    ASSERT_EQ(link.ReadIdentText(0), 1);
    // LE 2: the FCS byte sits where FC would be, and no sum of the right addresses makes it 08.
    line.arrivals = {Hex("6802026800010116"), Hex("6802026800010116")};
    EXPECT_EQ(link.ReadIdentText(0), 0);
    EXPECT_EQ(TextOf(link.TypeText()).left(3), QByteArray("OLD"));
    // LE 0 leaves no room for FC; a 0x08 left in the buffer by the last answer must not count.
    line.arrivals = {Sd2(0, 1, 0x08, "OLD")};
    ASSERT_EQ(link.ReadIdentText(4), 1);
    line.arrivals = {Hex("680000680016"), Hex("680000680016")};
    EXPECT_EQ(link.ReadIdentText(4), 0);
    EXPECT_EQ(TextOf(link.VersionText()).left(3), QByteArray("OLD"));
}

TEST_F(LinkTest, textAnswerWhoseLengthDisagreesWithItsLeIsResent) {
    const QByteArray good = Sd2(0, 1, 0x08, "ABC");
    line.arrivals = {good + Hex("00"), good.left(good.size() - 1)};
    EXPECT_EQ(link.ReadIdentText(0), 0);
    EXPECT_EQ(line.writes.size(), 3);
    line.arrivals = {With(With(good, 1, char(0xF9)), 2, char(0xF9))};  // LE 249 never matches
    EXPECT_EQ(link.ReadIdentText(0), 0);
}

struct TextCase {
    const char* name;
    QList<QByteArray> arrivals;
    int result;
    int writes;  // the request and its resends
    friend void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }
};

class TextAnswers : public LinkTest, public ::testing::WithParamInterface<TextCase> {};

TEST_P(TextAnswers, resendWheneverTheCountCannotMatch) {
    const TextCase& c = GetParam();
    line.arrivals = c.arrivals;
    EXPECT_EQ(link.ReadIdentText(0), c.result);
    EXPECT_EQ(line.writes.size(), c.writes);
}

// LE 200, exactly LE + 6 bytes long, with a valid check sum.
QByteArray ClaimsLe200() { return Sd2(0, 1, 0x08, QByteArray(197, 't')); }

INSTANTIATE_TEST_SUITE_P(
    Link, TextAnswers,
    ::testing::Values(TextCase{"longestText", {Sd2(0, 1, 0x08, QByteArray(124, 'v'))}, 1, 1},
                      TextCase{"le128WithMatchingCount", {Sd2(0, 1, 0x08, QByteArray(125, 'v')), {}}, 0, 3},
                      TextCase{"le200WithMatchingCount", {ClaimsLe200(), ClaimsLe200()}, 0, 3},
                      TextCase{"le200ThenGood", {ClaimsLe200(), Sd2(0, 1, 0x08, "ABC")}, 1, 2}),
    [](const auto& tested) { return std::string(tested.param.name); });

// Only the station asked answers a probe; another station's whole acknowledgement (a late
// answer to an earlier probe) is read past, once.
TEST_F(LinkTest, probeTakesOnlyTheStationAskedAndSendsOnce) {
    link.SetDestAddress(5);
    for (auto [x, y, result] : {std::tuple{0, 5, 1}, std::tuple{200, 100, 0}, std::tuple{255, 255, 0}}) {
        line.arrivals = {Ack(std::uint8_t(x), std::uint8_t(y), 0)};
        EXPECT_EQ(link.ProbeStation(), result) << x << "," << y;
    }
    line.arrivals = {Ack(0, 7, 0), Ack(0, 5, 0)};
    EXPECT_EQ(link.ProbeStation(), 1) << "station 7's late answer, then station 5's";
    line.writes.clear();
    line.readCounts.clear();
    line.arrivals = {Hex("1000050005")};  // short
    EXPECT_EQ(link.ProbeStation(), 0);
    EXPECT_EQ(line.writes.size(), 1);
    EXPECT_EQ(line.readCounts.size(), 1);
    line.arrivals = {Ack(0, 5, 1)};
    EXPECT_EQ(link.ProbeStation(), 0);
    EXPECT_EQ(link.AckStatus(), 1);
    line.failWrites = true;
    line.readCounts.clear();
    EXPECT_EQ(link.ProbeStation(), 0);
    EXPECT_TRUE(line.readCounts.isEmpty()) << "no read after a failed write";
}

// What the link tells its observer of the first answer it reads, and whether it sends the
// request again after it. The times of an answer or a silence are the trace's to add.
enum class Asked { ReadTable0, WriteTable7, Probe5, TypeText };

struct VerdictCase {
    const char* name;
    Asked asked;
    QByteArray answer;
    Verdict verdict;
    int first;
    int second;
    bool whole;  // as many bytes as the link takes for an answer: it does not resend
    friend void PrintTo(const VerdictCase& c, std::ostream* os) { *os << c.name; }
};

class AnswerVerdicts : public LinkTest, public ::testing::WithParamInterface<VerdictCase> {};

TEST_P(AnswerVerdicts, areReportedOnceForEachRead) {
    const VerdictCase& c = GetParam();
    QList<LinkStep> steps;
    QList<QByteArray> bytes;
    link.SetObserver([&](const LinkStep& step) {
        steps << step;
        bytes << QByteArray(reinterpret_cast<const char*>(step.bytes.data()), qsizetype(step.bytes.size()));
    });
    line.arrivals = {c.answer};
    int result = 0;
    switch (c.asked) {
        case Asked::ReadTable0:
            result = link.ReadTable(0);
            break;
        case Asked::WriteTable7:
            result = link.WriteTable(7);
            break;
        case Asked::Probe5:
            link.SetDestAddress(5);
            result = link.ProbeStation();
            break;
        case Asked::TypeText:
            result = link.ReadIdentText(0);
            break;
    }
    ASSERT_GE(steps.size(), 2);
    EXPECT_EQ(steps[0].kind, LinkStep::Kind::Request);
    EXPECT_EQ(bytes[0], line.writes.value(0));
    const LinkStep& read = steps[1];
    EXPECT_EQ(read.kind, LinkStep::Kind::Read);
    EXPECT_EQ(bytes[1], c.answer.left(bytes[1].size()));
    EXPECT_EQ(read.verdict, c.verdict);
    EXPECT_EQ(read.first, c.first);
    EXPECT_EQ(read.second, c.second);
    EXPECT_EQ(result == 1, c.verdict == Verdict::Answered);
    // An answer taken ends a transaction; a probe ends with any read but another station's.
    const bool probe = c.asked == Asked::Probe5;
    EXPECT_EQ(read.last, c.verdict == Verdict::Answered || (probe && c.verdict != Verdict::OtherStation));
    const bool resent = steps.size() > 2 && steps[2].kind == LinkStep::Kind::Resend;
    EXPECT_EQ(resent, !c.whole && !probe);
    // Every step but the last leaves the transaction open; every write and read is told.
    for (int i = 0; i + 1 < steps.size(); ++i) EXPECT_FALSE(steps[i].last) << "step " << i;
    EXPECT_TRUE(steps.last().last);
    int reads = 0;
    for (const LinkStep& step : steps) reads += step.kind == LinkStep::Kind::Read;
    EXPECT_EQ(reads, line.readCounts.size());
    EXPECT_EQ(steps.size() - reads, line.writes.size());
}

const QByteArray kWriteAck = Ack(0, 1, 0);
const QByteArray kText = Sd2(0, 1, 0x08, QByteArray("VEDU 2"));

INSTANTIATE_TEST_SUITE_P(
    Link, AnswerVerdicts,
    ::testing::Values(
        // Good rows.
        VerdictCase{"tableAnswered", Asked::ReadTable0, kGoodTable0, Verdict::Answered, 0, 0, true},
        VerdictCase{"writeAcknowledged", Asked::WriteTable7, kWriteAck, Verdict::Answered, 0, 0, true},
        VerdictCase{"probeAnswered", Asked::Probe5, Ack(0, 5, 0), Verdict::Answered, 0, 0, true},
        VerdictCase{"textAnswered", Asked::TypeText, kText, Verdict::Answered, 0, 0, true},
        // The request's own addresses echoed: the station's answer as well.
        VerdictCase{"tableAnsweredEchoed", Asked::ReadTable0, Sd2(1, 0, 0x08, kTable0Payload),
                    Verdict::Answered, 0, 0, true},
        VerdictCase{"writeRefusedEchoed", Asked::WriteTable7, Hex("100100020316"), Verdict::Refused, 2, 0,
                    true},
        VerdictCase{"probeAnsweredEchoed", Asked::Probe5, Ack(5, 0, 0), Verdict::Answered, 0, 0, true},
        // Bad rows beside them.
        VerdictCase{"tableSilent", Asked::ReadTable0, {}, Verdict::TimeOut, 0, 0, false},
        VerdictCase{"tableCutOff", Asked::ReadTable0, kGoodTable0.left(10), Verdict::Short, 10, 17, false},
        VerdictCase{"tableThreeBytes", Asked::ReadTable0, kGoodTable0.left(3), Verdict::Short, 3, 17, false},
        VerdictCase{"tableBadChecksum", Asked::ReadTable0, kBadFcs, Verdict::BadChecksum, 0, 0, true},
        // The byte before the end delimiter lost: a whole telegram one byte short.
        VerdictCase{"tableByteDropped", Asked::ReadTable0, kGoodTable0.left(15) + Hex("16"),
                    Verdict::WrongLength, 16, 17, false},
        VerdictCase{"tableOfAnotherSize", Asked::ReadTable0,
                    (Sd2(0, 1, 0x08, Hex("05003C")) + kGoodTable0).left(17), Verdict::WrongLength, 12, 17,
                    true},
        // Another table's whole answer alone: short for this read.
        VerdictCase{"tableOfAnotherSizeAlone", Asked::ReadTable0, Sd2(0, 1, 0x08, Hex("05003C")),
                    Verdict::WrongLength, 12, 17, false},
        VerdictCase{"tableWrongFc", Asked::ReadTable0, kBadFc, Verdict::Malformed, 0, 0, true},
        VerdictCase{"tableWrongEnd", Asked::ReadTable0, kBadEd, Verdict::Malformed, 0, 0, true},
        VerdictCase{"tableLeNotRepeated", Asked::ReadTable0, kBadLeRepeat, Verdict::Malformed, 0, 0, true},
        // The second start delimiter is not tested.
        VerdictCase{"tableSecondStartDelimiterWrong", Asked::ReadTable0, With(kGoodTable0, 3, char(0x00)),
                    Verdict::Answered, 0, 0, true},
        VerdictCase{"tableRefusedBySd1", Asked::ReadTable0, Ack(0, 1, 2), Verdict::Refused, 2, 0, false},
        VerdictCase{"writeRefused", Asked::WriteTable7, Ack(0, 1, 2), Verdict::Refused, 2, 0, true},
        // Sound telegrams, but not from the station asked or not to the master that asked.
        VerdictCase{"tableFromAnotherStation", Asked::ReadTable0, Sd2(33, 8, 0x08, kTable0Payload),
                    Verdict::OtherStation, 8, 33, true},
        VerdictCase{"tableToAnotherMaster", Asked::ReadTable0, Sd2(2, 1, 0x08, kTable0Payload),
                    Verdict::OtherStation, 1, 2, true},
        VerdictCase{"writeAcknowledgedByAnotherStation", Asked::WriteTable7, Ack(0, 5, 0),
                    Verdict::OtherStation, 5, 0, true},
        VerdictCase{"writeRefusedByAnotherStation", Asked::WriteTable7, Ack(0, 5, 2), Verdict::OtherStation,
                    5, 0, true},
        // Damaged, its addresses another station's: no refusal of this write.
        VerdictCase{"writeDamagedRefusalOfAnotherStation", Asked::WriteTable7, Hex("100005020816"),
                    Verdict::BadChecksum, 0, 0, true},
        VerdictCase{"probeAnsweredByAnotherStation", Asked::Probe5, Ack(0, 6, 0), Verdict::OtherStation, 6, 0,
                    true},
        VerdictCase{"writeAckBadChecksum", Asked::WriteTable7, With(kWriteAck, 4, char(0x07)),
                    Verdict::BadChecksum, 0, 0, true},
        VerdictCase{"writeAckByteDropped", Asked::WriteTable7, Hex("1000010016"), Verdict::WrongLength, 5, 6,
                    false},
        VerdictCase{"writeAckCutOff", Asked::WriteTable7, Hex("100001"), Verdict::Short, 3, 6, false},
        VerdictCase{"writeAckWrongEnd", Asked::WriteTable7, With(kWriteAck, 5, char(0x17)),
                    Verdict::Malformed, 0, 0, true},
        VerdictCase{"writeAnsweredWithData", Asked::WriteTable7, kGoodTable0.left(6), Verdict::Malformed, 0,
                    0, true},
        VerdictCase{"probeSilent", Asked::Probe5, {}, Verdict::TimeOut, 0, 0, false},
        VerdictCase{"textCutOff", Asked::TypeText, kText.left(8), Verdict::Short, 8, 15, false},
        VerdictCase{"textByteDropped", Asked::TypeText, kText.left(13) + Hex("16"), Verdict::WrongLength, 14,
                    15, false},
        VerdictCase{"textWithTrailingBytes", Asked::TypeText, kText + Hex("00"), Verdict::WrongLength, 16, 15,
                    false},
        VerdictCase{"textBadChecksum", Asked::TypeText, With(kText, 13, char(0x00)), Verdict::BadChecksum, 0,
                    0, true},
        // LE 0 leaves no room for FC: whole by its LE, and no answer.
        VerdictCase{"textWithoutFc", Asked::TypeText, Hex("680000680016"), Verdict::Malformed, 0, 0, true}),
    [](const auto& tested) { return std::string(tested.param.name); });

// A port that is gone: each write and read says so, and the link still makes its attempts.
TEST_F(LinkTest, aPortThatIsGoneIsReportedAtEveryStep) {
    line.failWrites = true;
    line.failReads = true;
    QList<std::pair<LinkStep::Kind, Verdict>> steps;
    link.SetObserver([&](const LinkStep& step) { steps.append({step.kind, step.verdict}); });
    EXPECT_EQ(link.ReadTable(0), 0);
    using K = LinkStep::Kind;
    EXPECT_EQ(steps, (QList<std::pair<K, Verdict>>{{K::Request, Verdict::PortFailed},
                                                   {K::Read, Verdict::PortFailed},
                                                   {K::Resend, Verdict::PortFailed},
                                                   {K::Read, Verdict::PortFailed},
                                                   {K::Resend, Verdict::PortFailed},
                                                   {K::Read, Verdict::PortFailed}}));
}

TEST_F(LinkTest, addressesAreStoredAsTheirLowByte) {
    link.SetDestAddress(0x105);
    link.SetSourceAddress(0x203);
    EXPECT_EQ(link.GetDestAddress(), 5);
    link.ProbeStation();
    EXPECT_EQ(line.writes[0], Hex("100503697116"));
}

}  // namespace
