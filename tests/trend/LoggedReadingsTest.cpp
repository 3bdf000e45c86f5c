// Measurement logs read back for the trend: files the program's own log wrote, in several
// regional formats, and damaged ones.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <cmath>

#include "Cp1250.h"
#include "FakeDialogs.h"
#include "LoggedReadings.h"
#include "MeasurementLog.h"
#include "NumberFormat.h"

namespace {

// The header's date. Readings timed after midnight must land on the day after it, 5 January.
const QDate kStart(2027, 1, 4);

// Takes day and time in the machine's local zone, so the expected milliseconds match only if Parse
// reads the log's times as local too.
qint64 At(const QDate& day, const QTime& time) { return QDateTime(day, time).toMSecsSinceEpoch(); }

struct WrittenIn {
    const char* name;
    QLocale::Language language;
    QLocale::Territory territory;
};

class LogWrittenIn : public ::testing::TestWithParam<WrittenIn> {
protected:
    // The default locale is shared by the whole process. It is put back here, not at the end of
    // the test, because a failed ASSERT leaves the test body early.
    void TearDown() override { QLocale::setDefault(QLocale::c()); }
};

// The program's own log, written in one locale and read on a computer set to Czech: each reading
// at its time, over midnight into the next day, a failed read and a note as breaks.
TEST_P(LogWrittenIn, readsBackEveryReadingAtItsTime) {
    const QLocale written(GetParam().language, GetParam().territory);
    // Set before MeasurementLog is built, so that whatever it formats by the default locale agrees
    // with the lines formatted below with written.
    QLocale::setDefault(written);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("záznam.txt"));
    FakeDialogs dialogs;
    dialogs.saveNames = {path};
    {
        // The clock stands at kStart even for the lines after midnight, so it gives the log no
        // second date: the next day can be told only from the times running back from 23:59:59 to
        // 0:00:00. The scope ends the log before its file is read.
        MeasurementLog log(dialogs, [] { return kStart; });
        log.New();
        ASSERT_TRUE(log.Started());
        // Panels in the order of the file's columns: water, outdoor, demanded, attenuation,
        // deviation. The deviation follows from the water, so 45.3 gives 5.3.
        const auto line = [&](const QTime& time, float water) {
            QStringList panels;
            for (float v : {water, -2.5f, 40.0f, -10.0f, water - 40.0f})
                panels << FormatPanelValue(v, written);
            log.AppendLine(panels, FormatLongTime(time, written));
        };
        line(QTime(23, 59, 58), 45.3f);
        line(QTime(23, 59, 59), 45.4f);
        // Five empty panels on the first line past midnight: the day has to advance on a row that
        // holds no reading.
        log.AppendLine(QStringList(5, QString()), FormatLongTime(QTime(0, 0, 0), written));  // a failed read
        line(QTime(0, 0, 1), 45.6f);
        // The note is given no time of its own. Its break is expected at the time of the line
        // before it, 0:00:01.
        log.AppendNote(QStringLiteral("záznam vypnut"));
        line(QTime(13, 30, 0), 50.0f);
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // Checks the input itself: in Cp1250 the last letter is one byte, in UTF-8 two, so a log
    // written as UTF-8 would fail here.
    ASSERT_TRUE(bytes.contains(ToCp1250(QStringLiteral("venkovní"))));

    LoggedReadings log;
    QString error;
    // Czech is passed whatever the file was written in, so the decimal marks and time formats of
    // the other regions have to be recognised from the file.
    ASSERT_TRUE(log.Parse(bytes, QLocale(QLocale::Czech, QLocale::CzechRepublic), error))
        << error.toStdString();
    EXPECT_EQ(log.Date(), kStart);
    EXPECT_EQ(log.Skipped(), 0);
    // Four readings and two breaks make the six rows below. The breaks are rows of their own and
    // do not count as skipped.
    EXPECT_EQ(log.ReadingCount(), 4);
    const QDate next = kStart.addDays(1);
    const struct {
        qint64 ms;
        bool reading;
        float water;
    } expected[] = {
        {At(kStart, QTime(23, 59, 58)), true, 45.3f}, {At(kStart, QTime(23, 59, 59)), true, 45.4f},
        {At(next, QTime(0, 0, 0)), false, 0},         {At(next, QTime(0, 0, 1)), true, 45.6f},
        {At(next, QTime(0, 0, 1)), false, 0},         {At(next, QTime(13, 30, 0)), true, 50.0f}};
    ASSERT_EQ(log.Rows().size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        const LoggedReadings::Row& row = log.Rows()[qsizetype(i)];
        EXPECT_EQ(row.ms, expected[i].ms);
        EXPECT_EQ(row.reading, expected[i].reading);
        if (!expected[i].reading) continue;
        EXPECT_FLOAT_EQ(row.values[TrendHistory::Water], expected[i].water);
        EXPECT_FLOAT_EQ(row.values[TrendHistory::Outdoor], -2.5f);
        EXPECT_FLOAT_EQ(row.values[TrendHistory::Attenuation], -10.0f);
        // Subtracting in float carries the rounding of 45.3f into the difference, which need not
        // be the float nearest to 5.3. The tolerance is half a step of the one decimal.
        EXPECT_NEAR(row.values[TrendHistory::Deviation], expected[i].water - 40.0f, 0.05f);
    }
}

// Decimal commas come with Czech and German, decimal points with the two English locales. The
// names end up in the test names, where only letters, digits and underscores may stand.
INSTANTIATE_TEST_SUITE_P(Locales, LogWrittenIn,
                         ::testing::Values(WrittenIn{"czech", QLocale::Czech, QLocale::CzechRepublic},
                                           WrittenIn{"american", QLocale::English, QLocale::UnitedStates},
                                           WrittenIn{"german", QLocale::German, QLocale::Germany},
                                           WrittenIn{"british", QLocale::English, QLocale::UnitedKingdom}),
                         [](const auto& tested) { return std::string(tested.param.name); });

QByteArray Log(const QStringList& dataLines) {
    QStringList lines{QStringLiteral("C:\\Data\\kotelna.txt"), QStringLiteral("Datum: 04.01.2027"),
                      QString(61, QLatin1Char('-')),
                      QStringLiteral("Teplota vody; venkovní teplota; žádaná; útlum; odchylka; čas"),
                      QString(61, QLatin1Char('-'))};
    lines << dataLines;
    return ToCp1250(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

// Damaged lines are skipped, counted and named by number; the readings around them stay. A clock
// set back (its note before the earlier time) keeps the day.
TEST(LoggedReadings, damagedLinesAreSkippedAndCountedTheRestKept) {
    LoggedReadings log;
    QString error;
    ASSERT_TRUE(log.Parse(Log({"45,3;  -2,5;  40,0;  -10,0;  5,3;  8:00:00",
                               "45,3;  -2,5;  40,0;  -10,0;  8:00:01",         // a field short
                               "45,3;  abc;  40,0;  -10,0;  5,3;  8:00:02",    // no number
                               "45,3;  -2,5;  40,0;  -10,0;  5,3;  25:61:00",  // no time
                               "\x01\x02 garbage", "",
                               "# čas počítače skočil zpět o 1:00:00 (8:00:03 -> 7:00:03): hodiny seřízeny",
                               "46,0;  -2,5;  40,0;  -10,0;  6,0;  7:00:04"}),
                          QLocale(QLocale::English, QLocale::UnitedStates), error))
        << error.toStdString();
    EXPECT_EQ(log.Skipped(), 4);
    EXPECT_EQ(log.SkippedLines(), (QList<int>{7, 8, 9, 10}));
    ASSERT_EQ(log.ReadingCount(), 2);
    ASSERT_EQ(log.Rows().size(), 3);
    EXPECT_EQ(log.Rows()[0].ms, At(kStart, QTime(8, 0, 0)));
    EXPECT_FALSE(log.Rows()[1].reading);
    // Going from 8:00:00 to 7:00:04 would otherwise look like passing midnight. The note between
    // them is what keeps the date.
    EXPECT_EQ(log.Rows()[2].ms, At(kStart, QTime(7, 0, 4))) << "the same day, an hour back";
    EXPECT_FLOAT_EQ(log.Rows()[2].values[TrendHistory::Water], 46.0f);

    // Past ten, the rest are only counted.
    QStringList many(12, QStringLiteral("x"));
    many << QStringLiteral("45,3;  -2,5;  40,0;  -10,0;  5,3;  8:00:00");
    // The same object parses a second file: 12 skipped lines, not 4 + 12, so nothing is carried
    // over from the first.
    ASSERT_TRUE(log.Parse(Log(many), QLocale(), error));
    EXPECT_EQ(log.Skipped(), 12);
    EXPECT_EQ(log.SkippedLines().size(), LoggedReadings::kNamedLines);
}

// What is no measurement log is refused with the reason, not shown as an empty trend.
TEST(LoggedReadings, aFileThatIsNoLogIsRefusedWithTheReason) {
    // The first case holds a good reading, so it is the missing date alone that refuses it. The
    // third has a sound header and fails only because none of its lines gives a reading.
    const struct {
        const char* name;
        QByteArray bytes;
        const char* reason;
    } cases[] = {
        {"noHeader", QByteArray("45,3;  -2,5;  40,0;  -10,0;  5,3;  8:00:00\r\n"), "chybí řádek „Datum:“"},
        {"badDate", ToCp1250(QStringLiteral("x\r\nDatum: včera\r\n")), "datum záznamu „včera“ nelze přečíst"},
        {"onlyDamaged", Log({"a;b;c", "1;2;3;4;5;6"}), "žádný řádek záznamu nenese měření"},
        {"empty", QByteArray(), "chybí řádek „Datum:“"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LoggedReadings log;
        QString error;
        EXPECT_FALSE(log.Parse(c.bytes, QLocale(), error));
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.reason))) << error.toStdString();
    }
    LoggedReadings log;
    QString error;
    // Read fails before there is anything to parse, and must still say why.
    EXPECT_FALSE(log.Read(QStringLiteral("/nonexistent/zaznam.txt"), error));
    EXPECT_FALSE(error.isEmpty());
}

}  // namespace
