#pragma once

#include <QString>

// A whole number in the signed 32-bit range, in the usual integer syntax: leading blanks and a
// sign allowed, nothing after the digits, no digit groups. An empty or blank text is no number.
bool ParseWholeNumber(const QString& text, int& value);
