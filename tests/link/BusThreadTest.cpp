// The bus thread: jobs in order, copies back, a sequence's stop at its first failure, cancelling
// between transactions, port jobs and their errors.
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QSignalSpy>
#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>

#include "BusThread.h"
#include "LineBus.h"
#include "LineGate.h"
#include "LoopbackLine.h"
#include "PtyPeer.h"
#include "ScriptedLine.h"
#include "ScriptedRegulator.h"
#include "TestFrames.h"

namespace {

QByteArray Hex(const char* text) { return QByteArray::fromHex(text); }

const QByteArray kTable0Payload = Hex("42A0000041A00000");  // WaterAt0 80.0, WaterAt20 20.0

// The result of job, once it has come back.
BusResult AwaitResult(BusThread& bus, QSignalSpy& spy, int job) {
    for (int waited = 0; waited < 100; ++waited) {
        for (const QList<QVariant>& arguments : spy) {
            const BusResult r = arguments.at(0).value<BusResult>();
            if (r.job == job) return r;
        }
        spy.wait(100);
    }
    ADD_FAILURE() << "job " << job << " never ended";
    (void)bus;
    return {};
}

class BusThreadTest : public ::testing::Test {
protected:
    ScriptedLine line;
    LineBus lineBus{line};
    BusThread& bus = lineBus.bus;
    QSignalSpy finished{&bus, &BusThread::finished};
};

TEST_F(BusThreadTest, jobsRunInTheOrderAskedWithTheAddressesOfTheirTime) {
    line.respond = [](const QByteArray& frame) {
        return frame.startsWith(char(0x10)) ? Ack(0, std::uint8_t(frame.at(1)), 0x00) : QByteArray();
    };
    bus.SetSourceAddress(0);
    bus.SetDestAddress(9);
    const int probe = bus.Probe(3);
    const int device = bus.ProbeDevice();
    bus.SetDestAddress(4);
    const int last = bus.ProbeDevice();
    ASSERT_TRUE(Settle(bus));
    // A probe of another address leaves the device address as it was.
    EXPECT_EQ(line.writes,
              (QList<QByteArray>{Hex("100300696C16"), Hex("100900697216"), Hex("100400696D16")}));
    EXPECT_TRUE(AwaitResult(bus, finished, probe).ok);
    EXPECT_TRUE(AwaitResult(bus, finished, device).ok);
    EXPECT_TRUE(AwaitResult(bus, finished, last).ok);
    EXPECT_EQ(bus.DestAddress(), 4);
}

TEST_F(BusThreadTest, aReadSequenceReadsEveryTableAndReturnsCopiesOfWhatItRead) {
    // Table 0 answers, table 1 never does, table 17 answers.
    line.respond = [](const QByteArray& frame) {
        const int table = std::uint8_t(frame.at(8));
        if (table == 0) return Sd2(0, 0, 0x08, kTable0Payload);
        if (table == 17) return Sd2(0, 0, 0x08, Hex("3F8000004000000040400000"));
        return QByteArray();
    };
    QSignalSpy progressed(&bus, &BusThread::progressed);
    const int job = bus.ReadTables({0, 1, 17});
    const BusResult r = AwaitResult(bus, finished, job);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.cancelled);
    EXPECT_EQ(r.tablesRead, (QList<int>{0, 17}));
    EXPECT_EQ(r.image.Equitherm.WaterAt0, 80.0f);
    EXPECT_EQ(r.image.Pid.Integral, 2.0f);
    EXPECT_EQ(progressed.size(), 3) << "one report per transaction, the failed one too";
    for (const QList<QVariant>& arguments : progressed) EXPECT_EQ(arguments.at(0).toInt(), job);
}

struct WriteCase {
    const char* name;
    int refuseTable;
    int forgetTable;
    bool ok;
    int failedTable;
    int ackStatus;
    QList<int> written;  // tables the regulator acknowledged, each read back after it
    friend void PrintTo(const WriteCase& c, std::ostream* os) { *os << c.name; }
};

