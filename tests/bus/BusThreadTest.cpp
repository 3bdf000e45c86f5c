// The bus thread: jobs in order, copies back, a sequence's stop at its first failure, cancelling
// between transactions while a write runs to its end, port jobs and their errors, the link's state.
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>

#include "BusThread.h"
#include "BusWait.h"
#include "LineBus.h"
#include "LineGate.h"
#include "LoopbackLine.h"
#include "PtyPeer.h"
#include "ScriptedLine.h"
#include "ScriptedRegulator.h"
#include "SerialChannel.h"
#include "SimulatedBus.h"
#include "TestFrames.h"

namespace {

QByteArray Hex(const char* text) { return QByteArray::fromHex(text); }

const QByteArray kTable0Payload = Hex("42A0000041A00000");  // WaterAt0 80.0, WaterAt20 20.0

class BusThreadTest : public ::testing::Test {
protected:
    ScriptedLine line;
    LineBus lineBus{line};
    BusThread& bus = lineBus.bus;
};

TEST_F(BusThreadTest, jobsRunInTheOrderAskedWithTheAddressesOfTheirTime) {
    line.respond = [](const QByteArray& frame) {
        return frame.startsWith(char(0x10)) ? Ack(0, std::uint8_t(frame.at(1)), 0x00) : QByteArray();
    };
    Awaited<ProbeAnswer> probe;
    Awaited<ProbeAnswer> device;
    Awaited<ProbeAnswer> last;
    bus.SetSourceAddress(0);
    bus.SetDestAddress(9);
    bus.Probe(3, &probe, probe.Take());
    bus.ProbeDevice(&device, device.Take());
    bus.SetDestAddress(4);
    bus.ProbeDevice(&last, last.Take());
    ASSERT_TRUE(Settle(bus));
    // A probe of another address leaves the device address as it was.
    EXPECT_EQ(line.writes,
              (QList<QByteArray>{Hex("100300696C16"), Hex("100900697216"), Hex("100400696D16")}));
    EXPECT_TRUE(probe.Get().ok);
    EXPECT_TRUE(device.Get().ok);
    EXPECT_TRUE(last.Get().ok);
    EXPECT_EQ(bus.State().destAddress, 4);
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
    Awaited<TablesRead> read;
    int steps = 0;
    const int job = bus.ReadTables({0, 1, 17}, &read, read.Take(), [&steps] { ++steps; });
    const TablesRead r = read.Get();
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.cancelled);
    EXPECT_EQ(r.tables, (QList<int>{0, 17}));
    EXPECT_EQ(r.image.Equitherm.WaterAt0, 80.0f);
    EXPECT_EQ(r.image.Pid.Integral, 2.0f);
    EXPECT_EQ(steps, 3) << "one step per transaction, the failed one too";
    EXPECT_EQ(progressed.size(), 3);
    for (const QList<QVariant>& arguments : progressed) EXPECT_EQ(arguments.at(0).toInt(), job);
}

// Each result goes to its asker alone, and to nobody once the asker is gone; a read of anyone's
// is told to the views that follow the regulator.
TEST_F(BusThreadTest, aResultGoesToItsAskerAloneAndNowhereOnceTheAskerIsGone) {
    line.respond = [](const QByteArray& frame) {
        return std::uint8_t(frame.at(8)) == 0 ? Sd2(0, 0, 0x08, kTable0Payload) : QByteArray();
    };
    QSignalSpy reads(&bus, &BusThread::tablesRead);
    auto gone = std::make_unique<QObject>();
    bool goneCalled = false;
    int goneSteps = 0;
    bus.ReadTables(
        {0}, gone.get(), [&](const TablesRead&) { goneCalled = true; }, [&] { ++goneSteps; });
    Awaited<TablesRead> failing;
    Awaited<TablesRead> answered;
    bus.ReadTables({1}, &failing, failing.Take());
    bus.ReadTables({0}, &answered, answered.Take());
    gone.reset();

    EXPECT_EQ(answered.Get().tables, QList<int>{0});
    EXPECT_EQ(failing.Get().tables, QList<int>{});
    EXPECT_FALSE(goneCalled);
    EXPECT_EQ(goneSteps, 0);
    // Both reads of table 0, the gone asker's too; the failed one is no news.
    ASSERT_EQ(reads.size(), 2);
    for (const QList<QVariant>& arguments : reads) {
        EXPECT_EQ(arguments.at(0).value<QList<int>>(), QList<int>{0});
        EXPECT_EQ(arguments.at(1).value<RegulatorImage>().Equitherm.WaterAt0, 80.0f);
    }
}

