/*
 * Runs simulated stations behind a device path and talks to them as a PC would, comparing the
 * frames that come back with frames built here. The fixture starts the bus first and then opens
 * the client line on its device path; a test sends a request through the line and checks the
 * answer, often against the table bytes the bus reports directly. Options are fixed before the
 * start, while faults can also be changed on the running bus. Acknowledgements are six-byte
 * frames, and data frames put nine bytes around their payload.
 */
#include <gtest/gtest.h>
#include <iconv.h>
#include <unistd.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>

#include "LineHelpers.h"
#include "SimulatedBus.h"
#include "Texts.h"

using namespace simtest;

namespace {

// The PC's own address, sent as SA in requests and coming back as DA in answers. The default
// station sits at 0, so swapping the two would show.
constexpr std::uint8_t kPc = 1;

// Builds the expected short answer, which is addressed to the PC. ack(1, 0, 0x02) is 10 01 00 02
// 03 16, where 03 is the sum of the three bytes before it. In these tests 0x00 acknowledges and
// 0x02 refuses.
Bytes ack(std::uint8_t pc, std::uint8_t station, std::uint8_t fc) { return sd1(pc, station, fc); }

// Seven bytes stand before the payload (68 LE LEr 68 DA SA FC) and two after it (FCS and ED).
// Anything under nine bytes, a missing or six-byte answer included, gives an empty payload rather
// than a range whose ends cross.
Bytes payloadOf(const Bytes& answer) {
    return answer.size() < 9 ? Bytes{} : Bytes(answer.begin() + 7, answer.end() - 2);
}

std::string fromCp1250(const Bytes& bytes) {
    iconv_t cd = iconv_open("UTF-8", "CP1250");
    std::string in(bytes.begin(), bytes.end());
    // A CP1250 byte becomes at most three bytes in UTF-8, as the euro sign does, so three times
    // the input is room enough.
    std::string out(in.size() * 3, '\0');
    char* ip = in.data();
    char* op = out.data();
    std::size_t il = in.size(), ol = out.size();
    iconv(cd, &ip, &il, &op, &ol);
    iconv_close(cd);
    // iconv counts ol down by what it wrote, so size minus ol is the length used. The zero bytes
    // left behind it would spoil a comparison.
    out.resize(out.size() - ol);
    return out;
}

class SimBus : public ::testing::Test {
protected:
    // Each test calls this itself, so that it can pass its own options. The bus has to run before
    // the line is made, because the line opens the path the bus reports.
    void start(sim::Options options = {}) {
        bus = std::make_unique<sim::SimulatedBus>(std::move(options));
        std::string error;
        ASSERT_TRUE(bus->start(&error)) << error;
        line = std::make_unique<Line>(bus->devicePath());
        ASSERT_TRUE(line->isOpen());
    }

    // The line closes before the bus it is attached to goes away. This also runs after a failed
    // assertion, when line may still be null; reset does nothing then.
    void TearDown() override {
        line.reset();
        bus.reset();
    }