class BusThreadWrites : public BusThreadTest, public ::testing::WithParamInterface<WriteCase> {};

TEST_P(BusThreadWrites, readEachTableBackAndStopAtTheFirstFailure) {
    const WriteCase& c = GetParam();
    ScriptedRegulator regulator;
    regulator.refuseTable = c.refuseTable;
    regulator.forgetTable = c.forgetTable;
    line.respond = [&regulator](const QByteArray& frame) { return regulator.Answer(frame); };
    RegulatorImage image{};
    image.Equitherm.WaterAt0 = 80.0f;
    image.Equitherm.WaterAt20 = 20.0f;
    image.Sensor1.RangeEnd = 100.0f;
    const int job = bus.WriteTables({0, 1, 2}, image);
    const BusResult r = AwaitResult(bus, finished, job);
    EXPECT_EQ(r.ok, c.ok);
    EXPECT_EQ(r.failedTable, c.failedTable);
    EXPECT_EQ(r.ackStatus, c.ackStatus);
    QList<int> written;
    for (const VerifiedWrite& w : r.writes)
        if (w.acknowledged) written << w.table;
    EXPECT_EQ(written, c.written);
    // The group went out from the image the job was given.
    EXPECT_TRUE(line.writes.first().contains(kTable0Payload));
    // The image comes back as read back.
    EXPECT_EQ(r.image.Sensor1.RangeEnd, c.forgetTable == 1 ? 0.0f : 100.0f);
}

INSTANTIATE_TEST_SUITE_P(BusThread, BusThreadWrites,
                         ::testing::Values(WriteCase{"allKept", -1, -1, true, -1, 0, {0, 1, 2}},
                                           WriteCase{"secondRefused", 1, -1, false, 1, 2, {0}},
                                           WriteCase{
                                               "secondAcknowledgedButNotKept", -1, 1, false, 1, 0, {0, 1}}),
                         [](const auto& tested) { return std::string(tested.param.name); });

TEST_F(BusThreadTest, anUnansweredWriteEndsTheSequenceAtOnce) {
    const int job = bus.WriteTables({0, 1, 2}, RegulatorImage{});
    const BusResult r = AwaitResult(bus, finished, job);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.failedTable, 0);
    ASSERT_EQ(r.writes.size(), 1);
    EXPECT_FALSE(r.writes[0].acknowledged);
    EXPECT_EQ(line.writes.size(), 3) << "the write and its two repeats, no read-back";
}

TEST_F(BusThreadTest, aNewBusAddressIsFollowedOnlyWhereTheRegulatorAnswers) {
    ScriptedRegulator regulator;
    line.respond = [&regulator](const QByteArray& frame) { return regulator.Answer(frame); };
    RegulatorImage image{};
    image.BusAddress.Address = 5;
    BusResult r = AwaitResult(bus, finished, bus.WriteTables({7}, image));
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.destAddress, 5);
    EXPECT_EQ(bus.DestAddress(), 5);

    regulator.keepAddress = true;
    image.BusAddress.Address = 9;
    r = AwaitResult(bus, finished, bus.WriteTables({7}, image));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.destAddress, 5);
    EXPECT_EQ(bus.DestAddress(), 5);
    EXPECT_EQ(r.image.BusAddress.Address, 5);
}

