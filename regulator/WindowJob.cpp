/*
 * Starts the window's jobs on the bus thread and takes their results back. Each starter calls
 * Begin to set the step and write flag and disable the buttons, then stores the id the bus
 * returns. The reply wrapped by Finish hands the result on, and Advance moves the bar by the
 * stored step. Stop and Finish are the two places that clear the id and give the buttons back.
 */
#include "WindowJob.h"

#include <QWidget>
#include <utility>

#include "BusThread.h"
#include "Progress.h"

WindowJob::WindowJob(BusThread& bus, QProgressBar& bar, QObject* parent)
    : QObject(parent), bus_(bus), bar_(bar) {}

void WindowJob::AddButton(QWidget* button) { buttons_.append(button); }

void WindowJob::Read(const QList<int>& tables, int step, Reply<TablesRead> done) {
    Begin(step, false);
    // The id is stored after the reply has been handed over, so the reply has to arrive after this
    // call returns; the other starters rely on this too.
    job_ = bus_.ReadTables(tables, this, Finish(std::move(done)), Advance());
}

void WindowJob::Write(const QList<int>& tables, const RegulatorImage& image, int step,
                      Reply<TablesWritten> done) {
    Begin(step, true);
    job_ = bus_.WriteTables(tables, image, this, Finish(std::move(done)), Advance());
}

void WindowJob::ReadIdent(int step, Reply<IdentRead> done) {
    Begin(step, false);
    job_ = bus_.ReadIdent(this, Finish(std::move(done)), Advance());
}

void WindowJob::ProbeDevice(Reply<ProbeAnswer> done) {
    Begin(0, false);
    job_ = bus_.ProbeDevice(this, Finish(std::move(done)));
}

void WindowJob::StoreEeprom(Reply<JobEnd> done) {
    Begin(0, false);
    job_ = bus_.StoreEeprom(this, Finish(std::move(done)));
}

bool WindowJob::Stop() {
    if (Writing()) return false;
    if (!job_) return true;
    // The id is zeroed before Cancel is entered, so Running() is already false during the
    // cancellation.
    bus_.Cancel(std::exchange(job_, 0));
    EndProgress(bar_);
    EnableButtons(true);
    return true;
}

void WindowJob::Begin(int step, bool write) {
    step_ = step;
    write_ = write;
    EnableButtons(false);
}

// The buttons stay disabled while the step runs: its messages come before the next job.
template <class Result>
Reply<Result> WindowJob::Finish(Reply<Result> done) {
    return [this, done = std::move(done)](const Result& result) {
        if (result.cancelled) return;  // stopped: the buttons were given back then
        // Cleared before done runs: if done starts another job, the new id is stored here and the
        // test below leaves the buttons disabled and ended() unsent.
        job_ = 0;
        if (done) done(result);
        if (!job_) {
            EnableButtons(true);
            emit ended();
        }
    };
}

std::function<void()> WindowJob::Advance() {
    return [this] { AdvanceProgress(bar_, step_); };
}

void WindowJob::EnableButtons(bool enabled) {
    for (QWidget* button : buttons_) button->setEnabled(enabled);
}