    std::unique_ptr<sim::SimulatedBus> bus;
    std::unique_ptr<Line> line;
};

TEST_F(SimBus, readOfTable0IsTheFactoryPayloadByteExact) {
    start();
    // Table 0 holds 8 bytes, so the answer has 8 + 9 = 17. LE is 0x0B: DA, SA and FC plus 8. The
    // check sum adds from DA on: 01+08+42+70+41+C8 is 1C4, of which C4 is kept.
    const Bytes answer = line->transact(readTable(0, kPc, 0), 17);
    // 60.0 and 25.0 big-endian, DA = the request's SA, SA = the station.
    const Bytes expected{0x68, 0x0B, 0x0B, 0x68, 0x01, 0x00, 0x08, 0x42, 0x70,
                         0x00, 0x00, 0x41, 0xC8, 0x00, 0x00, 0xC4, 0x16};
    EXPECT_EQ(answer, expected);
    EXPECT_EQ(bus->requestsSeen(), 1u);
}

TEST_F(SimBus, everyTableAnswersWithItsSizeAndStoredPayload) {
    start();
    for (int t = 0; t < 20; ++t) {
        SCOPED_TRACE(t);
        const Bytes answer = line->transact(readTable(0, kPc, t), kSizes[t] + 9);
        ASSERT_EQ(answer.size(), kSizes[t] + 9);
        EXPECT_EQ(answer, sd2(kPc, 0, 0x08, payloadOf(answer)));  // header, FCS and ED all right
        // Table 15 is the running clock and 16 the live values, so a later look at the bus need
        // not give the same bytes. Only their size and framing are checked here.
        if (t != 15 && t != 16) {
            EXPECT_EQ(payloadOf(answer), bus->tableBytes(0, t));
        }
    }
    // An unknown table or a wrong size byte gets no answer.
    EXPECT_TRUE(line->transact(sd2(0, kPc, 0x6C, {1, 20, 8, 0})).empty());
    // Table 0 exists but has 8 bytes, so the 9 in the third byte rules this request out. A bad
    // read meets silence, where a bad write gets the refusal 0x02.
    EXPECT_TRUE(line->transact(sd2(0, kPc, 0x6C, {1, 0, 9, 0})).empty());
}

// One change to a table's payload, applied to a copy of what the station holds at that moment, so
// that the other fields keep their stored values and the edited one decides the outcome.
struct Edit {
    const char* name;
    int table;
    std::function<void(Bytes&)> change;
};

void setFloat(Bytes& b, std::size_t at, float v) { putFloat(b, at, v); }
// High byte first, like the floats: 1001 becomes 03 E9. A negative value keeps its two's
// complement form, so -1 is written as FF FF.
void setInt16(Bytes& b, std::size_t at, int v) {
    b[at] = static_cast<std::uint8_t>((v >> 8) & 0xFF);
    b[at + 1] = static_cast<std::uint8_t>(v & 0xFF);
}

TEST_F(SimBus, outOfRangeWritesAreRefusedAndChangeNothing) {
    // Ordered comparisons with NaN are false, so a check written as "below the minimum or above
    // the maximum" lets it through. Table 0 takes values as far out as -1234.5, yet must still
    // refuse NaN.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Several values lie just past a limit that validWritesAreAcknowledgedAndReadBack accepts:
    // servo 1001 against 1000, filter 16 against 15, password 10000 against 9999. If a limit
    // moves, both lists have to follow.
    const std::vector<Edit> edits{
        {"equitherm NaN", 0, [=](Bytes& b) { setFloat(b, 0, nan); }},
        {"aux3 infinity", 3, [=](Bytes& b) { setFloat(b, 8, -inf); }},
        {"aux19 NaN", 19, [=](Bytes& b) { setFloat(b, 6, nan); }},
        {"sensor type 2", 1, [](Bytes& b) { b[0] = 2; }},
        {"decimal point 3", 2, [](Bytes& b) { b[1] = 3; }},
        {"range start -1000", 1, [](Bytes& b) { setFloat(b, 2, -1000.0f); }},
        {"range end 9999.5", 2, [](Bytes& b) { setFloat(b, 6, 9999.5f); }},
        {"base drop above 0", 4, [](Bytes& b) { setFloat(b, 0, 0.5f); }},
        {"base rise above 20", 4, [](Bytes& b) { setFloat(b, 4, 20.5f); }},
        {"peak drop below -20", 4, [](Bytes& b) { setFloat(b, 8, -20.5f); }},
        {"peak rise below 0", 4, [](Bytes& b) { setFloat(b, 12, -0.5f); }},
        {"regulation type 2", 4, [](Bytes& b) { b[16] = 2; }},
        {"servo 4 s", 4, [](Bytes& b) { setInt16(b, 17, 4); }},
        {"servo 1001 s", 4, [](Bytes& b) { setInt16(b, 17, 1001); }},
        {"dead band 11", 4, [](Bytes& b) { setInt16(b, 19, 11); }},
        {"dead band -1", 4, [](Bytes& b) { setInt16(b, 19, -1); }},
        {"yout filter 17", 4, [](Bytes& b) { setInt16(b, 21, 17); }},
        {"relay mode 3", 5, [](Bytes& b) { b[1] = 3; }},
        {"filter 16", 6, [](Bytes& b) { setInt16(b, 0, 16); }},
        {"password 10000", 6, [](Bytes& b) { setInt16(b, 2, 10000); }},
        {"keypad lock 2", 6, [](Bytes& b) { b[4] = 2; }},
        {"address 127", 7, [](Bytes& b) { b[0] = 127; }},
        {"shift 50.5", 9, [](Bytes& b) { setFloat(b, 12, 50.5f); }},
        {"shift -51", 14, [](Bytes& b) { setFloat(b, 0, -51.0f); }},
        {"hour 24", 8, [](Bytes& b) { b[19] = 24; }},
        {"minute 60", 13, [](Bytes& b) { b[20] = 60; }},
        {"clock minute 60", 15, [](Bytes& b) { b[1] = 60; }},
        {"clock hour 24", 15, [](Bytes& b) { b[2] = 24; }},
        {"weekday 0", 15, [](Bytes& b) { b[3] = 0; }},
        {"weekday 8", 15, [](Bytes& b) { b[3] = 8; }},
        {"day 0", 15, [](Bytes& b) { b[4] = 0; }},
        {"day 32", 15, [](Bytes& b) { b[4] = 32; }},
        {"month 13", 15, [](Bytes& b) { b[5] = 13; }},
        {"year 100", 15, [](Bytes& b) { b[6] = 100; }},
        {"gain 500.5", 17, [](Bytes& b) { setFloat(b, 0, 500.5f); }},
        {"integral 0", 17, [](Bytes& b) { setFloat(b, 4, 0.0f); }},
        {"derivative 10000", 17, [](Bytes& b) { setFloat(b, 8, 10000.0f); }},
        {"live values are read only", 16, [](Bytes&) {}},
    };
    start();
    for (const Edit& e : edits) {
        SCOPED_TRACE(e.name);
        const Bytes before = bus->tableBytes(0, e.table);
        Bytes payload = before;
        e.change(payload);
        EXPECT_EQ(line->transact(writeTable(0, kPc, e.table, payload), 6), ack(kPc, 0, 0x02));
        // The clock may tick between the two looks, so equal bytes cannot be asked of table 15.
        if (e.table != 15) {
            EXPECT_EQ(bus->tableBytes(0, e.table), before);
        }
    }
}

TEST_F(SimBus, malformedWritesAreRefused) {
    sim::Options options;
    // With this fault even the unchanged, well-formed payload of the first case is refused.
    options.faults.refuseTable = 17;
    start(options);
    const Bytes pid = bus->tableBytes(0, 17);
    Bytes shortPid = pid;
    shortPid.pop_back();
    // A write begins with 2, the table, the size and 0. Here the size byte says 11 although the
    // whole of table 17 follows.
    Bytes wrongSizeByte{2, 17, 11, 0};
    wrongSizeByte.insert(wrongSizeByte.end(), pid.begin(), pid.end());
    const struct {
        const char* name;
        Bytes request;
    } cases[]{
        {"refused table fault", writeTable(0, kPc, 17, pid)},
        {"payload one byte short", writeTable(0, kPc, 17, shortPid)},
        {"size byte wrong", sd2(0, kPc, 0x63, wrongSizeByte)},
        {"table 20", sd2(0, kPc, 0x63, {2, 20, 1, 0, 0})},
        {"unknown command", sd2(0, kPc, 0x63, {9})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(line->transact(c.request, 6), ack(kPc, 0, 0x02));
    }
    EXPECT_EQ(bus->tableBytes(0, 17), pid);
}

TEST_F(SimBus, ignoredTableAcknowledgesWritesAndKeepsItsValues) {
    sim::Options options;
    options.faults.ignoreTable = 0;
    start(options);
    const Bytes equitherm = bus->tableBytes(0, 0);
    Bytes changed = equitherm;
    setFloat(changed, 0, 61.5f);
    // The answer is the same as for a stored write; only reading the table back shows that 61.5
    // was not taken.
    EXPECT_EQ(line->transact(writeTable(0, kPc, 0, changed), 6), ack(kPc, 0, 0x00));
    EXPECT_EQ(payloadOf(line->transact(readTable(0, kPc, 0), kSizes[0] + 9)), equitherm);
    // A write it would refuse anyway is still refused.
    Bytes malformed = equitherm;
    malformed.pop_back();
    EXPECT_EQ(line->transact(writeTable(0, kPc, 0, malformed), 6), ack(kPc, 0, 0x02));

    // Other tables are written as usual; set on a running bus, the fault follows the table named.
    Bytes other = bus->tableBytes(0, 6);
    other[4] = 1;
    EXPECT_EQ(line->transact(writeTable(0, kPc, 6, other), 6), ack(kPc, 0, 0x00));
    EXPECT_EQ(bus->tableBytes(0, 6), other);
    // The new faults replace the old ones, so naming table 6 frees table 0: the write that was
    // ignored above is now stored, while the next one to table 6 is acknowledged and ignored.
    bus->setFaults({.ignoreTable = 6});
    EXPECT_EQ(line->transact(writeTable(0, kPc, 0, changed), 6), ack(kPc, 0, 0x00));
    EXPECT_EQ(bus->tableBytes(0, 0), changed);
    Bytes again = other;
    again[4] = 0;
    EXPECT_EQ(line->transact(writeTable(0, kPc, 6, again), 6), ack(kPc, 0, 0x00));
    EXPECT_EQ(bus->tableBytes(0, 6), other);
}

TEST_F(SimBus, ignoredAddressWriteLeavesTheStationWhereItWas) {
    sim::Options options;
    options.faults.ignoreTable = 7;
    start(options);
    Bytes address = bus->tableBytes(0, 7);
    // Byte 0 of table 7 is the station's own address, so storing this would move the station from
    // 0 to 5.
    address[0] = 5;
    EXPECT_EQ(line->transact(writeTable(0, kPc, 7, address), 6), ack(kPc, 0, 0x00));
    EXPECT_EQ(bus->stationAddress(0), 0);
    EXPECT_TRUE(line->transact(probe(5, kPc)).empty());
    EXPECT_EQ(line->transact(probe(0, kPc), 6), ack(kPc, 0, 0x00));
    EXPECT_EQ(bus->tableBytes(0, 7)[0], 0);
}

TEST_F(SimBus, validWritesAreAcknowledgedAndReadBack) {
    const std::vector<Edit> edits{
        {"equitherm has no range", 0,
         [](Bytes& b) {
             setFloat(b, 0, -1234.5f);
             setFloat(b, 4, 99.0f);
         }},
        {"sensor limits", 1,
         [](Bytes& b) {
             b[0] = 0;
             b[1] = 2;
             setFloat(b, 2, -999.0f);
             setFloat(b, 6, 9999.0f);
         }},
        {"regulation limits", 4,
         [](Bytes& b) {
             setFloat(b, 0, -20.0f);
             setFloat(b, 4, 20.0f);
             b[16] = 1;
             setInt16(b, 17, 1000);
             setInt16(b, 19, 0);
             setInt16(b, 21, 16);
         }},
        {"relays", 5,
         [](Bytes& b) {
             b[0] = 0;
             b[1] = 2;
             b[4] = 77;
         }},
        {"other settings", 6,
         [](Bytes& b) {
             setInt16(b, 0, 15);
             setInt16(b, 2, 9999);
             b[4] = 1;
         }},
        {"week limits", 10,
         [](Bytes& b) {
             setFloat(b, 0, -50.0f);
             setFloat(b, 4, 50.0f);
             b[16] = 23;
             b[20] = 59;
         }},
        {"pid limits, 0.01 as a float", 17,
         [](Bytes& b) {
             setFloat(b, 0, -500.0f);
             // The float nearest to 0.01 is slightly smaller, about 0.0099999998, so a lower limit
             // held as the double 0.01 would refuse it.
             setFloat(b, 4, 0.01f);
             setFloat(b, 8, 9999.0f);
         }},
        {"table 18 takes any bytes", 18, [](Bytes& b) { b = {0xFF, 0, 0x80, 1, 2, 3}; }},
        {"aux19", 19,
         [](Bytes& b) {
             b[0] = 0xFF;
             setFloat(b, 2, -3.5f);
         }},
    };
    start();
    for (const Edit& e : edits) {
        SCOPED_TRACE(e.name);
        Bytes payload = bus->tableBytes(0, e.table);
        e.change(payload);
        // An edit that changed nothing would read back correctly even if the write were lost.
        ASSERT_NE(payload, bus->tableBytes(0, e.table));
        EXPECT_EQ(line->transact(writeTable(0, kPc, e.table, payload), 6), ack(kPc, 0, 0x00));
        EXPECT_EQ(payloadOf(line->transact(readTable(0, kPc, e.table), kSizes[e.table] + 9)), payload);
    }
}

// The seven bytes are second, minute, hour, weekday, day, month and year. Setting second 0 leaves
// nearly a minute before the minute byte can change, so everything after the seconds is compared
// exactly.
TEST_F(SimBus, clockWriteSetsTheRunningClockAndKeepsTheWeekday) {
    start();
    // 15 January 2025 is a Wednesday; the station keeps the Tuesday it is told.
    const Bytes set{0, 30, 3, 2, 15, 1, 25};
    ASSERT_EQ(line->transact(writeTable(0, kPc, 15, set), 6), ack(kPc, 0, 0x00));
    const Bytes read = payloadOf(line->transact(readTable(0, kPc, 15), 16));
    ASSERT_EQ(read.size(), 7u);
    EXPECT_LE(read[0], 2);  // seconds run on
    EXPECT_EQ(Bytes(read.begin() + 1, read.end()), Bytes(set.begin() + 1, set.end()));
}

TEST_F(SimBus, liveValuesFollowTheCurveAndTheActiveWeeklyShift) {
    // Factory week: working days 05:30 0, 08:00 -5, 16:00 0, 22:00 -10; weekend 07:00 0, 13:00 -2,
    // 15:00 0, 23:00 -8. Before a day's first level the previous day's last one holds.
    const struct {
        // Weekday 1 is Monday. Weekday 6 at 14:00 falls between the weekend levels of 13:00 and
        // 15:00 and gives -2; weekday 3 at 09:15 comes after the working day's 08:00 level and
        // gives -5.
        int weekday, hour, minute;
        float shift;
    } cases[]{
        {2, 3, 0, -10.0f},  // Tuesday night: Monday's 22:00 level
        {1, 3, 0, -8.0f},   // Monday night: Sunday's 23:00 level
        {2, 5, 30, 0.0f},   // exactly at a level's start
        {3, 9, 15, -5.0f}, {6, 14, 0, -2.0f},
    };
    start();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.weekday << " " << c.hour << ":" << c.minute);
        // The date stays 10 March 2025, a Monday, in all the cases. The station goes by the
        // weekday byte it is told, so that byte and the time choose the shift.
        const Bytes clock{0,
                          static_cast<std::uint8_t>(c.minute),
                          static_cast<std::uint8_t>(c.hour),
                          static_cast<std::uint8_t>(c.weekday),
                          10,
                          3,
                          25};
        ASSERT_EQ(line->transact(writeTable(0, kPc, 15, clock), 6), ack(kPc, 0, 0x00));
        const Bytes live = payloadOf(line->transact(readTable(0, kPc, 16), 27));
        ASSERT_EQ(live.size(), 18u);
        const float outdoor = getFloat(live, 4);
        const float setpoint = getFloat(live, 9);
        EXPECT_FLOAT_EQ(getFloat(live, 13), c.shift);
        EXPECT_GE(outdoor, -4.0f);
        EXPECT_LE(outdoor, 8.0f);
        // The curve is a straight line from 60 at 0 degrees outdoors to 25 at 20 degrees, the
        // factory values of table 0. At 4 degrees with a shift of -5 it gives 60 - 7 - 5 = 48. The
        // tolerance absorbs float rounding.
        EXPECT_NEAR(setpoint, 60.0f + (25.0f - 60.0f) * outdoor / 20.0f + c.shift, 1e-3);
        EXPECT_TRUE(std::isfinite(getFloat(live, 0)));
    }
}

