#include "PortDrain.h"

// Qt's serial port has no call for this; the system's own is one line on either side.
#ifdef Q_OS_WIN
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

bool DrainPort(qintptr handle) { return FlushFileBuffers(reinterpret_cast<HANDLE>(handle)) != 0; }
#else
#include <termios.h>

bool DrainPort(qintptr handle) { return tcdrain(static_cast<int>(handle)) == 0; }
#endif
