#include "Link.h"

#include <algorithm>
#include <functional>

#include "Line.h"

Link::Link(Line& line, RegulatorImage& image) : line_(line), image_(image) {}

void Link::BuildSd2Header() {
    auto& f = tx_.Frame;
    f[0] = kSd2;
    f[1] = tx_.LE;
    f[2] = tx_.LE;
    f[3] = kSd2;
    f[4] = tx_.DA;
    f[5] = tx_.SA;
    f[6] = tx_.FC;
}

// Sum of the LE bytes from DA to the last data byte.
std::uint8_t Link::FrameChecksum() const {
    unsigned sum = 0;
    for (int i = 0; i < tx_.LE; ++i) sum += tx_.Frame[4 + i];
    return static_cast<std::uint8_t>(sum);
}

void Link::Report(LinkStep::Kind kind, const std::uint8_t* bytes, int count, const Reading& reading,
                  bool last) {
    if (!observer_) return;
    LinkStep step;
    step.kind = kind;
    step.bytes = std::span<const std::uint8_t>(bytes, static_cast<std::size_t>(std::max(count, 0)));
    step.verdict = reading.verdict;
    step.first = reading.first;
    step.second = reading.second;
    step.last = last;
    observer_(step);
}

int Link::SendFrame(LinkStep::Kind kind) {
    std::uint32_t written = 0;
    const int count = tx_.LE + 6;
    const int result = line_.WritePort(tx_.Frame.data(), count, written);
    const Verdict sent = kind == LinkStep::Kind::Resend ? Verdict::Resent : Verdict::None;
    Report(kind, tx_.Frame.data(), count, {result ? sent : Verdict::PortFailed}, false);
    return result;
}

// The probe's request; a probe that could not be written ends there.
int Link::SendShortFrame() {
    std::uint32_t written = 0;
    const int result = line_.WritePort(tx_.Frame.data(), 6, written);
    Report(LinkStep::Kind::Request, tx_.Frame.data(), 6, {result ? Verdict::None : Verdict::PortFailed},
           !result);
    return result;
}

int Link::Receive(int count) {
    std::uint32_t got = 0;
    if (!line_.ReadPort(rx_.data(), count, got)) return -1;
    return static_cast<int>(std::min<std::uint32_t>(got, static_cast<std::uint32_t>(count)));
}

// An answer counts only from the station asked, to the master that asked: its addresses are the
// request's swapped (DA the master, SA the station) or, as some stations answer, the request's own
// (DA the station, SA the master). Any other pair is another station's or another master's
// telegram on the line, and no answer to this request.
bool Link::FromStationAsked(std::uint8_t da, std::uint8_t sa) const {
    return (da == tx_.SA && sa == tx_.DA) || (da == tx_.DA && sa == tx_.SA);
}

std::uint8_t Link::AnswerSource() const {
    const bool echoed = rx_[1] == tx_.DA && rx_[2] == tx_.SA;
    return echoed ? rx_[1] : rx_[2];
}

