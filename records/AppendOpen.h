#pragma once

class QString;

// Opens a file for reading and appending, made when absent (with the permissions the umask
// leaves). In a folder others may write (sticky or world-writable) a symbolic link in the
// file's place is refused, never followed: anyone there could have planted it. Returns the
// system's file descriptor, or -1 with errno set (ELOOP for a refused link).
int OpenForAppend(const QString& path);
