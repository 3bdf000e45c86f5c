#pragma once

#include <QString>

#include "LockHolder.h"

// The lock file Qt's serial port takes for a device (LCK..ttyUSB0, in the first of the system's
// lock folders it may use), and what stands there before the port is opened.
class PortLock {
public:
    // Where the port object looks for the device's lock; empty where ports take no lock files
    // (Windows).
    static QString PathFor(const QString& device);

    // The lock's holder. A lock whose process no longer runs is removed first, and the holder
    // then is none; note says so in English (the tool prints it), or why it could not be removed.
    static LockHolder TakeStale(const QString& device, QString& note);
};
