#include "TrafficTap.h"

#include <algorithm>

TrafficTap::TrafficTap(Line& inner, Sink sink) : inner_(inner), sink_(std::move(sink)) {
    elapsed_.start();
    steadyMs_ = [this] { return elapsed_.elapsed(); };
    now_ = [] { return QDateTime::currentDateTime(); };
}

void TrafficTap::SetClocks(std::function<qint64()> steadyMs, std::function<QDateTime()> now) {
    steadyMs_ = std::move(steadyMs);
    now_ = std::move(now);
}

void TrafficTap::Emit(TrafficEntry& entry) {
    const QDateTime now = now_();
    entry.date = now.date();
    entry.time = now.time();
    entry.kind = classified_.kind;
    entry.text = TrafficDecoder::Format(entry);
    if (sink_) sink_(entry);
}

void TrafficTap::Settle(TrafficEntry& entry, Outcome outcome) {
    entry.outcome = outcome;
    open_ = false;
}

int TrafficTap::WritePort(const std::uint8_t* buffer, int count, std::uint32_t& bytesWritten) {
    const int result = inner_.WritePort(buffer, count, bytesWritten);
    TrafficEntry entry;
    entry.sent = true;
    entry.bytes = QByteArray(reinterpret_cast<const char*>(buffer), std::max(0, count));
    const bool resend =
        open_ && lastWasIncompleteRead_ && entry.bytes == request_ && classified_.attempts > 1;
    lastWasIncompleteRead_ = false;
    sentAt_ = steadyMs_();
    if (!result) entry.verdict = Verdict::PortFailed;
    if (resend) {
        if (result) entry.verdict = Verdict::Resent;
    } else {
        request_ = entry.bytes;
        classified_ = TrafficDecoder::ClassifyRequest(request_);
        open_ = true;
        reads_ = 0;
        sawBytes_ = false;
        sawRefusal_ = false;
        sawPortFailure_ = false;
        entry.starts = true;
        // A read sent to every station is done once written; a probe that could not be written
        // is not read for.
        if (classified_.unanswered)
            Settle(entry, result ? Outcome::Success : Outcome::PortFailed);
        else if (!result && classified_.kind == TransactionKind::Probe)
            Settle(entry, Outcome::PortFailed);
    }
    Emit(entry);
    return result;
}

int TrafficTap::ReadPort(std::uint8_t* buffer, int count, std::uint32_t& bytesRead) {
    const qint64 start = steadyMs_();
    const int result = inner_.ReadPort(buffer, count, bytesRead);
    const qint64 end = steadyMs_();
    const auto got =
        static_cast<int>(std::min<std::uint32_t>(bytesRead, static_cast<std::uint32_t>(std::max(0, count))));
    TrafficEntry entry;
    entry.bytes = QByteArray(reinterpret_cast<const char*>(buffer), result ? got : 0);
    const auto judged = TrafficDecoder::JudgeAnswer(
        classified_, count, entry.bytes, static_cast<int>(end - start), static_cast<int>(end - sentAt_));
    // A read the system refused waited for nothing: it says so, not "no answer after 0 ms".
    entry.verdict = result ? judged.verdict : Verdict::PortFailed;
    entry.first = result ? judged.first : 0;
    entry.second = result ? judged.second : 0;
    lastWasIncompleteRead_ = !judged.complete;
    if (open_) {
        ++reads_;
        sawBytes_ = sawBytes_ || !entry.bytes.isEmpty();
        sawRefusal_ = sawRefusal_ || judged.verdict == Verdict::Refused;
        sawPortFailure_ = sawPortFailure_ || !result;
        if (judged.verdict == Verdict::Answered) {
            entry.answerMs = judged.first;
            Settle(entry, Outcome::Success);
        } else if (reads_ >= (classified_.attempts > 1 && !judged.complete ? classified_.attempts + 1
                                                                           : classified_.attempts)) {
            // The last attempt's short read is sent once more and read for: that read settles it.
            Settle(entry, sawRefusal_       ? Outcome::Refused
                          : sawBytes_       ? Outcome::BadAnswer
                          : sawPortFailure_ ? Outcome::PortFailed
                                            : Outcome::TimeOut);
        }
    }
    Emit(entry);
    return result;
}