TEST_F(SimBus, eepromCommandCopiesRam) {
    start();
    Bytes other = bus->tableBytes(0, 6);
    const Bytes factory = other;
    other[4] = 1;
    ASSERT_EQ(line->transact(writeTable(0, kPc, 6, other), 6), ack(kPc, 0, 0x00));
    // The table write reached RAM alone, so the EEPROM still holds the factory bytes until the
    // one-byte request 6 copies them over.
    EXPECT_EQ(bus->eepromBytes(0, 6), factory);
    EXPECT_EQ(line->transact(sd2(0, kPc, 0x63, {6}), 6), ack(kPc, 0, 0x00));
    EXPECT_EQ(bus->eepromBytes(0, 6), other);
}

TEST_F(SimBus, addressWriteMovesTheStationAfterAcknowledging) {
    start();
    Bytes address = bus->tableBytes(0, 7);
    address[0] = 5;
    // The acknowledgement must still carry the old address 0 as its SA. A station that moved
    // before answering would reply as 5 and fail here.
    EXPECT_EQ(line->transact(writeTable(0, kPc, 7, address), 6), ack(kPc, 0, 0x00));
    // stationAddress(0) still finds the station after its move, whereas tableBytes goes by the
    // current address: 5 now gives the table, and 0 gives no bytes.
    EXPECT_EQ(bus->stationAddress(0), 5);
    EXPECT_TRUE(line->transact(probe(0, kPc)).empty());
    EXPECT_EQ(line->transact(probe(5, kPc), 6), ack(kPc, 5, 0x00));
    EXPECT_EQ(bus->tableBytes(5, 7)[0], 5);
    EXPECT_TRUE(bus->tableBytes(0, 7).empty());
}

