/*
 * Ends a text by character code: "abc" becomes "abc.", "abc!" stays.
 */
#include "ExceptionDisplay.h"

QString ExceptionMessage(const QString& text) {
    if (!text.isEmpty() && text.back() > QLatin1Char('.')) return text + QLatin1Char('.');
    return text;
}
