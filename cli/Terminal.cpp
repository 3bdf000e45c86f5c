#include "Terminal.h"

#include <QtGlobal>
#include <cstdio>

// Qt has no call for this; the system's own is one line on either side.
#ifdef Q_OS_WIN
#include <io.h>

bool StderrIsTerminal() { return _isatty(_fileno(stderr)) != 0; }
#else
#include <unistd.h>

bool StderrIsTerminal() { return isatty(fileno(stderr)) != 0; }
#endif