TEST_F(SimBus, stationsAnswerOnlyAtTheirOwnAddresses) {
    sim::Options options;
    options.addresses = {3, 9};
    start(options);
    // The probe of the FDL status, byte for byte: 10 05 00 69 6E 16 is the PC's side at DA 5.
    EXPECT_EQ(probe(5, 0), (Bytes{0x10, 0x05, 0x00, 0x69, 0x6E, 0x16}));
    // The PC is 0 in these probes, so the answer has DA 0 and SA 3, and its check sum is 00+03+00
    // = 03.
    EXPECT_EQ(line->transact(probe(3, 0), 6), (Bytes{0x10, 0x00, 0x03, 0x00, 0x03, 0x16}));
    EXPECT_EQ(line->transact(probe(9, 0), 6), (Bytes{0x10, 0x00, 0x09, 0x00, 0x09, 0x16}));
    EXPECT_TRUE(line->transact(probe(4, 0)).empty());
    EXPECT_EQ(payloadOf(line->transact(readTable(9, kPc, 7), 12))[0], 9);

    // A broadcast write acts on every station and draws no answer.
    Bytes other = bus->tableBytes(3, 6);
    other[4] = 1;
    EXPECT_TRUE(line->transact(writeTable(127, kPc, 6, other)).empty());
    EXPECT_EQ(bus->tableBytes(3, 6), other);
    EXPECT_EQ(bus->tableBytes(9, 6), other);
    EXPECT_TRUE(line->transact(readTable(127, kPc, 0)).empty());
    // Three probes, the read from station 9 and the two broadcasts make six. The probe to 4, where
    // no station sits, counts too, and a broadcast counts once although two stations take it.
    EXPECT_EQ(bus->requestsSeen(), 6u);
}

