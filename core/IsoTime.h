#pragma once

#include <QDateTime>
#include <QString>

// ISO 8601 to the second in the time's own zone with its offset from UTC written out, "+00:00"
// too where Qt would write "Z" ("2027-01-04T08:15:00+01:00"): it reads back as the same instant,
// and a reader sees which clock it is. Every moment the program, the tool and the bridge write.
QString IsoTimeWithOffset(const QDateTime& time);