// Only the first n bytes of rx_ are looked at: a frame too short to hold FC, or whose LE points
// past them, is judged by what arrived, never by leftovers of an earlier answer. The second start
// delimiter is not tested. Taken is only a whole telegram of the size asked, FC 08, ending in ED,
// with its sum, from the station asked.
Link::Reading Link::JudgeDataAnswer(int n, int expected) const {
    const bool text = expected == 0;
    // No answer can claim an LE above 127: such a count never matches, as for a short read.
    const bool whole = text ? n >= 3 && rx_[1] <= 127 && n == rx_[1] + 6 : n == expected;
    if (n == 0) return {Verdict::TimeOut, 0, 0, false};
    const bool endsWithEd = rx_[n - 1] == kEd;
    if (rx_[0] == kSd1) {
        if (n == 6 && rx_[3] != kFcAckPositive) return {Verdict::Refused, rx_[3], 0, whole};
        return {Verdict::Malformed, 0, 0, whole};
    }
    if (rx_[0] != kSd2) return {Verdict::Malformed, 0, 0, whole};
    if (n < 4) return {Verdict::Short, n, expected, whole};
    if (rx_[1] != rx_[2]) return {Verdict::Malformed, 0, 0, whole};
    const int le = rx_[1];
    const int own = le + 6;  // the telegram's length by its own LE
    // An answer must say it carries this table's size: a late answer to an earlier request can
    // have the right byte count.
    if (!text && n == expected && own != expected) return {Verdict::WrongLength, own, expected, whole};
    if (le > 127 || n > own) return {Verdict::WrongLength, n, own, whole};
    if (n < own) return {endsWithEd ? Verdict::WrongLength : Verdict::Short, n, own, whole};
    if (n < 7 || rx_[6] != kFcResponseData || !endsWithEd) return {Verdict::Malformed, 0, 0, whole};
    unsigned sum = 0;
    for (int i = 4; i <= le + 3; ++i) sum += rx_[i];
    if (static_cast<std::uint8_t>(sum) != rx_[le + 4]) return {Verdict::BadChecksum, 0, 0, whole};
    if (!FromStationAsked(rx_[4], rx_[5])) return {Verdict::OtherStation, rx_[5], rx_[4], whole};
    // A whole telegram shorter than the table's answer: another table's, late.
    if (!whole) return {Verdict::WrongLength, n, expected, false};
    return {Verdict::Answered, 0, 0, true};
}

Link::Reading Link::JudgeAcknowledge(int n) {
    if (n == 0) return {Verdict::TimeOut, 0, 0, false};
    if (rx_[0] != kSd1)
        return n < 6 ? Reading{Verdict::Short, n, 6, false} : Reading{Verdict::Malformed, 0, 0, true};
    const bool endsWithEd = rx_[n - 1] == kEd;
    // An acknowledgement that stops at an end delimiter lost a byte on the way rather than its tail.
    if (n < 6) return {endsWithEd && n >= 4 ? Verdict::WrongLength : Verdict::Short, n, 6, false};
    const bool asked = FromStationAsked(rx_[1], rx_[2]);
    const bool summed = static_cast<std::uint8_t>(rx_[1] + rx_[2] + rx_[3]) == rx_[4];
    // Another station's acknowledgement, or refusal, says nothing of this request.
    if (!asked && endsWithEd && summed) return {Verdict::OtherStation, rx_[2], rx_[1], true};
    if (asked) {
        tx_.AckStatus = rx_[3];  // kept even when the rest of the acknowledgement is malformed
        if (rx_[3] != kFcAckPositive) return {Verdict::Refused, rx_[3], 0, true};
    }
    if (!endsWithEd) return {Verdict::Malformed, 0, 0, true};
    if (!summed) return {Verdict::BadChecksum, 0, 0, true};
    return {Verdict::Answered, 0, 0, true};
}

// A read that is not whole means the request was lost: send it again and read what it brings, so
// that no answer is left to land in the next transaction. A whole but bad answer may be followed
// by a good one already on its way: read again without sending.
int Link::Await(int count, const std::function<Reading(int received)>& judge) {
    bool resent = false;
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (attempt == 2 && !resent) break;
        const int got = Receive(count);
        const Reading reading = got < 0 ? Reading{Verdict::PortFailed, 0, 0, false} : judge(got);
        const bool answered = reading.verdict == Verdict::Answered;
        const bool resend = !answered && !reading.whole && attempt < 2;
        Report(LinkStep::Kind::Read, rx_.data(), got, reading,
               answered || attempt == 2 || (attempt == 1 && !resend));
        if (answered) return 1;
        resent = false;
        if (resend) {
            SendFrame(LinkStep::Kind::Resend);
            resent = true;
        }
    }
    return 0;
}

