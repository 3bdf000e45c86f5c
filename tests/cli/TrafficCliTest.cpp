/*
 * Runs the tool with --trace and --stats against the simulator, and reads both reports from its
 * error output. The helpers pick one row out of the statistics table and cut it to its counts,
 * which the tests compare as text. Each test sets the simulator's faults before the command runs,
 * so the counts follow from one known exchange.
 */
#include <QRegularExpression>

#include "CliFixture.h"

namespace {

// The statistics row of a kind, split into its cells; empty when the kind is not listed.
QStringList StatsRow(const QString& err, const char* kind) {
    for (const QString& line : err.split('\n')) {
        // Cells are split at two or more spaces, because a kind such as "čtení tabulky" contains a
        // single space itself.
        const QStringList cells = line.trimmed().split(QRegularExpression(QStringLiteral("\\s{2,}")));
        if (cells.value(0) == QString::fromUtf8(kind)) return cells;
    }
    // Counts of an empty row is an empty list too, so a kind that is not listed fails the
    // comparison instead of reading out of range.
    return {};
}

// count, successes, time-outs, port failures, bad answers, resends, refused.
QStringList Counts(const QStringList& row) { return row.mid(1, 7); }

// The multiline option makes ^ and $ match at each line, so a pattern can pin one whole line among
// the others.
bool Matches(const QString& text, const char* pattern) {
    return QRegularExpression(QString::fromUtf8(pattern), QRegularExpression::MultilineOption)
        .match(text)
        .hasMatch();
}

TEST_F(CliTest, traceDecodesEachTelegramAndStatsCountTheRead) {
    StartSimulator();
    const CliRun run = Cli({"--trace", "--stats", "read", "0"});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    const std::string err = run.err.toStdString();
    // The bytes agree with the decoded text: length 07 covers 00 00 6C 01 00 08 00, whose sum is
    // 75, followed by the end byte 16.
    EXPECT_TRUE(
        Matches(run.err,
                "^\\d\\d:\\d\\d:\\d\\d\\.\\d{3} -> SD2 DA 0 SA 0 FC 6C odeslání a žádost o data: čtení, "
                "tabulka 0 Ekviterm \\| 68 07 07 68 00 00 6C 01 00 08 00 75 16$"))
        << err;
    // Length 0B is 11: three bytes for DA, SA and FC, then the 8 bytes of data. The waiting time
    // and the data are left open in the pattern.
    EXPECT_TRUE(
        Matches(run.err,
                "^\\d\\d:\\d\\d:\\d\\d\\.\\d{3} <- odpověď za \\d+ ms \\| SD2 DA 0 SA 0 FC 08 odpověď "
                "s daty, 8 B dat \\| 68 0B 0B 68 00 00 08 .*$"))
        << err;
    const QStringList row = StatsRow(run.err, "čtení tabulky");
    // Fatal, because cells 9 and 10, the median and the maximum, are indexed below.
    ASSERT_EQ(row.size(), 11) << err;
    EXPECT_EQ(Counts(row), (QStringList{"1", "1", "0", "0", "0", "0", "0"})) << err;
    EXPECT_GE(row[10].toInt(), row[9].toInt()) << "maximum below the median";
    EXPECT_TRUE(run.out.startsWith("WaterAt0=")) << "the values still go to stdout";
}

TEST_F(CliTest, statsCountARefusedWriteAndTraceNamesTheRefusal) {
    sim::Faults faults;
    faults.refuseTable = 0;
    StartSimulator({0}, faults);
    const CliRun run = Cli({"--trace", "--stats", "write", "0", "WaterAt0=70"});
    EXPECT_EQ(run.exitCode, 3) << run.err.toStdString();
    EXPECT_TRUE(
        run.err.contains(QString::fromUtf8("odmítnuto (kód funkce 2) | SD1 DA 0 SA 0 FC 02 odmítnutí")))
        << run.err.toStdString();
    // The write is preceded by a read of the same table, which succeeds: the refusal set above
    // shows only in the write's row.
    EXPECT_EQ(Counts(StatsRow(run.err, "čtení tabulky")), (QStringList{"1", "1", "0", "0", "0", "0", "0"}));
    // The refusal, a second read that gets nothing and the link's closing resend.
    EXPECT_EQ(Counts(StatsRow(run.err, "zápis tabulky")), (QStringList{"1", "0", "0", "0", "0", "1", "1"}))
        << run.err.toStdString();
}

TEST_F(CliTest, statsWithoutTraceCountTimeOutsOfASilentStation) {
    sim::Faults faults;
    faults.silent = true;
    StartSimulator({0}, faults);
    const CliRun run = Cli({"--stats", "probe"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_FALSE(run.err.contains("->")) << "no trace asked for";
    // One request and one time-out with no resend: the probe gives up after a single silence.
    EXPECT_EQ(Counts(StatsRow(run.err, "dotaz na stanici")), (QStringList{"1", "0", "1", "0", "0", "0", "0"}))
        << run.err.toStdString();
    EXPECT_EQ(StatsRow(run.err, "dotaz na stanici").value(9), QString::fromUtf8("–"))
        << "no answer, no median";
}

TEST_F(CliTest, traceShowsBadChecksumAndWrongLengthVerdicts) {
    sim::Faults faults;
    faults.badChecksum = true;
    StartSimulator({0}, faults);
    const CliRun bad = Cli({"--trace", "--stats", "read", "7"});
    EXPECT_EQ(bad.exitCode, 1);
    // A whole answer with a bad sum is read for again without a resend; the second read gets
    // nothing, so the request is sent again and its answer read: bad again.
    EXPECT_EQ(bad.err.count(QString::fromUtf8("<- chybný kontrolní součet")), 2) << bad.err.toStdString();
    EXPECT_EQ(bad.err.count(QString::fromUtf8("<- bez odpovědi po")), 1) << bad.err.toStdString();
    // Statistics count requests, not telegrams: two bad answers and one empty wait make one bad
    // answer and one resend, with no time-out.
    EXPECT_EQ(Counts(StatsRow(bad.err, "čtení tabulky")), (QStringList{"1", "0", "0", "0", "1", "1", "0"}));

    // Cleared first, so that the checksum fault does not mix with the length fault. The same
    // simulator keeps running.
    faults = {};
    faults.wrongLength = true;
    bus->setFaults(faults);
    const CliRun shortened = Cli({"--trace", "--stats", "read", "7"});
    EXPECT_EQ(shortened.exitCode, 1);
    // Three short answers come from the first sending and two resends, which the row below counts
    // as one bad answer and two resends.
    EXPECT_EQ(shortened.err.count(QString::fromUtf8("<- chybná délka (11 B místo 12 B)")), 3)
        << shortened.err.toStdString();
    EXPECT_EQ(Counts(StatsRow(shortened.err, "čtení tabulky")),
              (QStringList{"1", "0", "0", "0", "1", "2", "0"}));
}

}  // namespace
