/*
 * Runs the real link over a scripted line and checks what the tap reports about it. The test sets
 * the arriving telegrams and the duration of the reads, calls the link, and the tap's callback
 * collects the entries; these are compared directly or added to LinkStatistics. Time comes from a
 * counter moved by the line itself, so the expected milliseconds are exact and no test waits. The
 * last two tests feed LinkStatistics with entries made by hand.
 */
#include <gtest/gtest.h>

#include "Link.h"
#include "LinkStatistics.h"
#include "MarkingTranslator.h"
#include "ScriptedLine.h"
#include "TestFrames.h"
#include "TrafficDecoder.h"
#include "TrafficTap.h"

namespace {

QByteArray Hex(const char* text) { return QByteArray::fromHex(text); }

const QByteArray kTable0Payload = Hex("42A0000041A00000");
// Must stay below the payload it is built from, because file-scope constants are initialised in
// their written order. It is 17 bytes long, the size the short and wrong-length cases are measured
// against.
const QByteArray kGoodTable0 = Sd2(0x00, 0x01, 0x08, kTable0Payload);

// A scripted line on which each read takes the time the test gives it, on a clock the tap reads.
class TimedLine : public Line {
public:
    explicit TimedLine(ScriptedLine& inner) : inner_(inner) {}
    QList<int> readMs;  // how long each read takes, in order; 0 once used up
    // The starting value does not matter, as only differences between two readings are compared.
    qint64 now = 1000;

    int ReadPort(std::uint8_t* buffer, int count, std::uint32_t& bytesRead) override {
        // The clock moves before the bytes are handed over, so a caller that looks at it after the
        // read sees the time spent. With {40, 20} a second telegram arrives 60 ms after the
        // request.
        now += readMs.isEmpty() ? 0 : readMs.takeFirst();
        return inner_.ReadPort(buffer, count, bytesRead);
    }
    int WritePort(const std::uint8_t* buffer, int count, std::uint32_t& bytesWritten) override {
        now += 2;  // the request's time on the wire, which the answer time does not count
        return inner_.WritePort(buffer, count, bytesWritten);
    }

private:
    // Borrowed, so the scripted line must outlive this one; the fixture sees to it by declaring it
    // first.
    ScriptedLine& inner_;
};

// Joins script, clock, tap and link, and offers the entries in two short forms for comparison.
class TrafficTapTest : public ::testing::Test {
protected:
    TrafficTapTest() {
        // Two clocks: the first gives the milliseconds for answer times, the second the time of
        // day printed in the lines, which stands still at 10:20:30.400.
        tap.SetClocks([this] { return timed.now; },
                      [] { return QDateTime(QDate(2027, 1, 4), QTime(10, 20, 30, 400)); });
        // The regulator is station 1 and the master station 0, hence answers built as Ack(0, 1,
        // ...) with the destination first.
        link.SetDestAddress(1);
        link.SetSourceAddress(0);
        tap.Watch(link);
    }

    // "->" or "<-" with the verdict, one per line.
    QStringList Verdicts() const {
        // A first request has no verdict text, so its line is just "-> " with the blank at its
        // end; the expected lists keep that blank.
        QStringList out;
        for (const TrafficEntry& e : entries)
            out << (e.sent ? QStringLiteral("-> ") : QStringLiteral("<- ")) +
                       TrafficDecoder::VerdictText(e.verdict, e.first, e.second);
        return out;
    }
    // Lines that leave the transaction open are dropped, so the length of the list tells how many
    // transactions were settled.
    QList<Outcome> Outcomes() const {
        QList<Outcome> out;
        for (const TrafficEntry& e : entries)
            if (e.outcome != Outcome::Open) out << e.outcome;
        return out;
    }

