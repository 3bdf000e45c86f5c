#pragma once

#include <QList>
#include <QObject>
#include <functional>

class BusThread;
class QProgressBar;
class QWidget;
struct BusResult;

// The configuration window's one job at a time on the bus thread. While it runs, the buttons
// that would start another are disabled and the progress bar moves as each of its transactions
// ends; its result goes to the step that asked for it, which may start the next job.
class WindowJob : public QObject {
    Q_OBJECT
public:
    using Done = std::function<void(const BusResult&)>;

    WindowJob(BusThread& bus, QProgressBar& bar, QObject* parent = nullptr);

    BusThread& Bus() { return bus_; }
    void AddButton(QWidget* button);

    // job as BusThread returned it; step is the bar's advance per transaction. A write is never
    // stopped: it runs to its end, or to its first failure.
    void Start(int job, int step, Done done, bool write = false);
    // A read stops between two transactions: its result is dropped and nothing more is shown.
    // False, changing nothing, while a write runs.
    bool Stop();
    [[nodiscard]] bool Running() const { return job_ != 0; }
    [[nodiscard]] bool Writing() const { return job_ != 0 && write_; }

signals:
    void ended();  // a result was taken and no job follows it

private:
    void Finished(const BusResult& result);
    void EnableButtons(bool enabled);

    BusThread& bus_;
    QProgressBar& bar_;
    QList<QWidget*> buttons_;
    int job_ = 0;
    int step_ = 0;
    bool write_ = false;
    Done done_;
};