int Link::ReadTable(int table) {
    if (table < 0 || table >= kTableCount) return 0;
    // No station answers the broadcast address: a read there would be a reading nobody sent.
    if (tx_.DA == kBroadcast) return 0;
    tx_.FC = kFcSrdLow;
    tx_.LE = 7;
    tx_.SizeCopy = TableSizes;
    BuildSd2Header();
    auto& f = tx_.Frame;
    f[7] = 1;
    f[8] = static_cast<std::uint8_t>(table);
    f[9] = tx_.SizeCopy[table];
    f[10] = 0;
    f[11] = FrameChecksum();
    f[12] = kEd;
    SendFrame();
    const int expected = tx_.SizeCopy[table] + 9;
    const int r = Await(expected, [&](int got) { return JudgeDataAnswer(got, expected); });
    // A valid answer for a table without a layout is still a valid read; it changes nothing.
    if (r) DecodeTable(static_cast<unsigned>(table), rx_.data() + 7, image_);
    return r;
}

int Link::WriteTable(int table) {
    if (table < 0 || table >= kTableCount) return 0;
    tx_.SizeCopy = TableSizes;
    tx_.FC = kFcSdaLow;
    tx_.LE = static_cast<std::uint8_t>(tx_.SizeCopy[table] + 7);
    BuildSd2Header();
    auto& f = tx_.Frame;
    f[7] = 2;
    f[8] = static_cast<std::uint8_t>(table);
    f[9] = tx_.SizeCopy[table];
    f[10] = 0;
    const int k = EncodeTable(static_cast<unsigned>(table), image_, f.data() + 11);
    // A table without an encoder would go out with a length that lies about its payload.
    if (k == 0) return 0;
    f[11 + k] = FrameChecksum();
    f[12 + k] = kEd;
    SendFrame();
    return Await(6, [&](int got) { return JudgeAcknowledge(got); });
}

int Link::StoreToEeprom() {
    tx_.FC = kFcSdaLow;
    tx_.LE = 4;
    BuildSd2Header();
    tx_.Frame[7] = 6;
    tx_.Frame[8] = FrameChecksum();
    tx_.Frame[9] = kEd;
    SendFrame();
    return Await(6, [&](int got) { return JudgeAcknowledge(got); });
}

int Link::ReadIdentText(int command) {
    tx_.FC = kFcSrdLow;
    tx_.LE = 4;
    BuildSd2Header();
    tx_.Frame[7] = static_cast<std::uint8_t>(command);
    tx_.Frame[8] = FrameChecksum();
    tx_.Frame[9] = kEd;
    SendFrame();
    const int r = Await(255, [&](int got) { return JudgeDataAnswer(got, 0); });
    if (r) {
        auto& text = command == 0 ? typeText_ : versionText_;
        text.fill(0);
        // An answer too short to carry a text leaves it empty.
        const int length = std::max(0, rx_[1] - 3);
        std::copy_n(rx_.begin() + 7, length, text.begin());
    }
    return r;
}

int Link::ProbeStation() {
    tx_.FC = kFcFdlStatus;
    auto& f = tx_.Frame;
    f[0] = kSd1;
    f[1] = tx_.DA;
    f[2] = tx_.SA;
    f[3] = tx_.FC;
    f[4] = static_cast<std::uint8_t>(f[1] + f[2] + f[3]);
    f[5] = kEd;
    if (!SendShortFrame()) return 0;
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int got = Receive(6);
        const Reading reading = got < 0 ? Reading{Verdict::PortFailed, 0, 0, false} : JudgeAcknowledge(got);
        // Another station's whole acknowledgement is a late answer to an earlier request: the
        // station asked may still answer.
        const bool foreign = got == 6 && rx_[0] == kSd1 && rx_[5] == kEd && !FromStationAsked(rx_[1], rx_[2]);
        const bool readAgain = reading.verdict != Verdict::Answered && foreign && attempt == 0;
        Report(LinkStep::Kind::Read, rx_.data(), got, reading, !readAgain);
        if (reading.verdict == Verdict::Answered) return 1;
        if (!readAgain) return 0;
    }
    return 0;
}