TEST(BusThreadCancel, stopsBetweenTwoTransactionsAndBeforeAJobStarts) {
    // Each transaction waits at the gate: the test holds the bus thread between two of a sequence.
    LineGate gate;
    ScriptedLine inner;
    inner.respond = [&gate](const QByteArray&) {
        gate.Hold();
        return Sd2(0, 0, 0x08, kTable0Payload);
    };
    LineBus lineBus(inner);
    BusThread& bus = lineBus.bus;
    QSignalSpy finished(&bus, &BusThread::finished);
    QSignalSpy progressed(&bus, &BusThread::progressed);

    const int sequence = bus.ReadTables({0, 0, 0, 0});
    const int queued = bus.ProbeDevice();
    gate.LetGo();
    ASSERT_TRUE(progressed.wait(5000));  // the first read ended
    ASSERT_TRUE(gate.AwaitHeld());       // the second has started and waits at the gate
    bus.Cancel(sequence);
    bus.Cancel(queued);
    gate.LetGo();  // the transaction under way ends; no other starts
    const BusResult r = AwaitResult(bus, finished, sequence);
    EXPECT_TRUE(r.cancelled);
    EXPECT_TRUE(AwaitResult(bus, finished, queued).cancelled);
    EXPECT_EQ(inner.writes.size(), 2);
    EXPECT_EQ(progressed.size(), 2);
}

// Ended while a transaction is held and two jobs wait: the destruction waits for the transaction
// under way (the hold gives way by itself), and nothing else reaches the line: not the rest of
// its sequence, not the jobs waiting. Results posted meanwhile go with the object.
TEST(BusThreadEnd, runsNothingMoreOnceTheTransactionUnderWayHasEnded) {
    LineGate gate;
    gate.SetLongestHold(std::chrono::milliseconds(300));
    ScriptedLine line;
    line.respond = [&gate](const QByteArray&) {
        gate.Hold();
        return Sd2(0, 0, 0x08, kTable0Payload);
    };
    auto lineBus = std::make_unique<LineBus>(line);
    lineBus->bus.ReadTables({0, 0});
    lineBus->bus.ProbeDevice();
    lineBus->bus.ReadTables({16});
    ASSERT_TRUE(gate.AwaitHeld());
    lineBus.reset();
    QCoreApplication::processEvents();
    EXPECT_EQ(line.writes.size(), 1);
}

