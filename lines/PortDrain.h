#pragma once

#include <QtGlobal>

// Waits until everything written to the open port with this native handle has left it, as a
// synchronous write does. False when the system refuses.
bool DrainPort(qintptr handle);
