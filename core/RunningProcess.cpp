#include "RunningProcess.h"

#include <QFile>
#include <QFileInfo>
#include <limits>

// Qt has no call for this; the system's own is a few lines on either side.
#ifdef Q_OS_WIN
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

std::optional<QString> RunningProcessName(qint64 pid) {
    if (pid <= 0 || pid > std::numeric_limits<DWORD>::max()) return std::nullopt;
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(pid));
    if (!process) {
        // A process of another user's refuses the question, and so exists.
        if (GetLastError() == ERROR_ACCESS_DENIED) return QString();
        return std::nullopt;
    }
    DWORD code = 0;
    const bool running = GetExitCodeProcess(process, &code) && code == STILL_ACTIVE;
    wchar_t image[MAX_PATH];
    DWORD size = MAX_PATH;
    const bool named = running && QueryFullProcessImageNameW(process, 0, image, &size);
    CloseHandle(process);
    if (!running) return std::nullopt;
    if (!named) return QString();
    return QFileInfo(QString::fromWCharArray(image, static_cast<int>(size))).fileName();
}
#else
#include <sys/types.h>

#include <cerrno>
#include <csignal>

std::optional<QString> RunningProcessName(qint64 pid) {
    // 0 and -1 would ask about process groups.
    if (pid <= 0 || pid > std::numeric_limits<pid_t>::max()) return std::nullopt;
    if (kill(static_cast<pid_t>(pid), 0) != 0 && errno != EPERM) return std::nullopt;
    QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
    if (!comm.open(QIODevice::ReadOnly)) return QString();
    return QString::fromLocal8Bit(comm.readAll()).trimmed();
}
#endif