TEST_F(SimBus, faultsSpoilTheAnswersAsAsked) {
    start();
    // Both shapes of answer are put through the faults: the six-byte acknowledgement and the
    // 17-byte data frame.
    const Bytes requests[]{probe(0, kPc), readTable(0, kPc, 0)};
    for (const Bytes& request : requests) {
        const Bytes good = line->transact(request, 17);
        ASSERT_GE(good.size(), 6u);

        bus->setFaults({.silent = true});
        EXPECT_TRUE(line->transact(request).empty());

        bus->setFaults({.badChecksum = true});
        Bytes spoiled = good;
        // The check sum is the last byte but one in either shape, and the fault sends it one too
        // high.
        spoiled[spoiled.size() - 2]++;
        EXPECT_EQ(line->transact(request, good.size()), spoiled);

        bus->setFaults({.wrongLength = true});
        Bytes cut = good;
        // The check sum is left out and the end byte stays, so 5 bytes come instead of 6, or 16
        // instead of 17.
        cut.erase(cut.end() - 2);
        EXPECT_EQ(line->transact(request), cut);

        bus->setFaults({.lateMs = 300});
        // The bytes are right but come 300 ms late, hence the longer wait passed here.
        EXPECT_EQ(line->transact(request, good.size(), 2000), good);

        bus->setFaults({});
        EXPECT_EQ(line->transact(request, good.size()), good);
    }
}