// An owner that does not take its traffic (its thread busy elsewhere) finds the newest lines
// waiting, as many as the bound, and no more.
TEST(BusThreadTraffic, waitingLinesAreBoundedAndTheNewestKept) {
    constexpr int kReads = BusThread::kMaxQueuedTraffic / 2 + 1000;  // two lines each
    ScriptedRegulator regulator;
    std::atomic<bool> probed{false};
    ScriptedLine line;
    line.respond = [&](const QByteArray& frame) {
        if (frame.size() == 6) probed = true;  // the short request of the probe asked after them
        return regulator.Answer(frame);
    };
    LineBus lineBus(line);
    BusThread& bus = lineBus.bus;
    QSignalSpy traffic(&bus, &BusThread::traffic);
    QList<int> tables(kReads - 1, 0);
    tables << 16;
    bus.ReadTables(tables);
    bus.ProbeDevice();
    // This thread keeps away from its events until the reads are all on the line and answered.
    const QDeadlineTimer deadline(120000);
    while (!probed && !deadline.hasExpired()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(probed);
    ASSERT_TRUE(traffic.wait(5000));
    const auto lines = traffic.at(0).at(0).value<QList<TrafficEntry>>();
    EXPECT_EQ(lines.size(), BusThread::kMaxQueuedTraffic);
    // The read of table 16 went out last but one: among the newest lines.
    const QByteArray request16 = line.writes.at(kReads - 1);
    const auto newest = lines.mid(lines.size() - 4);
    EXPECT_TRUE(std::any_of(newest.begin(), newest.end(),
                            [&](const TrafficEntry& e) { return e.sent && e.bytes == request16; }));
    EXPECT_TRUE(Settle(bus));
}

TEST(BusThreadPort, aFailedOpenReportsItsTextAndLeavesNoPortChosen) {
    BusThread bus;
    bus.Channel().Devices().SetFixedPath(QStringLiteral("/nonexistent/kalvetra-tty"));
    QSignalSpy finished(&bus, &BusThread::finished);
    const int job = bus.OpenPort(3);
    EXPECT_EQ(bus.PortIndex(), 3) << "as asked, until the result says otherwise";
    const BusResult r = AwaitResult(bus, finished, job);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(
        r.portError,
        QStringLiteral("Sériový port COM3 nelze otevřít: zařízení /nonexistent/kalvetra-tty neexistuje"));
    EXPECT_EQ(r.portIndex, 0);
    EXPECT_EQ(bus.PortIndex(), 0);
}

TEST(BusThreadPort, onlyTheLastPortJobAskedSetsWhatThePortHolds) {
    BusThread bus;
    bus.Channel().Devices().SetFixedPath(QStringLiteral("/nonexistent/kalvetra-tty"));
    QSignalSpy finished(&bus, &BusThread::finished);
    const int failing = bus.OpenPort(2);
    const int chosen = bus.SetPortIndex(5);
    EXPECT_EQ(bus.PortIndex(), 5);
    AwaitResult(bus, finished, failing);
    EXPECT_EQ(bus.PortIndex(), 5) << "the failure of an earlier job does not undo a later choice";
    AwaitResult(bus, finished, chosen);
    EXPECT_EQ(bus.PortIndex(), 5);
}

// The path chosen, as the windows see it: set when asked, gone when its opening fails or when a
// COM port or no port is chosen; a number chosen after a failure brings no old path back.
TEST(BusThreadPort, thePathChosenLastsUntilItFailsOrAComPortOrNoPortIsChosen) {
    PtyPeer peer;
    PtyPeer com2;
    BusThread bus;
    bus.Channel().Devices().SetOverrides({{"COM2", com2.path()}});
    QSignalSpy finished(&bus, &BusThread::finished);
    bus.SetPortIndex(0);
    const int opened = bus.OpenPath(peer.path());
    EXPECT_EQ(bus.PortPath(), peer.path());
    EXPECT_EQ(bus.PortIndex(), 1);
    const BusResult r = AwaitResult(bus, finished, opened);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.portIndex, 1);
    EXPECT_EQ(bus.PortPath(), peer.path());

    const QString missing = QStringLiteral("/nonexistent/kalvetra-by-id");
    const int failing = bus.OpenPath(missing);
    EXPECT_EQ(bus.PortPath(), missing) << "as asked, until the result says otherwise";
    EXPECT_FALSE(AwaitResult(bus, finished, failing).ok);
    EXPECT_TRUE(bus.PortPath().isEmpty());
    EXPECT_EQ(bus.PortIndex(), 0);
    bus.SetPortIndex(1);
    EXPECT_TRUE(bus.PortPath().isEmpty());

    bus.OpenPath(peer.path());
    const int com = bus.OpenPort(2);
    EXPECT_TRUE(bus.PortPath().isEmpty());
    EXPECT_TRUE(AwaitResult(bus, finished, com).ok);
    EXPECT_TRUE(bus.PortPath().isEmpty());
    EXPECT_EQ(bus.Channel().DevicePath(), com2.path());

    bus.OpenPath(peer.path());
    const int none = bus.SetPortIndex(0);
    EXPECT_TRUE(bus.PortPath().isEmpty());
    AwaitResult(bus, finished, none);
    EXPECT_TRUE(bus.Channel().PortPath().isEmpty());
    EXPECT_EQ(bus.Channel().DevicePath(), peer.path()) << "the open port stays in use";
}

TEST(BusThreadSimulator, identificationReadsBothTextsAsOneJob) {
    sim::LoopbackLine line({0}, {});
    LineBus lineBus(line);
    QSignalSpy finished(&lineBus.bus, &BusThread::finished);
    const BusResult r = AwaitResult(lineBus.bus, finished, lineBus.bus.ReadIdent());
    EXPECT_TRUE(r.ok);
    ASSERT_TRUE(r.typeRead && r.versionRead);
    EXPECT_EQ(r.typeText[0], 'Z');
    EXPECT_NE(r.versionText[0], 0);
}

}  // namespace
