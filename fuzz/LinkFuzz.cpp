// Arbitrary bytes as the regulator's answers. Every transaction's verdict is judged again from
// the bytes it actually read, against the telegram rules written out here independently of
// Link.cpp; any disagreement, or a text, image or acknowledgement changed when it must not be,
// aborts.
//
// Input layout:
//   byte 0       bits 0-1: transactions to run minus one; bit 6: reads fail (port closed) once
//                the arrivals run out instead of timing out; bit 7: every write fails
//   2 per run    which transaction (modulo 6), table number (modulo 22, minus 1: -1 to 20)
//   1            DA
//   rest         arrivals, each a length byte and that many bytes (the last one may be cut short)

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <span>
#include <type_traits>
#include <vector>

#include "FuzzLine.h"
#include "Link.h"
#include "RegulatorImage.h"
#include "SilentDialogs.h"
#include "TableCodec.h"

namespace {

[[noreturn]] void Fail(const char* what, int op, int table) {
    std::fprintf(stderr, "link_fuzz: %s (transaction %d, table %d)\n", what, op, table);
    std::abort();
}

#define CHECK(condition, what)                   \
    do {                                         \
        if (!(condition)) Fail(what, op, table); \
    } while (0)

enum Op { kReadTable, kWriteTable, kStoreToEeprom, kTypeText, kVersionText, kProbe, kOpCount };

using ImageBytes = std::array<std::uint8_t, sizeof(RegulatorImage)>;
static_assert(std::is_trivially_copyable_v<RegulatorImage>);

ImageBytes Snapshot(const RegulatorImage& image) {
    ImageBytes bytes;
    std::memcpy(bytes.data(), &image, sizeof image);
    return bytes;
}

std::uint8_t Sum(const std::vector<std::uint8_t>& b, std::size_t from, std::size_t to) {
    unsigned sum = 0;
    for (std::size_t i = from; i < to; ++i) sum += b[i];
    return static_cast<std::uint8_t>(sum);
}

// An SD2 answer with response data, judged only on the bytes that arrived.
bool GoodDataAnswer(const std::vector<std::uint8_t>& b) {
    if (b.size() < 7) return false;
    const std::size_t le = b[1];
    return b[0] == 0x68 && b[1] == b[2] && b[6] == 0x08 && le <= 127 && le + 6 <= b.size() &&
           b[le + 5] == 0x16 && Sum(b, 4, le + 4) == b[le + 4];
}

bool GoodAcknowledge(const std::vector<std::uint8_t>& b) {
    return b.size() == 6 && b[0] == 0x10 && b[3] == 0x00 && b[5] == 0x16 &&
           static_cast<std::uint8_t>(b[1] + b[2] + b[3]) == b[4];
}

// What a read gave the link: a failed read counts as nothing.
std::vector<std::uint8_t> Received(const FuzzLine::Read& read) {
    return read.result ? read.bytes : std::vector<std::uint8_t>{};
}

// Besides the byte count, the LE must be the table's: a late answer to another table can have
// the right count.
bool TableAnswerAccepted(const FuzzLine::Read& read, int size) {
    const auto b = Received(read);
    return static_cast<int>(b.size()) == size + 9 && GoodDataAnswer(b) && b[1] == size + 3;
}

bool TextAnswerAccepted(const FuzzLine::Read& read) {
    const auto b = Received(read);
    return b.size() >= 3 && b.size() == std::size_t{b[1]} + 6 && GoodDataAnswer(b);
}

bool AcknowledgeAccepted(const FuzzLine::Read& read) { return GoodAcknowledge(Received(read)); }

// A request goes out whole: at most the frame buffer, ending in ED, with a valid check sum.
bool WellFormedRequest(const std::vector<std::uint8_t>& w) {
    if (w.size() == 6)
        return w[0] == 0x10 && w[5] == 0x16 && static_cast<std::uint8_t>(w[1] + w[2] + w[3]) == w[4];
    if (w.size() < 9 || w.size() > 256) return false;
    const std::size_t le = w[1];
    return w[0] == 0x68 && w[1] == w[2] && w[3] == 0x68 && le + 6 == w.size() && w.back() == 0x16 &&
           Sum(w, 4, le + 4) == w[le + 4];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 4) return 0;
    const std::span<const std::uint8_t> input(data, size);
    const int runs = (input[0] & 0x03) + 1;
    const bool failReadsWhenDry = (input[0] & 0x40) != 0;
    const bool failWrites = (input[0] & 0x80) != 0;
    std::size_t pos = 1;
    if (size < pos + 2 * static_cast<std::size_t>(runs) + 1) return 0;
    const auto plan = input.subspan(pos, 2 * static_cast<std::size_t>(runs));
    pos += plan.size();
    const int da = input[pos++];

    std::vector<std::span<const std::uint8_t>> arrivals;
    while (pos < size) {
        const std::size_t declared = input[pos++];
        const std::size_t length = std::min(declared, size - pos);
        arrivals.push_back(input.subspan(pos, length));
        pos += length;
    }