TEST_F(BusThreadTest, aResultComesOnTheAskersThread) {
    line.respond = [](const QByteArray& frame) { return Ack(0, std::uint8_t(frame.at(1)), 0x00); };
    QThread other;
    other.start();
    QObject asker;
    asker.moveToThread(&other);
    std::atomic<QThread*> calledOn{nullptr};
    bus.ProbeDevice(&asker, [&](const ProbeAnswer& r) {
        EXPECT_TRUE(r.ok);
        calledOn = QThread::currentThread();
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return calledOn.load() != nullptr; }, 5000));
    EXPECT_EQ(calledOn.load(), &other);
    other.quit();
    other.wait();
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
    Awaited<TablesWritten> write;
    bus.WriteTables({0, 1, 2}, image, &write, write.Take());
    const TablesWritten r = write.Get();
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
    Awaited<TablesWritten> write;
    bus.WriteTables({0, 1, 2}, RegulatorImage{}, &write, write.Take());
    const TablesWritten r = write.Get();
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.failedTable, 0);
    ASSERT_EQ(r.writes.size(), 1);
    EXPECT_FALSE(r.writes[0].acknowledged);
    EXPECT_EQ(line.writes.size(), 6) << "the write and its two repeats, then the read-back and its two";
}

TEST_F(BusThreadTest, aNewBusAddressIsFollowedOnlyWhereTheRegulatorAnswers) {
    ScriptedRegulator regulator;
    line.respond = [&regulator](const QByteArray& frame) { return regulator.Answer(frame); };
    RegulatorImage image{};
    image.BusAddress.Address = 5;
    Awaited<TablesWritten> first;
    bus.WriteTables({7}, image, &first, first.Take());
    TablesWritten r = first.Get();
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.destAddress, 5);
    EXPECT_EQ(bus.State().destAddress, 5);

    regulator.keepAddress = true;
    image.BusAddress.Address = 9;
    Awaited<TablesWritten> second;
    bus.WriteTables({7}, image, &second, second.Take());
    r = second.Get();
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.destAddress, 5);
    EXPECT_EQ(bus.State().destAddress, 5);
    EXPECT_EQ(r.image.BusAddress.Address, 5);
}

// The link ends where the last job asked leaves it: a bus address asked after a write of table 7
// holds over the address that write left.
TEST_F(BusThreadTest, anAddressAskedAfterAWriteOfTheBusAddressIsWhereTheLinkAsks) {
    ScriptedRegulator regulator;
    line.respond = [&regulator](const QByteArray& frame) { return regulator.Answer(frame); };
    RegulatorImage image{};
    image.BusAddress.Address = 5;
    Awaited<TablesWritten> write;
    bus.WriteTables({7}, image, &write, write.Take());
    bus.SetDestAddress(3);
    ASSERT_TRUE(Settle(bus));
    EXPECT_EQ(write.Get().destAddress, 5);
    EXPECT_EQ(bus.State().destAddress, 3);
    Awaited<ProbeAnswer> probe;
    bus.ProbeDevice(&probe, probe.Take());
    probe.Get();
    EXPECT_EQ(std::uint8_t(line.writes.last().at(1)), 3) << "the link asks there";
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
    QSignalSpy progressed(&bus, &BusThread::progressed);
    Awaited<TablesRead> read;
    Awaited<ProbeAnswer> probe;
    int steps = 0;

    const int sequence = bus.ReadTables({0, 0, 0, 0}, &read, read.Take(), [&steps] { ++steps; });
    const int queued = bus.ProbeDevice(&probe, probe.Take());
    ASSERT_TRUE(gate.AwaitHeld());  // the first read waits at the gate
    gate.LetGo();
    ASSERT_TRUE(progressed.wait(5000));  // the first read ended
    ASSERT_TRUE(gate.AwaitHeld());       // the second has started and waits at the gate
    bus.Cancel(sequence);
    bus.Cancel(queued);
    gate.LetGo();  // the transaction under way ends; no other starts
    const TablesRead r = read.Get();
    EXPECT_TRUE(r.cancelled);
    EXPECT_TRUE(probe.Get().cancelled);
    EXPECT_EQ(inner.writes.size(), 2);
    EXPECT_EQ(progressed.size(), 2);
    EXPECT_EQ(steps, 1) << "no step of the asker's once it has cancelled";
}

