#include "Link.h"

#include <algorithm>
#include <functional>

#include "Line.h"

Link::Link(Line& line, RegulatorImage& image, Dialogs& dialogs)
    : line_(line), image_(image), dialogs_(dialogs) {}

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

int Link::SendFrame() {
    std::uint32_t written = 0;
    return line_.WritePort(tx_.Frame.data(), tx_.LE + 6, written);
}

int Link::SendShortFrame() {
    std::uint32_t written = 0;
    return line_.WritePort(tx_.Frame.data(), 6, written);
}

int Link::Receive(int count) {
    std::uint32_t got = 0;
    if (!line_.ReadPort(rx_.data(), count, got)) return 0;
    return static_cast<int>(std::min<std::uint32_t>(got, static_cast<std::uint32_t>(count)));
}

// A frame too short to hold FC, or whose LE points past the received bytes, fails rather than
// being judged on leftovers of an earlier answer.
bool Link::CheckDataAnswer(int received) const {
    const int le = rx_[1];
    if (received < 7 || le > 127 || le + 6 > received) return false;
    if (rx_[0] != kSd2) return false;
    if (rx_[1] != rx_[2]) return false;
    if (rx_[6] != kFcResponseData) return false;
    if (rx_[le + 5] != kEd) return false;
    unsigned sum = 0;
    for (int i = 4; i <= le + 3; ++i) sum += rx_[i];
    if (static_cast<std::uint8_t>(sum) != rx_[le + 4]) return false;
    return FromStationAsked(rx_[4], rx_[5]);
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

bool Link::CheckAcknowledge() {
    if (rx_[0] != kSd1) return false;
    // Another station's refusal says nothing of this request.
    if (!FromStationAsked(rx_[1], rx_[2])) return false;
    tx_.AckStatus = rx_[3];  // kept even when the rest of the acknowledgement is malformed
    if (rx_[3] != kFcAckPositive) return false;
    if (rx_[5] != kEd) return false;
    return static_cast<std::uint8_t>(rx_[1] + rx_[2] + rx_[3]) == rx_[4];
}

// Reads the answers to the frame sent: at most two attempts, and a read for the last resend. A
// short read means the request was lost: send it again and read what it brings, so that no answer
// is left to land in the next transaction. A complete but bad answer may
// be followed by a good one already on its way: read again without sending.
int Link::Await(int count, const std::function<int(int received)>& verdict) {
    bool resent = false;
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (attempt == 2 && !resent) break;
        const int got = Receive(count);
        resent = false;
        const int result = verdict(got);
        if (result > 0) return 1;
        if (result < 0 && attempt < 2) {
            SendFrame();
            resent = true;
        }
    }
    return 0;
}

// An answer must say it carries this table's size: a late answer to an earlier request can have
// the right byte count.
int Link::AwaitTableAnswer(int size) {
    const int expected = size + 9;
    return Await(expected, [&](int got) {
        if (got != expected) return -1;
        return CheckDataAnswer(got) && rx_[1] == size + 3 ? 1 : 0;
    });
}

int Link::AwaitAcknowledge() {
    return Await(6, [&](int got) {
        if (got != 6) return -1;
        return CheckAcknowledge() ? 1 : 0;
    });
}

int Link::AwaitTextAnswer() {
    return Await(255, [&](int got) {
        // No answer can claim an LE above 127: such a count never matches, as for a short read.
        if (got < 3 || rx_[1] > 127 || got != rx_[1] + 6) return -1;
        return CheckDataAnswer(got) ? 1 : 0;
    });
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
    const int r = AwaitTableAnswer(tx_.SizeCopy[table]);
    if (r) DecodeTable(static_cast<unsigned>(table), rx_.data() + 7, image_, dialogs_);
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
    const int k = EncodeTable(static_cast<unsigned>(table), image_, f.data() + 11, dialogs_);
    // A table without an encoder would go out with a length that lies about its payload.
    if (k == 0) return 0;
    f[11 + k] = FrameChecksum();
    f[12 + k] = kEd;
    SendFrame();
    return AwaitAcknowledge();
}

int Link::StoreToEeprom() {
    tx_.FC = kFcSdaLow;
    tx_.LE = 4;
    BuildSd2Header();
    tx_.Frame[7] = 6;
    tx_.Frame[8] = FrameChecksum();
    tx_.Frame[9] = kEd;
    SendFrame();
    return AwaitAcknowledge();
}

int Link::ReadIdentText(int command) {
    tx_.FC = kFcSrdLow;
    tx_.LE = 4;
    BuildSd2Header();
    tx_.Frame[7] = static_cast<std::uint8_t>(command);
    tx_.Frame[8] = FrameChecksum();
    tx_.Frame[9] = kEd;
    SendFrame();
    const int r = AwaitTextAnswer();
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
        if (Receive(6) != 6) return 0;
        if (CheckAcknowledge()) return 1;
        // Another station's whole acknowledgement is a late answer to an earlier request: the
        // station asked may still answer.
        const bool foreign = rx_[0] == kSd1 && rx_[5] == kEd && !FromStationAsked(rx_[1], rx_[2]);
        if (!foreign) return 0;
    }
    return 0;
}
