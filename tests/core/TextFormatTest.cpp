/*
 * Checks how text, times, dates and numbers are turned into the forms shown to people or stored as
 * bytes. Most tests run a table of inputs with exact results through one conversion function. The
 * time and date tests then go over every locale Qt knows and check only what must hold in each.
 * The tests share no state, so their order doesn't matter.
 */
#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QTime>
#include <QTimeZone>

#include "Cp1250.h"
#include "IsoTime.h"
#include "NumberFormat.h"
#include "VisibleText.h"

namespace {

// With all three filters open, Qt returns every locale it has data for.
QList<QLocale> AllLocales() {
    return QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory);
}

// Every character code page 1250 lacks becomes one "?", however many bytes it takes in UTF-8.
TEST(Cp1250Test, eachCharacterWithoutAByteBecomesOneQuestionMark) {
    struct Case {
        QString text;
        QByteArray bytes;
    };
    // Some byte strings are split in two because a hex escape takes in every hex digit that
    // follows: in "\xE1dan" the d and the a would join the escape.
    const Case cases[] = {
        {QStringLiteral("Teplota vody; venkovní teplota; žádaná; útlum; čas"),
         "Teplota vody; venkovn\xED teplota; \x9E\xE1"
         "dan\xE1; \xFAtlum; \xE8"
         "as"},
        {QStringLiteral("€ ť ů"), "\x80 \x9D \xF9"},
        {QStringLiteral("\u22123,5"), "?3,5"},  // minus sign, 3 bytes in UTF-8
        {QStringLiteral("\u200E-1"), "?-1"},    // left-to-right mark
        {QStringLiteral("日本"), "??"},
        {QStringLiteral("x\U0001F600y"), "x?y"},  // 4 bytes in UTF-8, two UTF-16 units
        {QStringLiteral("\u2212\u2212"), "??"},
        {QString(), QByteArray()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // On failure the bytes are printed in hex, as they are not valid UTF-8 to show as text.
        EXPECT_EQ(ToCp1250(c.text), c.bytes) << ToCp1250(c.text).toHex(' ').constData();
    }
}

TEST(Cp1250Test, bytesComeBackAsTheirCharactersAndAnUndefinedByteAsOneQuestionMark) {
    EXPECT_EQ(FromCp1250("\x9E\xE1"
                         "dan\xE1 \x80"),
              QStringLiteral("žádaná €"));
    // Page 1250 assigns no character to 0x81.
    EXPECT_EQ(FromCp1250("a\x81"
                         "b"),
              QStringLiteral("a?b"));
}

// The long time format keeps everything but its time zone, and whatever only framed the zone.
TEST(IsoTimeTest, theOffsetIsWrittenOutForEveryZoneAndTheTimeReadsBackAsTheSameInstant) {
    const QDate date(2027, 1, 4);
    const QTime time(8, 15, 9);
    struct Case {
        QDateTime moment;
        const char* text;
    };
    // Zero offset is written as +00:00 for a fixed offset and for UTC alike, never as Z. The last
    // row is 3 * 3600 + 30 * 60 = 12600 seconds west, which gives -03:30.
    const Case cases[] = {
        {QDateTime(date, time, QTimeZone(3600)), "2027-01-04T08:15:09+01:00"},
        {QDateTime(date, time, QTimeZone(0)), "2027-01-04T08:15:09+00:00"},
        {QDateTime(date, time, QTimeZone::utc()), "2027-01-04T08:15:09+00:00"},
        {QDateTime(date, time, QTimeZone(-(3 * 3600 + 30 * 60))), "2027-01-04T08:15:09-03:30"},
    };
    for (const Case& c : cases) {
        const QString text = IsoTimeWithOffset(c.moment);
        EXPECT_EQ(text, QLatin1String(c.text));
        // QDateTime compares instants, so this holds even where the two sides describe their zone
        // differently.
        EXPECT_EQ(QDateTime::fromString(text, Qt::ISODate), c.moment) << c.text;
    }
}

TEST(LongTimeTest, theTimeZoneGoesWithItsBracketsAndSeparator) {
    struct Case {
        const char* format;
        const char* without;
    };
    // The t inside the quoted 'at' must survive while the bare one goes, and a run such as tttt
    // goes as a whole.
    const Case cases[] = {
        {"H:mm:ss t", "H:mm:ss"},                    // Czech
        {"HH:mm:ss (t)", "HH:mm:ss"},                // Croatian
        {"HH:mm:ss, t", "HH:mm:ss"},                 // Belarusian
        {"t HH:mm:ss", "HH:mm:ss"},                  // Chinese
        {"Bh:mm:ss [t]", "Bh:mm:ss"},                // Chinese (Taiwan)
        {"'Klock' H.mm:ss (t)", "'Klock' H.mm:ss"},  // Low German
        {"h:mm:ss AP, t", "h:mm:ss AP"},             // Albanian
        {"HH:mm:ss tttt", "HH:mm:ss"},
        {"'at' HH:mm t", "'at' HH:mm"},  // quoted text is no zone
        {"HH 'h' mm 'min' ss 's' t", "HH 'h' mm 'min' ss 's'"},
        {"HH:mm:ss", "HH:mm:ss"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TimeFormatWithoutZone(QString::fromUtf8(c.format)), QString::fromUtf8(c.without))
            << c.format;
}

TEST(LongTimeTest, noLocaleLeavesAnEmptyFrameOrALooseSeparator) {
    const QTime time(14, 5, 9);
    struct Case {
        const char* locale;
        const char* text;
    };
    const Case cases[] = {{"cs_CZ", "14:05:09"},
                          {"hr_HR", "14:05:09"},
                          {"en_US", "2:05:09 PM"},
                          {"fi_FI", "14.05.09"},
                          {"be_BY", "14:05:09"}};
    for (const Case& c : cases)
        EXPECT_EQ(FormatLongTime(time, QLocale(QString::fromLatin1(c.locale))), QString::fromUtf8(c.text))
            << c.locale;

    // What a zone removed carelessly would leave behind: an empty pair of brackets, a space at
    // either end, or a comma at the end.
    for (const QLocale& locale : AllLocales()) {
        const QString text = FormatLongTime(time, locale);
        SCOPED_TRACE(locale.name().toStdString() + " " + text.toStdString());
        EXPECT_FALSE(text.contains(QStringLiteral("()")) || text.contains(QStringLiteral("[]")));
        EXPECT_EQ(text, text.trimmed());
        EXPECT_FALSE(text.endsWith(QLatin1Char(',')));
    }
}

TEST(ShortDateTest, theYearHasFourDigitsInTheLocalesOwnOrder) {
    // Day 15 can't be taken for a month, so the text shows which order the locale uses.
    const QDate date(2026, 12, 15);
    struct Case {
        const char* locale;
        const char* text;
    };
    const Case cases[] = {
        {"cs_CZ", "15.12.2026"},    {"de_DE", "15.12.2026"},    {"en_US", "12/15/2026"},
        {"sl_SI", "15. 12. 2026"},  {"hr_HR", "15. 12. 2026."}, {"sv_SE", "2026-12-15"},
        {"ko_KR", "2026. 12. 15."}, {"fi_FI", "15.12.2026"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatShortDate(date, QLocale(QString::fromLatin1(c.locale))), QString::fromUtf8(c.text))
            << c.locale;

    // Wherever the digits are ours, the whole year is there.
    for (const QLocale& locale : AllLocales()) {
        // Locales with digits of their own would write the year in those, and the search for
        // "2026" would not find it.
        if (locale.zeroDigit() != QLatin1String("0")) continue;
        const QString text = FormatShortDate(date, locale);
        EXPECT_TRUE(text.contains(QStringLiteral("2026")))
            << locale.name().toStdString() << " " << text.toStdString();
    }
}

}  // namespace

TEST(VisibleTextTest, controlCharactersBecomeEscapesAndTheRestStays) {
    EXPECT_EQ(VisibleText(QStringLiteral("ZORVAN VEDU – Verze 2,1 ěščř")),
              QStringLiteral("ZORVAN VEDU – Verze 2,1 ěščř"));
    // Each control character becomes \x and two lowercase hex digits, so CR LF turns into \x0d\x0a
    // and no line break is left. U+009B lies above the ASCII range but is a control character too,
    // and is escaped the same way.
    EXPECT_EQ(VisibleText(QStringLiteral("A\x1b[2JB\r\nC\x7f") + QChar(0x9b)),
              QStringLiteral("A\\x1b[2JB\\x0d\\x0aC\\x7f\\x9b"));
    EXPECT_EQ(VisibleText(QString()), QString());
}

// The numbers a message names: a float's own digits, no grouping, the locale's separator.
TEST(ShortestNumberTest, aFloatsDigitsWithoutGroupingInTheLocalesForm) {
    const QLocale czech(QLocale::Czech, QLocale::CzechRepublic);
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    // Each row holds the value and its Czech and English forms. The float nearest 80.7 is about
    // 80.699997 once widened to double, so printing the double's own digits would not give 80.7.
    // 1000 and 9999 would show a grouping mark if one were added.
    const QList<std::tuple<double, QString, QString>> cases{
        {1000, QStringLiteral("1000"), QStringLiteral("1000")},
        {9999, QStringLiteral("9999"), QStringLiteral("9999")},
        {61.5, QStringLiteral("61,5"), QStringLiteral("61.5")},
        {0.01, QStringLiteral("0,01"), QStringLiteral("0.01")},
        {static_cast<float>(80.7), QStringLiteral("80,7"), QStringLiteral("80.7")},
        {-20, QStringLiteral("-20"), QStringLiteral("-20")},
    };
    for (const auto& [value, inCzech, inEnglish] : cases) {
        EXPECT_EQ(FormatShortest(value, czech), inCzech) << value;
        EXPECT_EQ(FormatShortest(value, english), inEnglish) << value;
    }
}
