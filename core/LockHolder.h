#pragma once

#include <QString>
#include <QtGlobal>

// Who holds a lock file: one of Qt's (QLockFile: the process id, the program, the host) or the
// serial ports' older kind (the process id as text, as minicom writes it).
struct LockHolder {
    qint64 pid = 0;  // 0: the file names no process
    bool running = false;
    QString program;  // the program's name: the running process's where the system tells it,
                      // else the one the lock names

    // The holder named in the lock file at path; pid 0 when there is none or it names none.
    // A Qt lock of another computer's counts as running, since nothing here can tell.
    static LockHolder Of(const QString& path);

    // "process 1234 (minicom)", or "process 1234" when the program is not known.
    [[nodiscard]] QString Described() const;
};
