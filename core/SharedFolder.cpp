#include "SharedFolder.h"

#include <QFile>
#include <QtGlobal>

// Qt tells the world-writable bit but not the sticky one; the system's own call is one line.
#ifdef Q_OS_WIN
bool OthersMayWrite(const QString& folder) {
    Q_UNUSED(folder);
    return false;
}
#else
#include <sys/stat.h>

bool OthersMayWrite(const QString& folder) {
    struct stat facts {};
    return stat(QFile::encodeName(folder).constData(), &facts) == 0 &&
           (facts.st_mode & (S_ISVTX | S_IWOTH)) != 0;
}
#endif
