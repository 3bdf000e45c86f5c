/*
 * Drives a real bus thread against the simulated regulator and compares the traffic lines it emits
 * with the expected verdict and counts. A case names the fault to simulate and the job to run; the
 * test starts the line, lets the bus settle, gathers the emitted lines until the job ends and then
 * feeds them to a LinkStatistics of its own. The order matters: the collector is connected before
 * the job is given and read only after its end.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "BusWait.h"
#include "LineBus.h"
#include "LinkStatistics.h"
#include "SimulatedLine.h"

namespace {

enum class Job { ReadTable0, WriteTable5 };

// One simulated fault with the job that meets it. The verdict belongs to the first answer line
// alone, while the counts cover the whole transaction with its resends.
struct FaultCase {
    const char* name;
    sim::Faults faults;
    Job job;
    Verdict verdict;  // of the first answer read
    TransactionKind kind;
    // count, successes, time-outs, bad answers, resends, refused of that kind
    std::array<int, 6> counts;
    // Found by GoogleTest through the argument's type, so a failing case prints its name instead
    // of its raw bytes.
    friend void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }
};

sim::Faults Silent() {
    sim::Faults f;
    f.silent = true;
    return f;
}
sim::Faults BadChecksum() {
    sim::Faults f;
    f.badChecksum = true;
    return f;
}
sim::Faults WrongLength() {
    sim::Faults f;
    f.wrongLength = true;
    return f;
}
// Late but still accepted: the case expects Answered with no resend, and a longest answer time of
// at least 150 ms.
sim::Faults Late() {
    sim::Faults f;
    f.lateMs = 150;
    return f;
}
// The refused table must be the one the WriteTable5 job writes, or no refusal would come.
sim::Faults Refuse5() {
    sim::Faults f;
    f.refuseTable = 5;
    return f;
}

class SimulatorFaults : public ::testing::TestWithParam<FaultCase> {};

// The simulated regulator on its pseudo-terminal, the bus thread's tap between the link and the
// port: each fault shows as its verdict and is counted.
TEST_P(SimulatorFaults, showTheirVerdictThroughTheBusThreadAndAreCounted) {
    const FaultCase& c = GetParam();
    BusThread bus;
    SimulatedLine simulated;
    std::string problem;
    sim::Options options;
    options.faults = c.faults;
    ASSERT_TRUE(simulated.StartFor(bus, options, &problem)) << problem;
    ASSERT_TRUE(Settle(bus));
    QList<TrafficEntry> lines;
    // Connected after settling, so lines delivered before that do not take the place of the job's
    // request at index 0.
    QObject::connect(&bus, &BusThread::traffic, [&](const QList<TrafficEntry>& batch) { lines += batch; });
    const int job = c.job == Job::ReadTable0 ? bus.ReadTables({0}, nullptr, {})
                                             : bus.WriteTables({5}, RegulatorImage{}, nullptr, {});
    ASSERT_TRUE(AwaitEnd(bus, job));
    // A request and an answer line at least, otherwise the two indexes below would run past the
    // end.
    ASSERT_GE(lines.size(), 2);
    EXPECT_TRUE(lines[0].sent);
    EXPECT_EQ(lines[0].kind, c.kind);
    EXPECT_EQ(lines[1].verdict, c.verdict) << lines[1].text.toStdString();
    LinkStatistics stats;
    for (const TrafficEntry& e : lines) stats.Add(e);
    const auto& n = stats.Of(c.kind);
    // The order here must match the one given for counts in FaultCase; all six are plain ints, so
    // a swapped pair would still compile.
    EXPECT_EQ((std::array<int, 6>{n.count, n.successes, n.timeOuts, n.badAnswers, n.resends, n.refused}),
              c.counts);
    if (c.faults.lateMs > 0) {
        EXPECT_GE(n.maxMs, c.faults.lateMs) << "the late answer's time";
    }
}

// A transaction counts once however often it is resent: "silent" expects 1 transaction, 1 time-out
// and 2 resends, which makes three requests. In each row successes, time-outs, bad answers and
// refusals add up to the count. A refusal is kept apart from the bad answers, so "refusedTable"
// has 0 of those and 1 refused.
INSTANTIATE_TEST_SUITE_P(TrafficBus, SimulatorFaults,
                         ::testing::Values(FaultCase{"none",
                                                     {},
                                                     Job::ReadTable0,
                                                     Verdict::Answered,
                                                     TransactionKind::ReadTable,
                                                     {1, 1, 0, 0, 0, 0}},
                                           FaultCase{"silent",
                                                     Silent(),
                                                     Job::ReadTable0,
                                                     Verdict::TimeOut,
                                                     TransactionKind::ReadTable,
                                                     {1, 0, 1, 0, 2, 0}},
                                           FaultCase{"badChecksum",
                                                     BadChecksum(),
                                                     Job::ReadTable0,
                                                     Verdict::BadChecksum,
                                                     TransactionKind::ReadTable,
                                                     {1, 0, 0, 1, 1, 0}},
                                           FaultCase{"wrongLength",
                                                     WrongLength(),
                                                     Job::ReadTable0,
                                                     Verdict::WrongLength,
                                                     TransactionKind::ReadTable,
                                                     {1, 0, 0, 1, 2, 0}},
                                           FaultCase{"late",
                                                     Late(),
                                                     Job::ReadTable0,
                                                     Verdict::Answered,
                                                     TransactionKind::ReadTable,
                                                     {1, 1, 0, 0, 0, 0}},
                                           FaultCase{"refusedTable",
                                                     Refuse5(),
                                                     Job::WriteTable5,
                                                     Verdict::Refused,
                                                     TransactionKind::WriteTable,
                                                     {1, 0, 0, 0, 1, 1}}),
                         [](const auto& tested) { return std::string(tested.param.name); });

}  // namespace
