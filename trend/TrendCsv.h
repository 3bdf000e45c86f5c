#pragma once

#include <QByteArray>
#include <QString>
#include <array>

#include "TrendHistory.h"

// The readings of a time span as a table: UTF-8, comma separated, a dot as the decimal separator,
// the time in ISO 8601 with the local zone's offset, one header row naming the columns with their
// units. Only readings made are rows: a gap is none; a value that is not a number is an empty
// field. The columns are the series shown, then how far the computer's clock jumped just before
// the reading, in seconds (forward > 0, back < 0; empty for none). Rows in the order read, each
// at its own time. Values as read, in the fewest digits that read back as the same number; the
// deviation with the one decimal it was shown with.
class TrendCsv {
public:
    using Shown = std::array<bool, TrendHistory::SeriesCount>;

    static QByteArray Text(const TrendHistory& history, qint64 from, qint64 to, const Shown& shown);
    // Writes Text() to path whole or not at all; false with the reason when it cannot.
    static bool Write(const QString& path, const TrendHistory& history, qint64 from, qint64 to,
                      const Shown& shown, QString& error);
};