    FuzzLine line(std::move(arrivals), failWrites, failReadsWhenDry);
    SilentDialogs dialogs;
    RegulatorImage image{};
    Link link(line, image, dialogs);
    link.SetSourceAddress(0);
    link.SetDestAddress(da);

    for (int run = 0; run < runs; ++run) {
        const int op = plan[2 * run] % kOpCount;
        const int table = plan[2 * run + 1] % 22 - 1;
        const bool tableExists = table >= 0 && table < kTableCount;
        const ImageBytes imageBefore = Snapshot(link.Image());
        const auto typeBefore = link.TypeText();
        const auto versionBefore = link.VersionText();
        const std::uint8_t ackBefore = link.AckStatus();
        line.StartTransaction();

        int result = -1;
        switch (op) {
            case kReadTable:
                result = link.ReadTable(table);
                break;
            case kWriteTable:
                result = link.WriteTable(table);
                break;
            case kStoreToEeprom:
                result = link.StoreToEeprom();
                break;
            case kTypeText:
                result = link.ReadIdentText(0);
                break;
            case kVersionText:
                result = link.ReadIdentText(4);
                break;
            case kProbe:
                result = link.ProbeStation();
                break;
        }
        CHECK(result == 0 || result == 1, "result is neither 0 nor 1");

        const auto& reads = line.Reads();
        CHECK(line.Writes() <= 3, "more than three requests in one transaction");
        CHECK(reads.size() <= (op == kProbe ? 1u : 2u), "more reads than attempts");
        if (line.Writes() > 0) CHECK(WellFormedRequest(line.LastWrite()), "malformed request frame");

        // The verdict the rules give for the bytes that were read: success on the first accepted
        // answer, which must then be the last read.
        bool accepted = false;
        for (std::size_t i = 0; i < reads.size(); ++i) {
            bool ok = false;
            switch (op) {
                case kReadTable:
                    ok = tableExists && TableAnswerAccepted(reads[i], TableSizes[table]);
                    break;
                case kTypeText:
                case kVersionText:
                    ok = TextAnswerAccepted(reads[i]);
                    break;
                default:
                    ok = AcknowledgeAccepted(reads[i]);
                    break;
            }
            if (ok) {
                CHECK(i + 1 == reads.size(), "read again after an accepted answer");
                accepted = true;
            }
        }

        if (op == kReadTable && tableExists && (da & 0xFF) == Link::kBroadcast) {
            CHECK(reads.empty(), "broadcast read waited for an answer");
            CHECK(result == (failWrites ? 0 : 1), "broadcast read did not return the write's result");
        } else if ((op == kReadTable || op == kWriteTable) && !tableExists) {
            CHECK(result == 0 && reads.empty() && line.Writes() == 0, "table out of range went to the line");
        } else if (op == kProbe && failWrites) {
            CHECK(result == 0 && reads.empty(), "probe read after a failed write");
        } else {
            CHECK(result == (accepted ? 1 : 0), "verdict differs from the answer rules");
        }

        // The image changes only by decoding an accepted table answer.
        RegulatorImage expected;
        std::memcpy(&expected, imageBefore.data(), sizeof expected);
        if (op == kReadTable && result == 1 && !reads.empty()) {
            DecodeTable(static_cast<unsigned>(table), reads.back().bytes.data() + 7, expected, dialogs);
        }
        CHECK(Snapshot(expected) == Snapshot(link.Image()),
              "image changed other than by the accepted answer");

        // AckStatus follows the FC of every six-byte SD1 answer judged, and nothing else.
        std::uint8_t ack = ackBefore;
        if (op == kWriteTable || op == kStoreToEeprom || op == kProbe) {
            for (const auto& read : reads) {
                const auto b = Received(read);
                if (b.size() == 6 && b[0] == 0x10) ack = b[3];
            }
        }
        CHECK(link.AckStatus() == ack, "AckStatus differs from the last acknowledgement seen");

        // The texts: zero-terminated, at most 124 bytes, replaced only by an accepted answer.
        for (const auto* text : {&link.TypeText(), &link.VersionText()}) {
            CHECK((*text)[Link::kTextSize - 1] == 0, "text buffer not terminated");
            for (int i = 124; i < Link::kTextSize; ++i) CHECK((*text)[i] == 0, "text longer than 124 bytes");
        }
        const bool textOp = op == kTypeText || op == kVersionText;
        const auto& target = op == kTypeText ? link.TypeText() : link.VersionText();
        if (textOp && result == 1) {
            const auto& b = reads.back().bytes;
            const int length = b[1] > 3 ? b[1] - 3 : 0;
            for (int i = 0; i < Link::kTextSize; ++i) {
                const std::uint8_t want = i < length ? b[7 + i] : 0;
                CHECK(target[i] == want, "text differs from the accepted answer");
            }
        }
        if (!(op == kTypeText && result == 1)) CHECK(link.TypeText() == typeBefore, "type text changed");
        if (!(op == kVersionText && result == 1))
            CHECK(link.VersionText() == versionBefore, "version text changed");
    }
    return 0;
}
