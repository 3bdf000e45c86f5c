#pragma once

#include <QSignalSpy>
#include <QTest>
#include <functional>

#include "WindowJob.h"

// Does what action starts on the line and waits until the window's work has ended: a whole
// chain of jobs, since WindowJob::ended comes only when no job follows.
inline bool RunToEnd(WindowJob& job, const std::function<void()>& action, int timeoutMs = 10000) {
    QSignalSpy ended(&job, &WindowJob::ended);
    action();
    return !ended.isEmpty() || ended.wait(timeoutMs);
}

// A message's first line: the reason, before the parts written and not written.
inline QString FirstLine(const QString& text) { return text.section(QLatin1Char('\n'), 0, 0); }
