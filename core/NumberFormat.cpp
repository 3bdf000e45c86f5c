/*
 * Turns numbers, dates and times into a locale's text. Fixed-point numbers are first rounded in
 * decimal to their significant digits and only then given their decimals. Date and time formats
 * are edited as strings before QLocale applies them: RunsOf finds the runs of a field letter, and
 * the callers change them from the last to the first.
 */
#include "NumberFormat.h"

#include <QList>
#include <cmath>

namespace {
constexpr int kSignificantDigits = 5;

// Rounds to kSignificantDigits significant digits, in decimal.
double RoundSignificant(double value) {
    if (value == 0.0 || !std::isfinite(value)) return value;
    // The 'e' form counts the decimals after the first digit, so 4 of them keep five digits:
    // 1234.56 becomes 1.2346e+03, read back as 1234.6.
    return QString::number(value, 'e', kSignificantDigits - 1).toDouble();
}

// A half-open range: end is the position after the run's last letter.
struct LetterRun {
    qsizetype start;
    qsizetype end;
};

// The runs of one field letter in a date or time format, outside quoted text ('...').
QList<LetterRun> RunsOf(QChar letter, const QString& format) {
    QList<LetterRun> runs;
    bool quoted = false;
    for (qsizetype i = 0; i < format.size();) {
        // A doubled quote flips the state twice and so leaves it as it was.
        if (format[i] == QLatin1Char('\'')) quoted = !quoted;
        if (quoted || format[i] != letter) {
            ++i;
            continue;
        }
        const qsizetype start = i;
        while (i < format.size() && format[i] == letter) ++i;
        runs.append({start, i});
    }
    return runs;
}
}  // namespace

QString FormatFixed(double value, int decimals, const QLocale& locale) {
    QLocale plain = locale;
    plain.setNumberOptions(QLocale::OmitGroupSeparator);
    if (!std::isfinite(value))
        return std::isnan(value) ? QStringLiteral("NAN")
               : value > 0       ? QStringLiteral("INF")
                                 : QStringLiteral("-INF");
    const double rounded = RoundSignificant(value);
    // The rounded value is tested, not the given one: 99999.6 rounds to 100000 and goes to
    // exponent form, while 99999.4 stays "99999" with no decimals.
    if (std::fabs(rounded) >= 1e5) return plain.toString(rounded, 'E', kSignificantDigits - 1);
    QString text = plain.toString(rounded, 'f', decimals);
    // Rounding can leave "-0,0"; a value that shows as zero has no sign.
    const QString zero = plain.toString(0.0, 'f', decimals);
    // With one decimal -0.04 comes out as zero and loses its sign; -0.06 shows as -0.1 and keeps
    // it.
    if (text.startsWith(plain.negativeSign()) && text.sliced(plain.negativeSign().size()) == zero)
        text = zero;
    return text;
}

QString FormatShortest(double value, const QLocale& locale) {
    QLocale plain = locale;
    plain.setNumberOptions(QLocale::OmitGroupSeparator);
    return plain.toString(value, 'g', 7);
}

QString FormatLongTime(const QTime& time, const QLocale& locale) {
    return locale.toString(time, TimeFormatWithoutZone(locale.timeFormat(QLocale::LongFormat)));
}

QString TimeFormatWithoutZone(const QString& format) {
    QString result = format;
    const auto separator = [](QChar c) { return c.isSpace() || c == QLatin1Char(','); };
    // From the last run back, so that each removal leaves the runs before it where they were.
    const QList<LetterRun> zones = RunsOf(QLatin1Char('t'), format);
    for (auto zone = zones.crbegin(); zone != zones.crend(); ++zone) {
        qsizetype start = zone->start;
        qsizetype end = zone->end;
        const QChar before = start > 0 ? result[start - 1] : QChar();
        const QChar after = end < result.size() ? result[end] : QChar();
        // In "HH:mm:ss (t)" the run 10 to 11 widens to 9 to 12 with its brackets, and the loop
        // below then takes the space at 8.
        if ((before == QLatin1Char('(') && after == QLatin1Char(')')) ||
            (before == QLatin1Char('[') && after == QLatin1Char(']'))) {
            --start;
            ++end;
        }
        while (start > 0 && separator(result[start - 1])) --start;
        // Separators after the zone go only when nothing stands before it: "t HH:mm" gives
        // "HH:mm", while "HH:mm t dd" keeps one space between its fields.
        if (start == 0)
            while (end < result.size() && separator(result[end])) ++end;
        result.remove(start, end - start);
    }
    return result;
}

QString FormatShortDate(const QDate& date, const QLocale& locale) {
    QString format = locale.dateFormat(QLocale::ShortFormat);
    const QList<LetterRun> years = RunsOf(QLatin1Char('y'), format);
    // Only a run of exactly two grows: "dd.MM.yy" becomes "dd.MM.yyyy". Going backwards keeps the
    // starts still to be used valid.
    for (auto year = years.crbegin(); year != years.crend(); ++year)
        if (year->end - year->start == 2) format.insert(year->start, QStringLiteral("yy"));
    return locale.toString(date, format);
}

// The locale must be the one the number was written with, since its signs are the ones looked for;
// an exponent's sign is replaced too.
QString WithAsciiSigns(const QString& number, const QLocale& locale) {
    QString text = number;
    if (locale.negativeSign() != QLatin1String("-")) text.replace(locale.negativeSign(), QStringLiteral("-"));
    if (locale.positiveSign() != QLatin1String("+")) text.replace(locale.positiveSign(), QStringLiteral("+"));
    return text;
}
