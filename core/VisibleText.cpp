/*
 * Copies the text one UTF-16 unit at a time, escaping control characters with two lowercase hex
 * digits: a line feed becomes \x0a.
 */
#include "VisibleText.h"

QString VisibleText(const QString& text) {
    QString visible;
    visible.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x20 || (u >= 0x7F && u < 0xA0))
            visible += QStringLiteral("\\x%1").arg(static_cast<int>(u), 2, 16, QLatin1Char('0'));
        else
            visible += c;
    }
    return visible;
}
