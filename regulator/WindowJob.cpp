#include "WindowJob.h"

#include <QWidget>
#include <utility>

#include "BusThread.h"
#include "Progress.h"

WindowJob::WindowJob(BusThread& bus, QProgressBar& bar, QObject* parent)
    : QObject(parent), bus_(bus), bar_(bar) {
    connect(&bus_, &BusThread::progressed, this, [this](int job) {
        if (job == job_) AdvanceProgress(bar_, step_);
    });
    connect(&bus_, &BusThread::finished, this, &WindowJob::Finished);
}

void WindowJob::AddButton(QWidget* button) { buttons_.append(button); }

void WindowJob::Start(int job, int step, Done done, bool write) {
    job_ = job;
    step_ = step;
    write_ = write;
    done_ = std::move(done);
    EnableButtons(false);
}

bool WindowJob::Stop() {
    if (Writing()) return false;
    if (!job_) return true;
    bus_.Cancel(std::exchange(job_, 0));
    done_ = nullptr;
    EndProgress(bar_);
    EnableButtons(true);
    return true;
}

// The buttons stay disabled while the step runs: its messages come before the next job.
void WindowJob::Finished(const BusResult& result) {
    if (result.job != job_ || !job_) return;
    job_ = 0;
    const Done done = std::exchange(done_, nullptr);
    if (!result.cancelled && done) done(result);
    if (!job_) {
        EnableButtons(true);
        emit ended();
    }
}

void WindowJob::EnableButtons(bool enabled) {
    for (QWidget* button : buttons_) button->setEnabled(enabled);
}
