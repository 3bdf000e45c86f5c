#pragma once

#include <QList>
#include <QObject>

#include "Catalog.h"
#include "JobResults.h"

class BusThread;
class QProgressBar;
class QWidget;
struct WriteOrder;

// The configuration window's one job at a time on the bus thread. While it runs, the buttons
// that would start another are disabled, the progress bar moves as each of its transactions
// ends and the job says what it is doing; its result goes to the step that asked for it, which
// may start the next job. A run of jobs, each started by the one before, ends saying how the
// first that failed ended, or how the last ended when none failed.
class WindowJob : public QObject {
    Q_OBJECT
public:
    // A write names its parts as the catalogue's pages do.
    WindowJob(BusThread& bus, QProgressBar& bar, const Catalog& catalog = Catalog::BuiltIn(),
              QObject* parent = nullptr);

    BusThread& Bus() { return bus_; }
    void AddButton(QWidget* button);

    // step is the bar's advance per transaction; done gets the result unless the job was stopped.
    void Read(const QList<int>& tables, int step, Reply<TablesRead> done);
    // A write is never stopped: it runs to its end, or to its first failure.
    void Write(const WriteOrder& order, int step, Reply<TablesWritten> done);
    void ReadIdent(int step, Reply<IdentRead> done);
    void ProbeDevice(Reply<ProbeAnswer> done);
    void StoreEeprom(Reply<EepromStored> done);

    // A read stops between two transactions: its result is dropped and nothing more is shown.
    // False, changing nothing, while a write runs.
    bool Stop();
    [[nodiscard]] bool Running() const { return job_ != 0; }
    [[nodiscard]] bool Writing() const { return job_ != 0 && write_; }
    // More than the job's own word on how it ended, for the status line.
    void Say(const QString& text) { emit said(text); }

signals:
    void ended();  // a result was taken and no job follows it
    // What the window is doing or how its work ended, for its status line; empty says nothing.
    void said(const QString& text);

private:
    void Begin(int step, bool write, const QString& doing);
    // failed is said when the job did not succeed; succeeded when it did and none before it failed.
    template <class Result>
    Reply<Result> Finish(Reply<Result> done, const QString& succeeded, const QString& failed);
    [[nodiscard]] std::function<void()> Advance();
    void EnableButtons(bool enabled);
    [[nodiscard]] QString WritingText(int table) const;

    BusThread& bus_;
    QProgressBar& bar_;
    const Catalog& catalog_;
    QList<QWidget*> buttons_;
    int job_ = 0;  // the job under way
    int step_ = 0;
    bool write_ = false;
    QList<int> writing_;     // the tables of a write not yet ended, the one under way first
    bool replying_ = false;  // a job's result is being taken: a job started now continues the run
    QString failure_;        // how the first failed job of the run ended
};
