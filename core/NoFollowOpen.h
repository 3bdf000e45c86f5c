#pragma once

#include <QString>

// Opens the existing file at path for reading and writing, never through a symbolic link at the
// end of the path: the file descriptor (for QFile::open), or -1 with the system's reason.
int OpenNoFollow(const QString& path, QString& reason);