// A read stopped part-way still tells the views what it read, with the image as it left those
// tables; its asker hears only that it was stopped.
TEST(BusThreadCancel, aReadStoppedPartWayTellsTheViewsWhatItRead) {
    LineGate gate;
    ScriptedLine inner;
    inner.respond = [&gate](const QByteArray&) {
        gate.Hold();
        return Sd2(0, 0, 0x08, kTable0Payload);
    };
    LineBus lineBus(inner);
    BusThread& bus = lineBus.bus;
    QSignalSpy reads(&bus, &BusThread::tablesRead);
    Awaited<TablesRead> read;
    const int job = bus.ReadTables({0, 0, 0}, &read, read.Take());
    ASSERT_TRUE(gate.AwaitHeld());
    bus.Cancel(job);
    gate.LetGo();
    EXPECT_TRUE(read.Get().cancelled);
    EXPECT_EQ(inner.writes.size(), 1);
    ASSERT_EQ(reads.size(), 1);
    EXPECT_EQ(reads.at(0).at(0).value<QList<int>>(), QList<int>{0});
    EXPECT_EQ(reads.at(0).at(1).value<RegulatorImage>().Equitherm.WaterAt0, 80.0f);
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
    Awaited<TablesRead> read;
    Awaited<ProbeAnswer> probe;
    lineBus->bus.ReadTables({0, 0}, &read, read.Take());
    lineBus->bus.ProbeDevice(&probe, probe.Take());
    lineBus->bus.ReadTables({16}, &read, read.Take());
    ASSERT_TRUE(gate.AwaitHeld());
    lineBus.reset();
    QCoreApplication::processEvents();
    EXPECT_EQ(line.writes.size(), 1);
}

// A write runs to its end, whoever would stop it: its tables all go out and are read back.
class BusThreadWriteToItsEnd : public ::testing::Test {
protected:
    BusThreadWriteToItsEnd() {
        line.respond = [this](const QByteArray& frame) {
            gate.Pass();
            return regulator.Answer(frame);
        };
        gate.HoldAt(1);  // the write of the first table
        image.Equitherm.WaterAt0 = 80.0f;
        image.Sensor1.RangeEnd = 100.0f;
    }

    LineGate gate;
    ScriptedRegulator regulator;
    ScriptedLine line;
    RegulatorImage image{};
    std::unique_ptr<LineBus> lineBus = std::make_unique<LineBus>(line);
};

// Cancelled once started, a write goes on with its steps and its result; cancelled before, it is
// dropped like any job.
TEST_F(BusThreadWriteToItsEnd, aCancelOnceStartedChangesNothingAndBeforeDropsIt) {
    BusThread& bus = lineBus->bus;
    Awaited<TablesWritten> write;
    Awaited<TablesWritten> queued;
    int steps = 0;
    const int job = bus.WriteTables({0, 1, 2}, image, &write, write.Take(), [&steps] { ++steps; });
    const int next = bus.WriteTables({2}, image, &queued, queued.Take());
    ASSERT_TRUE(gate.AwaitHeld());
    EXPECT_FALSE(bus.Cancel(job));
    EXPECT_TRUE(bus.Cancel(next));
    gate.LetGo();
    const TablesWritten r = write.Get();
    EXPECT_FALSE(r.cancelled) << "its result is what it changed";
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.writes.size(), 3);
    EXPECT_EQ(steps, 3);
    const TablesWritten dropped = queued.Get();
    EXPECT_TRUE(dropped.cancelled);
    EXPECT_TRUE(dropped.writes.isEmpty());
    EXPECT_EQ(regulator.writesSeen, 3) << "the write asked after it never went out";
}

