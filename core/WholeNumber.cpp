/*
 * Checks syntax first, then range, and writes value only on success.
 */
#include "WholeNumber.h"

#include <QRegularExpression>

bool ParseWholeNumber(const QString& text, int& value) {
    static const QRegularExpression syntax(QStringLiteral("^\\s*[+-]?[0-9]+$"));
    if (!syntax.match(text).hasMatch()) return false;
    bool ok = false;
    // 64 bits hold 2147483648, so the range test can refuse it.
    const qlonglong number = text.trimmed().toLongLong(&ok, 10);
    if (!ok || number < INT32_MIN || number > INT32_MAX) return false;
    value = static_cast<int>(number);
    return true;
}
