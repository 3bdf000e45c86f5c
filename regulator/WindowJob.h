#pragma once

#include <QList>
#include <QObject>

#include "JobResults.h"

class BusThread;
class QProgressBar;
class QWidget;
struct RegulatorImage;

// The configuration window's one job at a time on the bus thread. While it runs, the buttons
// that would start another are disabled and the progress bar moves as each of its transactions
// ends; its result goes to the step that asked for it, which may start the next job.
class WindowJob : public QObject {
    Q_OBJECT
public:
    WindowJob(BusThread& bus, QProgressBar& bar, QObject* parent = nullptr);

    BusThread& Bus() { return bus_; }
    void AddButton(QWidget* button);

    // step is the bar's advance per transaction; done gets the result unless the job was stopped.
    void Read(const QList<int>& tables, int step, Reply<TablesRead> done);
    // A write is never stopped: it runs to its end, or to its first failure.
    void Write(const QList<int>& tables, const RegulatorImage& image, int step, Reply<TablesWritten> done);
    void ReadIdent(int step, Reply<IdentRead> done);
    void ProbeDevice(Reply<ProbeAnswer> done);
    void StoreEeprom(Reply<JobEnd> done);

    // A read stops between two transactions: its result is dropped and nothing more is shown.
    // False, changing nothing, while a write runs.
    bool Stop();
    [[nodiscard]] bool Running() const { return job_ != 0; }
    [[nodiscard]] bool Writing() const { return job_ != 0 && write_; }

signals:
    void ended();  // a result was taken and no job follows it

private:
    void Begin(int step, bool write);
    template <class Result>
    Reply<Result> Finish(Reply<Result> done);
    [[nodiscard]] std::function<void()> Advance();
    void EnableButtons(bool enabled);

    BusThread& bus_;
    QProgressBar& bar_;
    QList<QWidget*> buttons_;
    int job_ = 0;  // the job under way
    int step_ = 0;
    bool write_ = false;
};
