#include "AppendOpen.h"

#include <QDir>
#include <QFileInfo>
#include <QString>

#include "SharedFolder.h"

// Qt opens no file without following a link; the system's own call does, on either side.
#ifdef Q_OS_WIN
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

// A Windows folder has no sticky bit, and a link there needs a privilege to make.
int OpenForAppend(const QString& path) {
    const QString native = QDir::toNativeSeparators(path);
    return _wopen(reinterpret_cast<const wchar_t*>(native.utf16()),
                  _O_RDWR | _O_APPEND | _O_CREAT | _O_BINARY, _S_IREAD | _S_IWRITE);
}
#else
#include <fcntl.h>
#include <sys/stat.h>

int OpenForAppend(const QString& path) {
    int flags = O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC;
    if (OthersMayWrite(QFileInfo(path).absolutePath())) flags |= O_NOFOLLOW;
    return open(QFile::encodeName(path).constData(), flags, 0666);
}
#endif
