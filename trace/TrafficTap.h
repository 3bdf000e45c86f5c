#pragma once

#include <QDateTime>
#include <QElapsedTimer>
#include <functional>

#include "LinkStep.h"
#include "TrafficEntry.h"

class Link;

// Turns the steps a link reports into traffic lines for sink: stamps each with its time, words
// it, and settles the transaction on the step the link says is its last. It judges no answer;
// the verdicts are the link's.
class TrafficTap {
public:
    using Sink = std::function<void(const TrafficEntry&)>;

    explicit TrafficTap(Sink sink = {});

    // Milliseconds of a steady clock and the date and time the lines carry; tests step both.
    void SetClocks(std::function<qint64()> steadyMs, std::function<QDateTime()> now);

    // Whether each line gets its text; without, a line carries the telegram and verdict alone and
    // whoever shows it words it (the traffic window words only the lines it shows).
    void SetWording(bool worded) { worded_ = worded; }

    // Becomes link's observer; the tap must outlive the link's transactions.
    void Watch(Link& link);
    void Observe(const LinkStep& step);

private:
    void Emit(TrafficEntry& entry);

    Sink sink_;
    bool worded_ = true;
    QElapsedTimer elapsed_;
    std::function<qint64()> steadyMs_;
    std::function<QDateTime()> now_;

    TransactionKind kind_ = TransactionKind::Other;  // of the transaction under way
    bool sawBytes_ = false;
    bool sawRefusal_ = false;
    bool sawPortFailure_ = false;  // a read the system refused
    qint64 sentAt_ = 0;            // the last write
    qint64 stepAt_ = 0;            // the last step
};