// Ended during a write, the bus thread waits for it (the hold gives way by itself) and runs no
// job that waits; the result goes to nobody, whether the asker is still there or gone.
TEST_F(BusThreadWriteToItsEnd, theEndOfTheBusThreadWaitsForItAndDeliversNothing) {
    for (const bool askerGone : {false, true}) {
        SCOPED_TRACE(askerGone ? "asker gone" : "asker there");
        lineBus = std::make_unique<LineBus>(line);
        line.writes.clear();
        regulator.writesSeen = 0;
        gate.SetLongestHold(std::chrono::milliseconds(300));
        gate.HoldAt(1);
        auto asker = std::make_unique<QObject>();
        bool delivered = false;
        lineBus->bus.WriteTables({0, 1, 2}, image, asker.get(),
                                 [&delivered](const TablesWritten&) { delivered = true; });
        lineBus->bus.ReadTables({16}, asker.get(), [&delivered](const TablesRead&) { delivered = true; });
        ASSERT_TRUE(gate.AwaitHeld());
        if (askerGone) asker.reset();
        lineBus.reset();
        QCoreApplication::processEvents();
        EXPECT_EQ(regulator.writesSeen, 3);
        EXPECT_EQ(line.writes.size(), 6) << "each table written and read back, and no read after them";
        EXPECT_FALSE(delivered);
    }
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
    bus.ReadTables(tables, nullptr, {});
    bus.ProbeDevice(nullptr, {});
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
    Awaited<PortSet> open;
    bus.OpenPort(3, &open, open.Take());
    EXPECT_EQ(bus.State().index, 3) << "as asked, until the result says otherwise";
    const PortSet r = open.Get();
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, QStringLiteral(
                           "Sériový port COM3 nelze otevřít: zařízení /nonexistent/kalvetra-tty neexistuje"));
    EXPECT_EQ(r.port.index, 0);
    EXPECT_EQ(bus.State().index, 0);
}

TEST(BusThreadPort, onlyTheLastPortJobAskedSetsWhatThePortHolds) {
    BusThread bus;
    bus.Channel().Devices().SetFixedPath(QStringLiteral("/nonexistent/kalvetra-tty"));
    Awaited<PortSet> failing;
    Awaited<PortSet> chosen;
    bus.OpenPort(2, &failing, failing.Take());
    bus.SetPortIndex(5, &chosen, chosen.Take());
    EXPECT_EQ(bus.State().index, 5);
    failing.Get();
    EXPECT_EQ(bus.State().index, 5) << "the failure of an earlier job does not undo a later choice";
    chosen.Get();
    EXPECT_EQ(bus.State().index, 5);
}

// The path chosen, as the windows see it: set when asked, gone when its opening fails or when a
// COM port or no port is chosen; a number chosen after a failure brings no old path back.
TEST(BusThreadPort, thePathChosenLastsUntilItFailsOrAComPortOrNoPortIsChosen) {
    PtyPeer peer;
    PtyPeer com2;
    BusThread bus;
    bus.Channel().Devices().SetOverrides({{"COM2", com2.path()}});
    Awaited<PortSet> opened;
    bus.SetPortIndex(0);
    bus.OpenPath(peer.path(), &opened, opened.Take());
    EXPECT_EQ(bus.State().path, peer.path());
    EXPECT_EQ(bus.State().index, 1);
    const PortSet r = opened.Get();
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.port.index, 1);
    EXPECT_EQ(bus.State().path, peer.path());

    const QString missing = QStringLiteral("/nonexistent/kalvetra-by-id");
    Awaited<PortSet> failing;
    bus.OpenPath(missing, &failing, failing.Take());
    EXPECT_EQ(bus.State().path, missing) << "as asked, until the result says otherwise";
    EXPECT_FALSE(failing.Get().ok);
    EXPECT_TRUE(bus.State().path.isEmpty());
    EXPECT_EQ(bus.State().index, 0);
    bus.SetPortIndex(1);
    EXPECT_TRUE(bus.State().path.isEmpty());

    bus.OpenPath(peer.path());
    Awaited<PortSet> com;
    bus.OpenPort(2, &com, com.Take());
    EXPECT_TRUE(bus.State().path.isEmpty());
    EXPECT_TRUE(com.Get().ok);
    EXPECT_TRUE(bus.State().path.isEmpty());
    EXPECT_EQ(bus.Channel().DevicePath(), com2.path());

    bus.OpenPath(peer.path());
    Awaited<PortSet> none;
    bus.SetPortIndex(0, &none, none.Take());
    EXPECT_TRUE(bus.State().path.isEmpty());
    none.Get();
    EXPECT_TRUE(bus.Channel().PortPath().isEmpty());
    EXPECT_EQ(bus.Channel().DevicePath(), peer.path()) << "the open port stays in use";
}