TEST_F(SimBus, silentStationStillActsOnWrites) {
    sim::Options options;
    options.faults.silent = true;
    start(options);
    Bytes other = bus->tableBytes(0, 6);
    other[4] = 1;
    // Silence does not mean the write was lost: a client that repeats it sends it to a station
    // that has already stored it.
    EXPECT_TRUE(line->transact(writeTable(0, kPc, 6, other)).empty());
    EXPECT_EQ(bus->tableBytes(0, 6), other);
}

TEST_F(SimBus, identificationTextsComeInCodePage1250) {
    start();
    const struct {
        std::uint8_t command;
        std::string_view utf8;
        const char* czech;
    } cases[]{{0, sim::kTypeText, "ekvitermní regulátor"}, {4, sim::kVersionText, "řídicí program č."}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.czech);
        const Bytes answer = line->transact(sd2(0, kPc, 0x6C, {c.command}));
        // Nine bytes are a frame with an empty payload. Stopping here keeps answer[1] from being
        // read out of a missing answer.
        ASSERT_GE(answer.size(), 9u);
        EXPECT_EQ(answer, sd2(kPc, 0, 0x08, payloadOf(answer)));
        const Bytes text = payloadOf(answer);
        // LE counts DA, SA and FC along with the text, hence the 3.
        EXPECT_EQ(answer[1], text.size() + 3);
        const std::string decoded = fromCp1250(text);
        EXPECT_EQ(decoded, c.utf8);
        EXPECT_NE(decoded.find(c.czech), std::string::npos);
        EXPECT_LT(text.size(), c.utf8.size());  // one byte a letter, unlike UTF-8
    }
}