    // The order of these members matters: the timed line refers to line, the tap's callback fills
    // entries, and the link is built on timed and image. They are created from top to bottom and
    // destroyed in reverse.
    ScriptedLine line;
    TimedLine timed{line};
    QList<TrafficEntry> entries;
    TrafficTap tap{[this](const TrafficEntry& e) { entries << e; }};
    RegulatorImage image;
    Link link{timed, image};
};

enum class Transaction { ReadTable0, WriteTable0, Eeprom, TypeText, Probe };

// One transaction played to its end. arrivals are the telegrams the line delivers, readMs the
// duration of the reads in order, and lines what Verdicts() must return.
struct TapCase {
    const char* name;
    Transaction transaction;
    QList<QByteArray> arrivals;
    QList<int> readMs;
    QStringList lines;  // direction and verdict of each line
    Outcome outcome;
    TransactionKind kind;
    friend void PrintTo(const TapCase& c, std::ostream* os) { *os << c.name; }
};

// The fixture is already a Test, so the parameter comes from WithParamInterface; TestWithParam
// would bring in Test a second time.
class TapVerdicts : public TrafficTapTest, public ::testing::WithParamInterface<TapCase> {};

TEST_P(TapVerdicts, followTheLinksAttemptsAndSettleTheTransactionOnce) {
    const TapCase& c = GetParam();
    line.arrivals = c.arrivals;
    timed.readMs = c.readMs;
    switch (c.transaction) {
        case Transaction::ReadTable0:
            link.ReadTable(0);
            break;
        case Transaction::WriteTable0:
            link.WriteTable(0);
            break;
        case Transaction::Eeprom:
            link.StoreToEeprom();
            break;
        case Transaction::TypeText:
            link.ReadIdentText(0);
            break;
        case Transaction::Probe:
            // Replaces the address 1 set by the fixture, so the answers in the probe cases must
            // come from station 5.
            link.SetDestAddress(5);
            link.ProbeStation();
            break;
    }
    QStringList expected;
    for (const QString& l : c.lines) expected << l;
    EXPECT_EQ(Verdicts(), expected) << Verdicts().join(QStringLiteral(" / ")).toStdString();
    // Exactly one settled outcome: neither a resend nor a line after a refusal may close the
    // transaction again.
    EXPECT_EQ(Outcomes(), QList<Outcome>{c.outcome});
    ASSERT_FALSE(entries.isEmpty());
    EXPECT_TRUE(entries.first().starts);
    // Resends belong to the transaction already running; a second start would make the statistics
    // count it twice.
    for (int i = 1; i < entries.size(); ++i) EXPECT_FALSE(entries[i].starts) << "line " << i;
    for (const TrafficEntry& e : entries) EXPECT_EQ(e.kind, c.kind);
    // The lines sent are what the line wrote.
    int writes = 0;
    for (const TrafficEntry& e : entries) {
        if (e.sent) {
            // value() gives an empty array beyond the end, so a sent line without a matching write
            // fails the comparison instead of reading out of range.
            EXPECT_EQ(e.bytes, line.writes.value(writes++));
        }
    }
    // The other direction: no write of the link may go without its line.
    EXPECT_EQ(writes, line.writes.size());
}

const QByteArray kRefusal = Ack(0, 1, 2);

// Takes the frame by value, so the shared constant passed in is not changed.
QByteArray With(QByteArray frame, int index, int value) {
    frame[index] = static_cast<char>(value);
    return frame;
}

// A damaged telegram need not cause a resend: in "badChecksumThenAnswered" the link reads on, and
// the good answer comes after 40 + 20 = 60 ms with no second "->". A silent last attempt does not
// hide what came before: "wrongLengthTwice" ends as BadAnswer and "refusedWrite" as Refused,
// though both close with a time-out line. "timeOut" uses up three reads of 534 ms, one for the
// request and one for each of its two resends.
INSTANTIATE_TEST_SUITE_P(
    TrafficTap, TapVerdicts,
    ::testing::Values(
        TapCase{"answered",
                Transaction::ReadTable0,
                {kGoodTable0},
                {46},
                {"-> ", "<- odpověď za 46 ms"},
                Outcome::Success,
                TransactionKind::ReadTable},
        TapCase{"timeOut",
                Transaction::ReadTable0,
                {},
                {534, 534, 534},
                {"-> ", "<- bez odpovědi po 534 ms", "-> opakováno", "<- bez odpovědi po 534 ms",
                 "-> opakováno", "<- bez odpovědi po 534 ms"},
                Outcome::TimeOut,
                TransactionKind::ReadTable},
        TapCase{"shortThenAnswered",
                Transaction::ReadTable0,
                {kGoodTable0.left(10), kGoodTable0},
                {120, 30},
                {"-> ", "<- neúplná odpověď (10 z 17 B)", "-> opakováno", "<- odpověď za 30 ms"},
                Outcome::Success,
                TransactionKind::ReadTable},
        TapCase{"badChecksumThenAnswered",
                Transaction::ReadTable0,
                {Sd2(0, 1, 8, Hex("42A0000041A00001")).left(15) + Hex("0016"), kGoodTable0},
                {40, 20},
                {"-> ", "<- chybný kontrolní součet", "<- odpověď za 60 ms"},
                Outcome::Success,
                TransactionKind::ReadTable},
        TapCase{"wrongLengthTwice",
                Transaction::ReadTable0,
                {kGoodTable0.left(15) + Hex("16"), kGoodTable0.left(15) + Hex("16")},
                {140, 140, 534},
                {"-> ", "<- chybná délka (16 B místo 17 B)", "-> opakováno",
                 "<- chybná délka (16 B místo 17 B)", "-> opakováno", "<- bez odpovědi po 534 ms"},
                Outcome::BadAnswer,
                TransactionKind::ReadTable},
        TapCase{"refusedWrite",
                Transaction::WriteTable0,
                {kRefusal},
                {15, 512, 512},
                {"-> ", "<- odmítnuto (kód funkce 2)", "<- bez odpovědi po 512 ms", "-> opakováno",
                 "<- bez odpovědi po 512 ms"},
                Outcome::Refused,
                TransactionKind::WriteTable},
        TapCase{"eepromAcknowledged",
                Transaction::Eeprom,
                {Ack(0, 1, 0)},
                {25},
                {"-> ", "<- odpověď za 25 ms"},
                Outcome::Success,
                TransactionKind::Eeprom},
        TapCase{"textAnswered",
                Transaction::TypeText,
                {Sd2(0, 1, 8, QByteArray("VEDU"))},
                {110},
                {"-> ", "<- odpověď za 110 ms"},
                Outcome::Success,
                TransactionKind::Text},
        TapCase{"probeSilentIsNotResent",
                Transaction::Probe,
                {},
                {512},
                {"-> ", "<- bez odpovědi po 512 ms"},
                Outcome::TimeOut,
                TransactionKind::Probe},
        // The link reads past another station's late acknowledgement and takes the answer after it.
        TapCase{"probeAnsweredAfterAnotherStation",
                Transaction::Probe,
                {Ack(0, 7, 0), Ack(0, 5, 0)},
                {20, 30},
                {"-> ", "<- odpověď jiné stanice (SA 7 pro DA 0)", "<- odpověď za 50 ms"},
                Outcome::Success,
                TransactionKind::Probe},
        // A whole answer of table 7's size to a read of table 0 is short for the link: it resends.
        TapCase{"wholeAnswerOfAnotherTableIsResent",
                Transaction::ReadTable0,
                {Sd2(0, 1, 8, Hex("05003C")), kGoodTable0},
                {40, 30},
                {"-> ", "<- chybná délka (12 B místo 17 B)", "-> opakováno", "<- odpověď za 30 ms"},
                Outcome::Success,
                TransactionKind::ReadTable},
        // The link does not test the second start delimiter: the answer is taken.
        TapCase{"secondStartDelimiterIsNotTested",
                Transaction::ReadTable0,
                {With(kGoodTable0, 3, 0x00)},
                {46},
                {"-> ", "<- odpověď za 46 ms"},
                Outcome::Success,
                TransactionKind::ReadTable},
        // Another station's damaged refusal is no refusal of this write.
        TapCase{"anotherStationsDamagedRefusalIsNoRefusal",
                Transaction::WriteTable0,
                {Hex("100005020816")},
                {15, 512, 512},
                {"-> ", "<- chybný kontrolní součet", "<- bez odpovědi po 512 ms", "-> opakováno",
                 "<- bez odpovědi po 512 ms"},
                Outcome::BadAnswer,
                TransactionKind::WriteTable}),
    [](const auto& tested) { return std::string(tested.param.name); });

TEST_F(TrafficTapTest, theSameRequestAfterASettledOneStartsANewTransaction) {
    // The single arrival is used up by the first read, so the two after it meet silence.
    line.arrivals = {kGoodTable0};
    link.ReadTable(0);  // answered
    link.ReadTable(0);  // silent: the read of its last resend ends it
    link.ReadTable(0);  // the same bytes after that: a transaction of its own
    link.SetDestAddress(5);
    link.ProbeStation();
    link.ProbeStation();  // a probe is never resent
    LinkStatistics stats;
    for (const TrafficEntry& e : entries) stats.Add(e);
    const auto& reads = stats.Of(TransactionKind::ReadTable);
    EXPECT_EQ(reads.count, 3);
    EXPECT_EQ(reads.successes, 1);
    EXPECT_EQ(reads.timeOuts, 2);
    // Two resends for each of the two silent reads, none for the answered one. If the third read
    // were taken for a resend of the second, count would be 2.
    EXPECT_EQ(reads.resends, 4);
    EXPECT_EQ(stats.Of(TransactionKind::Probe).count, 2);
    EXPECT_EQ(stats.Of(TransactionKind::Probe).timeOuts, 2);
    EXPECT_EQ(stats.Of(TransactionKind::Probe).resends, 0);
}

// A probe that the station asked answers after another station's late acknowledgement is a
// success, with the other station's telegram counted apart, as the link decided.
TEST_F(TrafficTapTest, aProbeAnsweredAfterAnotherStationCountsAsASuccess) {
    link.SetDestAddress(5);
    // Station 7 was not asked; its telegram comes first, and the link must read past it to the
    // answer of station 5.
    line.arrivals = {Ack(0, 7, 0), Ack(0, 5, 0)};
    ASSERT_EQ(link.ProbeStation(), 1);
    LinkStatistics stats;
    for (const TrafficEntry& e : entries) stats.Add(e);
    const auto& probes = stats.Of(TransactionKind::Probe);
    EXPECT_EQ(probes.count, 1);
    EXPECT_EQ(probes.successes, 1);
    // The foreign telegram is counted under otherStations only, so it does not spoil the record of
    // a probe that succeeded.
    EXPECT_EQ(probes.badAnswers, 0);
    EXPECT_EQ(probes.otherStations, 1);
    EXPECT_EQ(probes.answered, 1);
}

// A port that is gone fails every system call at once: its lines say so, not "no answer after
// 0 ms", and the statistics count the transactions apart from the silent station's.
TEST_F(TrafficTapTest, aPortThatIsGoneSaysSoInItsLinesAndStatistics) {
    // Both directions fail, as on a device that has vanished, so neither the requests nor the
    // reads reach the script.
    line.failWrites = true;
    line.failReads = true;
    link.ReadTable(0);
    link.SetDestAddress(5);
    link.ProbeStation();
    // The read makes three attempts with a line for the request and one for the answer, six in
    // all. The probe adds the seventh and last, its failed request, with no answer line after it.
    QStringList expected{"-> port nedostupný", "<- port nedostupný", "-> port nedostupný",
                         "<- port nedostupný", "-> port nedostupný", "<- port nedostupný",
                         "-> port nedostupný"};
    EXPECT_EQ(Verdicts(), expected) << Verdicts().join(QStringLiteral(" / ")).toStdString();
    // One outcome for the read and one for the probe, although the read failed three times.
    EXPECT_EQ(Outcomes(), (QList<Outcome>{Outcome::PortFailed, Outcome::PortFailed}));
    for (const TrafficEntry& e : entries) {
        EXPECT_TRUE(e.IsError());
        EXPECT_TRUE(e.text.contains(QStringLiteral("port nedostupný"))) << e.text.toStdString();
        EXPECT_FALSE(e.text.contains(QStringLiteral("bez odpovědi"))) << e.text.toStdString();
    }
    LinkStatistics stats;
    for (const TrafficEntry& e : entries) stats.Add(e);
    for (TransactionKind kind : {TransactionKind::ReadTable, TransactionKind::Probe}) {
        EXPECT_EQ(stats.Of(kind).count, 1);
        EXPECT_EQ(stats.Of(kind).portFailures, 1);
        EXPECT_EQ(stats.Of(kind).timeOuts, 0);
    }
    const int column =
        static_cast<int>(LinkStatistics::ColumnNames().indexOf(QStringLiteral("port nedostupný")));
    // indexOf gives -1 for a missing heading, and column 0 holds the kind's name, so both are
    // ruled out before the rows are read.
    ASSERT_GT(column, 0);
    for (const QStringList& row : stats.Rows()) EXPECT_EQ(row.value(column), QStringLiteral("1"));
}

// The link sends no read to the broadcast address: there is no line to show, nothing to count.
TEST_F(TrafficTapTest, aReadAtTheBroadcastAddressLeavesNoLine) {
    link.SetDestAddress(127);
    // An answer lies ready, so an empty result comes from the address and not from a silent line.
    line.arrivals = {kGoodTable0};
    EXPECT_EQ(link.ReadTable(0), 0);
    EXPECT_TRUE(entries.isEmpty());
}

TEST_F(TrafficTapTest, linesCarryTheTimeOfDayAndTheDecodedText) {
    line.arrivals = {kGoodTable0};
    timed.readMs = {46};
    link.ReadTable(0);
    ASSERT_EQ(entries.size(), 2);
    // Compared whole, to pin the layout: time of day, arrow, meaning, bar, then the bytes in hex.
    // The request has no verdict to show.
    EXPECT_EQ(
        entries[0].text,
        QString::fromUtf8("10:20:30.400 -> SD2 DA 1 SA 0 FC 6C odeslání a žádost o data: čtení, tabulka 0 "
                          "Ekviterm | 68 07 07 68 01 00 6C 01 00 08 00 76 16"));
    EXPECT_TRUE(entries[1].text.contains(
        QString::fromUtf8("<- odpověď za 46 ms | SD2 DA 0 SA 1 FC 08 odpověď s daty, 8 B dat | 68 ")))
        << entries[1].text.toStdString();
}

TEST(LinkStatistics, countsPerKindWithMedianAndMaximumAndResets) {
    LinkStatistics stats;
    // Stands in for the tap with just the fields set here. An answerMs of -1 marks an entry
    // without an answer time, which must not enter the median or the maximum.
    const auto add = [&](TransactionKind kind, bool starts, Verdict verdict, Outcome outcome, int answerMs) {
        TrafficEntry e;
        e.kind = kind;
        e.starts = starts;
        e.verdict = verdict;
        e.outcome = outcome;
        e.answerMs = answerMs;
        stats.Add(e);
    };
    // Added out of order on purpose of the median: sorted they are 10, 30, 40, 50, and of the two
    // middle values the lower, 30, is expected.
    for (int ms : {40, 10, 30, 50}) {
        add(TransactionKind::ReadTable, true, Verdict::None, Outcome::Open, -1);
        add(TransactionKind::ReadTable, false, Verdict::Answered, Outcome::Success, ms);
    }
    add(TransactionKind::ReadTable, true, Verdict::None, Outcome::Open, -1);
    add(TransactionKind::ReadTable, false, Verdict::Resent, Outcome::Open, -1);
    add(TransactionKind::ReadTable, false, Verdict::BadChecksum, Outcome::BadAnswer, -1);
    add(TransactionKind::ReadTable, true, Verdict::None, Outcome::Open, -1);
    // Two telegrams of other stations within one transaction: otherStations rises by 2, badAnswers
    // by 1, since only the second entry carries an outcome.
    add(TransactionKind::ReadTable, false, Verdict::OtherStation, Outcome::Open, -1);
    add(TransactionKind::ReadTable, false, Verdict::OtherStation, Outcome::BadAnswer, -1);
    add(TransactionKind::WriteTable, true, Verdict::None, Outcome::Open, -1);
    add(TransactionKind::WriteTable, false, Verdict::Refused, Outcome::Refused, -1);
    const auto& reads = stats.Of(TransactionKind::ReadTable);
    // Four answered reads, one with a bad checksum and one that heard only other stations make 6;
    // the resend adds no transaction.
    EXPECT_EQ(reads.count, 6);
    EXPECT_EQ(reads.successes, 4);
    EXPECT_EQ(reads.badAnswers, 2);
    EXPECT_EQ(reads.otherStations, 2);
    EXPECT_EQ(reads.resends, 1);
    EXPECT_EQ(reads.MedianMs(), 30);
    EXPECT_EQ(reads.maxMs, 50);
    EXPECT_EQ(stats.Of(TransactionKind::WriteTable).refused, 1);
    // Without an answer time there is no median, and -1 says so.
    EXPECT_EQ(stats.Of(TransactionKind::WriteTable).MedianMs(), -1);
    const QList<QStringList> rows = stats.Rows();
    // Only kinds that had a transaction get a row, here the table reads and the table writes.
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0], (QStringList{QString::fromUtf8("čtení tabulky"), "6", "4", "0", "0", "2", "1", "0",
                                    "2", "30", "50"}));
    EXPECT_TRUE(stats.Report().contains(QString::fromUtf8("odmítnuté zápisy")));
    stats.Reset();
    EXPECT_EQ(stats.Of(TransactionKind::ReadTable).count, 0);
    EXPECT_TRUE(stats.Rows().isEmpty());
}