// The link's state as the owner hears it, through a device pulled and plugged in again: the
// simulated regulator on a pseudo-terminal behind a fixed path.
TEST(BusThreadState, followsADeviceThatGoesAwayAndComesBack) {
    QTemporaryDir dir;
    const QString link = dir.filePath(QStringLiteral("ttyKalvetra"));
    sim::Options options;
    options.linkPath = link.toStdString();
    auto simulator = std::make_unique<sim::SimulatedBus>(options);
    std::string problem;
    ASSERT_TRUE(simulator->start(&problem)) << problem;
    BusThread bus;
    bus.Channel().Devices().SetFixedPath(link);
    QSignalSpy changes(&bus, &BusThread::portChanged);
    const auto probe = [&bus] {
        Awaited<ProbeAnswer> answer;
        bus.ProbeDevice(&answer, answer.Take());
        return answer.Get().ok;
    };

    Awaited<PortSet> open;
    bus.OpenPort(1, &open, open.Take());
    ASSERT_TRUE(open.Get().ok);
    ASSERT_TRUE(probe());
    EXPECT_TRUE(bus.State().open);
    EXPECT_EQ(bus.State().devicePath, link);
    EXPECT_TRUE(bus.State().answered);
    EXPECT_EQ(bus.State().answers, 1);

    simulator.reset();  // pulled
    EXPECT_FALSE(probe());
    ASSERT_TRUE(!changes.isEmpty() || changes.wait(5000));
    const LinkState lost = bus.State();
    EXPECT_TRUE(lost.lost);
    EXPECT_FALSE(lost.open);
    EXPECT_FALSE(lost.answered);
    EXPECT_EQ(lost.reconnects, 0);
    EXPECT_EQ(lost.index, 1) << "the port chosen stays chosen";
    EXPECT_EQ(changes.last().at(0).value<LinkState>().lost, true);

    simulator = std::make_unique<sim::SimulatedBus>(options);  // plugged in again
    ASSERT_TRUE(simulator->start(&problem)) << problem;
    ASSERT_TRUE(changes.wait(3 * BusThread::kReopenIntervalMs));
    const LinkState back = bus.State();
    EXPECT_TRUE(back.open);
    EXPECT_FALSE(back.lost);
    EXPECT_EQ(back.reconnects, 1);
    EXPECT_FALSE(back.answered) << "nothing has answered on the port opened again";
    ASSERT_TRUE(probe());
    EXPECT_TRUE(bus.State().answered);
    EXPECT_EQ(bus.State().answers, 2);
    EXPECT_EQ(bus.State().unanswered, 0);
}

TEST(BusThreadSimulator, identificationReadsBothTextsAsOneJob) {
    sim::LoopbackLine line({0}, {});
    LineBus lineBus(line);
    Awaited<IdentRead> ident;
    lineBus.bus.ReadIdent(&ident, ident.Take());
    const IdentRead r = ident.Get();
    EXPECT_TRUE(r.ok);
    ASSERT_TRUE(r.typeRead && r.versionRead);
    EXPECT_EQ(r.typeText[0], 'Z');
    EXPECT_NE(r.versionText[0], 0);
}

// The texts take 100 ms of silence each: a second identification of a station that still answers
// probes it and gives the texts read; once it has left a transaction unanswered they are read
// again, whoever answers there now.
TEST(BusThreadSimulator, theTextsAreReadOnceWhileTheStationAnswersAndAgainAfterItWasGone) {
    sim::LoopbackLine line({0}, {});
    LineBus lineBus(line);
    const auto identify = [&] {
        Awaited<IdentRead> ident;
        lineBus.bus.ReadIdent(&ident, ident.Take());
        return ident.Get();
    };
    const IdentRead first = identify();
    ASSERT_TRUE(first.ok);
    EXPECT_EQ(line.bus().textRequestsSeen(), 2u);
    const IdentRead again = identify();
    EXPECT_TRUE(again.ok && again.typeRead && again.versionRead);
    EXPECT_EQ(again.typeText, first.typeText);
    EXPECT_EQ(again.versionText, first.versionText);
    EXPECT_EQ(line.bus().textRequestsSeen(), 2u) << "no text asked again";

    sim::Faults faults;
    faults.silent = true;
    line.bus().setFaults(faults);
    Awaited<TablesRead> read;
    lineBus.bus.ReadTables({16}, &read, read.Take());
    EXPECT_FALSE(read.Get().ok);
    faults.silent = false;
    faults.otherType = true;  // another regulator in its place
    line.bus().setFaults(faults);
    const IdentRead other = identify();
    EXPECT_TRUE(other.ok);
    EXPECT_EQ(line.bus().textRequestsSeen(), 4u);
    EXPECT_NE(other.typeText, first.typeText);
}

}  // namespace
