#include "StationList.h"

#include <QStringList>
#include <algorithm>

#include "Link.h"

std::optional<StationList> StationList::Parse(const QString& text) {
    StationList list;
    if (text == QLatin1String("all")) {
        list.all = true;
        return list;
    }
    for (const QString& part : text.split(QLatin1Char(','))) {
        bool ok = false;
        const int address = part.toInt(&ok, 10);
        if (!ok || address < 0 || address > Link::kHighestStation || part.startsWith(QLatin1Char('+')) ||
            part.startsWith(QLatin1Char(' ')))
            return std::nullopt;
        if (std::find(list.addresses.begin(), list.addresses.end(), address) != list.addresses.end())
            return std::nullopt;
        list.addresses.push_back(address);
    }
    return list;
}
