/*
 * Writes the time's own clock fields, then builds the offset by hand from its sign and absolute
 * value.
 */
#include "IsoTime.h"

#include <cstdlib>

QString IsoTimeWithOffset(const QDateTime& time) {
    const int offset = time.offsetFromUtc();
    // An offset of -12600 seconds gives 210 minutes, written "-03:30".
    const int minutes = std::abs(offset) / 60;
    return time.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) + QLatin1Char(offset < 0 ? '-' : '+') +
           QString::number(minutes / 60).rightJustified(2, QLatin1Char('0')) + QLatin1Char(':') +
           QString::number(minutes % 60).rightJustified(2, QLatin1Char('0'));
}
