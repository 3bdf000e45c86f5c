#pragma once

#include <QString>

// Whether users other than this one may put names into the folder: it is world-writable or
// sticky (as /tmp is), so a name in it may be another's. False on Windows, whose folders a user
// writes to are the user's own.
bool OthersMayWrite(const QString& folder);
