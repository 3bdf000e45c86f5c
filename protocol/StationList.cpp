/*
 * Turns text into station addresses or rejects it whole: one bad part discards those already
 * taken, and both forms share the same range check.
 */
#include "StationList.h"

#include <QRegularExpression>
#include <QStringList>
#include <algorithm>

#include "Link.h"

std::optional<StationList> StationList::Parse(const QString& text, Form form, QString* wrong) {
    StationList list;
    const bool option = form == Form::Option;
    if (option && text == QLatin1String("all")) {
        list.all = true;
        return list;
    }
    // The option form keeps empty parts, so "1,,5" or an empty text fails in toInt; the typed form
    // drops them, so an empty text succeeds with an empty list.
    const QStringList parts =
        option ? text.split(QLatin1Char(','))
               : text.split(QRegularExpression(QStringLiteral("[,;\\s]+")), Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        bool ok = false;
        const int address = part.toInt(&ok, 10);
        const bool signOrSpace = part.startsWith(QLatin1Char('+')) || part.startsWith(QLatin1Char(' '));
        const bool twice =
            std::find(list.addresses.begin(), list.addresses.end(), address) != list.addresses.end();
        if (!ok || address < 0 || address > Link::kHighestStation || (option && (signOrSpace || twice))) {
            if (wrong) *wrong = part;
            return std::nullopt;
        }
        if (!twice) list.addresses.push_back(address);
    }
    return list;
}