// The window shows the names in the program's language; the command line's report keeps the
// Czech source though a translator is installed.
TEST(LinkStatistics, theWindowsNamesAreTranslatedAndTheReportKeepsTheSource) {
    // Must live until the end of the test: the "[LinkStatistics]" mark in the shown names comes
    // from it.
    const MarkingTranslator marking;
    LinkStatistics stats;
    TrafficEntry entry;
    entry.kind = TransactionKind::Eeprom;
    entry.starts = true;
    entry.outcome = Outcome::Success;
    stats.Add(entry);
    EXPECT_EQ(stats.Rows().value(0).value(0), QString::fromUtf8("uložení do EEPROM"));
    EXPECT_EQ(stats.ShownRows().value(0).value(0), QString::fromUtf8("[LinkStatistics] uložení do EEPROM"));
    // mid(1) drops the name, the one cell that may differ between the two forms.
    EXPECT_EQ(stats.ShownRows().value(0).mid(1), stats.Rows().value(0).mid(1)) << "the counts as they are";
    EXPECT_EQ(LinkStatistics::ShownKindName(TransactionKind::Other),
              QString::fromUtf8("[LinkStatistics] jiné"));
    const QStringList source = LinkStatistics::ColumnNames();
    const QStringList shown = LinkStatistics::ShownColumnNames();
    // Equal lengths are required first, since the loop below uses one index for both lists.
    ASSERT_EQ(shown.size(), source.size());
    for (int c = 0; c < source.size(); ++c) EXPECT_EQ(shown[c], "[LinkStatistics] " + source[c]);
    EXPECT_TRUE(stats.Report().startsWith(QString::fromUtf8("druh")));
    // The report is checked for the mark anywhere in it, so a single translated heading or name
    // would fail the test.
    EXPECT_FALSE(stats.Report().contains(QLatin1Char('[') + QStringLiteral("LinkStatistics")));
}

}  // namespace
