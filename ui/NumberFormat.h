#pragma once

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

// The time in the locale's long format, without a time zone.
QString FormatLongTime(const QTime& time, const QLocale& locale = QLocale());