// Another model in a station's place answers another type text, the same version; the requests
// for either text are counted, and no other.
TEST_F(SimBus, anotherTypeAnswersItsOwnTypeTextAndTextRequestsAreCounted) {
    start();
    // An ordinary read of table 16 with its 18 bytes is answered, yet leaves the text count at 0.
    EXPECT_FALSE(line->transact(sd2(0, kPc, 0x6C, {1, 16, 18, 0})).empty());
    EXPECT_EQ(bus->textRequestsSeen(), 0u);
    sim::Faults other;
    other.otherType = true;
    bus->setFaults(other);
    EXPECT_EQ(fromCp1250(payloadOf(line->transact(sd2(0, kPc, 0x6C, {0})))), sim::kOtherTypeText);
    EXPECT_EQ(fromCp1250(payloadOf(line->transact(sd2(0, kPc, 0x6C, {4})))), sim::kVersionText);
    bus->setFaults({});
    EXPECT_EQ(fromCp1250(payloadOf(line->transact(sd2(0, kPc, 0x6C, {0})))), sim::kTypeText);
    EXPECT_EQ(bus->textRequestsSeen(), 3u);
}

TEST_F(SimBus, lineNoiseAndSplitFrames) {
    start();
    const Bytes request = probe(0, kPc);
    const Bytes answer = ack(kPc, 0, 0x00);
    Bytes badFcs = request;
    // In a six-byte frame index 4 is the check sum; in the data frame below, index 2 is LEr, the
    // repeated length.
    badFcs[4]++;
    Bytes unequalLengths = readTable(0, kPc, 0);
    unequalLengths[2]++;
    // The noise holds 0x68, 0x10 and 0x16, which also open and close real frames. The station has
    // to give up such a false start and still find the request behind it.
    Bytes garbageFirst{0x00, 0xFF, 0x68, 0x10, 0x16};
    garbageFirst.insert(garbageFirst.end(), request.begin(), request.end());
    const Bytes readTable7 = readTable(0, kPc, 7);
    Bytes twoAtOnce = readTable7;
    twoAtOnce.insert(twoAtOnce.end(), request.begin(), request.end());

    const struct {
        const char* name;
        Bytes first;
        // A frame cut in two is still joined after a pause of 20 or 30 ms, but given up after 150
        // ms.
        int pauseMs;
        Bytes second;
        std::size_t answerBytes;
    } cases[]{
        {"split with a short pause", Bytes(request.begin(), request.begin() + 3), 20,
         Bytes(request.begin() + 3, request.end()), 6},
        {"split data frame", Bytes(readTable7.begin(), readTable7.begin() + 5), 30,
         Bytes(readTable7.begin() + 5, readTable7.end()), 12},
        {"garbage before the frame", garbageFirst, 0, {}, 6},
        {"two frames in one write", twoAtOnce, 0, {}, 18},
        {"split with a long pause", Bytes(request.begin(), request.begin() + 3), 150,
         Bytes(request.begin() + 3, request.end()), 0},
        {"bad check sum", badFcs, 0, {}, 0},
        {"LE and LEr differ", unequalLengths, 0, {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        line->send(c.first);
        if (c.pauseMs) usleep(static_cast<useconds_t>(c.pauseMs * 1000));
        line->sendRaw(c.second);
        // A case that expects no answer still asks for 64 bytes, so that an unwanted reply would
        // be noticed. Two frames at once bring 12 + 6 = 18 bytes.
        const Bytes got = line->receive(c.answerBytes ? c.answerBytes : 64);
        EXPECT_EQ(got.size(), c.answerBytes);
        if (c.answerBytes == 6) {
            EXPECT_EQ(got, answer);
        }
        // Whatever was left half read is gone before the next request.
        EXPECT_EQ(line->transact(request, 6), answer);
    }
}

TEST_F(SimBus, clientMayCloseAndReopenTheLine) {
    start();
    for (int i = 0; i < 3; ++i) {
        // The new Line is opened before the assignment destroys the old one, so for a moment both
        // are open, and closing the old one must not cut off the new.
        line = std::make_unique<Line>(bus->devicePath());
        ASSERT_TRUE(line->isOpen());
        EXPECT_EQ(line->transact(probe(0, kPc), 6), ack(kPc, 0, 0x00));
    }
}

TEST(SimBusStart, linkPathPointsAtTheSlaveAndGoesAwayOnStop) {
    const std::string link = ::testing::TempDir() + "kalvetra-sim-link-" + std::to_string(getpid());
    sim::Options options;
    options.linkPath = link;
    {
        sim::SimulatedBus bus(options);
        std::string error;
        ASSERT_TRUE(bus.start(&error)) << error;
        EXPECT_EQ(bus.devicePath(), link);
        // readlink adds no terminating zero; the zeroed buffer and the one byte held back supply
        // it.
        char target[256]{};
        ASSERT_GT(readlink(link.c_str(), target, sizeof target - 1), 0);
        EXPECT_EQ(std::string(target), bus.slavePath());
        Line line(link);
        EXPECT_EQ(line.transact(probe(0, kPc), 6), ack(kPc, 0, 0x00));
    }
    // The end of the block destroyed the bus, and the link has to go with it.
    EXPECT_NE(access(link.c_str(), F_OK), 0);
}

TEST(SimBusStart, badAddressFailsWithAMessage) {
    sim::Options options;
    // 0 is usable, but 127 is the broadcast address and cannot belong to one station. A single bad
    // entry fails the whole start.
    options.addresses = {0, 127};
    sim::SimulatedBus bus(options);
    std::string error;
    EXPECT_FALSE(bus.start(&error));
    EXPECT_NE(error.find("127"), std::string::npos);
}

}  // namespace

// A silent station answers nothing, though it still acts on what it is sent; the others on the
// line answer as before, and it answers again once no longer silent.
TEST_F(SimBus, aSilentStationAloneKeepsQuiet) {
    sim::Options options;
    options.addresses = {1, 5};
    start(options);
    sim::Faults faults;
    // The list names stations by address. Station 1 has the same number as kPc, so DA and SA are
    // both 1 in its exchange.
    faults.silentStations = {5};
    bus->setFaults(faults);
    EXPECT_TRUE(line->transact(readTable(5, kPc, 0)).empty());
    const Bytes fromOne = line->transact(readTable(1, kPc, 0), 17);
    EXPECT_EQ(fromOne, sd2(kPc, 1, 0x08, bus->tableBytes(1, 0)));
    bus->setFaults({});
    EXPECT_EQ(line->transact(readTable(5, kPc, 0), 17), sd2(kPc, 5, 0x08, bus->tableBytes(5, 0)));
}
