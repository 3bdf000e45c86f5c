#pragma once

#include <QDate>
#include <QLocale>
#include <QString>
#include <QTime>

// Fixed-point text with the given number of decimals after rounding to five significant
// digits, with the locale's decimal separator and no grouping; a value with more than five
// digits before the separator goes to exponent form, as the regulator's old tools showed it.
QString FormatFixed(double value, int decimals, const QLocale& locale = QLocale());

// The main window's value panels: one decimal.
inline QString FormatPanelValue(double value, const QLocale& locale = QLocale()) {
    return FormatFixed(value, 1, locale);
}

// A number as short as a float's precision allows (7 significant digits), without grouping:
// 1000, 61,5, 0,01; for naming a value and a range in a message.
QString FormatShortest(double value, const QLocale& locale = QLocale());

// The time in the locale's long format, without a time zone.
QString FormatLongTime(const QTime& time, const QLocale& locale = QLocale());

// The locale's time format with its time-zone part taken out, with the brackets or separator
// that only set it apart ("HH:mm:ss (t)" gives "HH:mm:ss").
QString TimeFormatWithoutZone(const QString& format);

// The date in the locale's short format, with the year in four digits.
QString FormatShortDate(const QDate& date, const QLocale& locale = QLocale());

// A number as the locale shows it, with the ASCII minus and plus in place of the locale's own
// signs, for 8-bit text that has no other minus.
QString WithAsciiSigns(const QString& number, const QLocale& locale = QLocale());
