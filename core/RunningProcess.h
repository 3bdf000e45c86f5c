#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

// Whether a process with this id runs on this computer: its program's name ("minicom"), empty
// when it runs but its name cannot be read; nothing when no such process runs.
std::optional<QString> RunningProcessName(qint64 pid);
