#include "NoFollowOpen.h"

#include <QFile>
#include <QtGlobal>
#include <cerrno>
#include <cstring>

// Qt opens through links; the system's own call is one line on either side.
#ifdef Q_OS_WIN
#include <fcntl.h>
#include <io.h>

int OpenNoFollow(const QString& path, QString& reason) {
    const int fd = _wopen(reinterpret_cast<const wchar_t*>(path.utf16()), _O_RDWR | _O_BINARY);
    if (fd < 0) reason = QString::fromLocal8Bit(std::strerror(errno));
    return fd;
}
#else
#include <fcntl.h>

int OpenNoFollow(const QString& path, QString& reason) {
    const int fd = open(QFile::encodeName(path).constData(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) reason = QString::fromLocal8Bit(std::strerror(errno));
    return fd;
}
#endif
