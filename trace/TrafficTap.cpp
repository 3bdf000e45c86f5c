/*
 * Turns the steps a link reports into traffic entries and hands them to the sink. Watch makes
 * Observe the link's observer; Observe works out times and outcome, and Emit adds date, kind and
 * text. The kind and the saw flags last from one request to the next, so the steps of a
 * transaction must arrive in order.
 */
#include "TrafficTap.h"

#include "Link.h"
#include "TrafficDecoder.h"

TrafficTap::TrafficTap(Sink sink) : sink_(std::move(sink)) {
    elapsed_.start();
    // Durations come from this timer, not from the wall clock, so setting the computer's time does
    // not distort them.
    steadyMs_ = [this] { return elapsed_.elapsed(); };
    now_ = [] { return QDateTime::currentDateTime(); };
}

void TrafficTap::SetClocks(std::function<qint64()> steadyMs, std::function<QDateTime()> now) {
    steadyMs_ = std::move(steadyMs);
    now_ = std::move(now);
}

void TrafficTap::Watch(Link& link) {
    // The observer holds a bare this, so the tap must outlive the link's use of it.
    link.SetObserver([this](const LinkStep& step) { Observe(step); });
}

void TrafficTap::Emit(TrafficEntry& entry) {
    const QDateTime now = now_();
    entry.date = now.date();
    entry.time = now.time();
    entry.kind = kind_;
    if (worded_) entry.text = TrafficDecoder::Format(entry);
    if (sink_) sink_(entry);
}

void TrafficTap::Observe(const LinkStep& step) {
    const qint64 now = steadyMs_();
    TrafficEntry entry;
    entry.sent = step.kind != LinkStep::Kind::Read;
    entry.bytes = QByteArray(reinterpret_cast<const char*>(step.bytes.data()),
                             static_cast<qsizetype>(step.bytes.size()));
    entry.verdict = step.verdict;
    entry.first = step.first;
    entry.second = step.second;
    if (step.kind == LinkStep::Kind::Request) {
        kind_ = TrafficDecoder::KindOf(entry.bytes);
        entry.starts = true;
        sawBytes_ = false;
        sawRefusal_ = false;
        sawPortFailure_ = false;
    }
    if (entry.sent) {
        // Resends set it too: with a request at 0 ms, a resend at 500 and an answer at 512, the
        // answer took 12 ms.
        sentAt_ = now;
        // Only a request that could not be written ends its transaction unread.
        if (step.last)
            entry.outcome = step.verdict == Verdict::PortFailed ? Outcome::PortFailed : Outcome::Success;
    } else {
        // An answer's time counts from the write before it, a silence's from the read's start.
        if (step.verdict == Verdict::Answered) entry.first = static_cast<int>(now - sentAt_);
        if (step.verdict == Verdict::TimeOut) entry.first = static_cast<int>(now - stepAt_);
        sawBytes_ = sawBytes_ || !entry.bytes.isEmpty();
        sawRefusal_ = sawRefusal_ || step.verdict == Verdict::Refused;
        sawPortFailure_ = sawPortFailure_ || step.verdict == Verdict::PortFailed;
        if (step.verdict == Verdict::Answered) {
            entry.outcome = Outcome::Success;
            entry.answerMs = entry.first;
        } else if (step.last) {
            // The refusal is tested first because its own bytes also set sawBytes_. A damaged
            // answer followed by silence counts as BadAnswer, not TimeOut.
            entry.outcome = sawRefusal_       ? Outcome::Refused
                            : sawBytes_       ? Outcome::BadAnswer
                            : sawPortFailure_ ? Outcome::PortFailed
                                              : Outcome::TimeOut;
        }
    }
    Emit(entry);
    stepAt_ = steadyMs_();  // the link's next read begins once this line is out
}
