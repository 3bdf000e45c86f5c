/*
 * Turns measured values and times into locale text. FormatFixed rounds to significant digits
 * first, and both the choice of notation and the final decimals work on that rounded value.
 */
#include "NumberFormat.h"

#include <cmath>

namespace {
constexpr int kSignificantDigits = 5;

// Rounds to kSignificantDigits significant digits, in decimal.
double RoundSignificant(double value) {
    if (value == 0.0 || !std::isfinite(value)) return value;
    // One digit before the point and four after make five: 12345.6 becomes 1.2346e+04, so 12346.
    return QString::number(value, 'e', kSignificantDigits - 1).toDouble();
}
}  // namespace

QString FormatFixed(double value, int decimals, const QLocale& locale) {
    QLocale plain = locale;
    plain.setNumberOptions(QLocale::OmitGroupSeparator);
    if (!std::isfinite(value)) return std::isnan(value) ? QStringLiteral("NAN") : value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    const double rounded = RoundSignificant(value);
    // Testing the rounded value matters at the edge: 99999.6 rounds to 100000 and takes exponent
    // form, while 99999.4 stays 99999.
    if (std::fabs(rounded) >= 1e5) return plain.toString(rounded, 'E', kSignificantDigits - 1);
    QString text = plain.toString(rounded, 'f', decimals);
    // Rounding can leave "-0,0"; a value that shows as zero has no sign.
    if (text.startsWith(plain.negativeSign()) && plain.toDouble(text) == 0.0) text.remove(0, plain.negativeSign().size());
    return text;
}

QString FormatLongTime(const QTime& time, const QLocale& locale) {
    QString format = locale.timeFormat(QLocale::LongFormat);
    format.remove(QLatin1Char('t'));
    return locale.toString(time, format.trimmed());
}
