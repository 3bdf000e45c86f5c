// Arbitrary bytes as the regulator's answers. The link's own verdict is the oracle: each
// transaction is replayed on a second link that receives the same bytes, with what lies past them
// in the receive buffer filled otherwise, and must decide, report and change alike; a verdict that
// depends on bytes that did not arrive, or on what came before, aborts. Besides, what holds
// whatever the answer rules: a result of 0 or 1, bounded requests and reads, whole request
// frames, no success without an answer, no reading from the broadcast address, the image,
// the texts and the acknowledgement changed only by what arrived, and a step reported for each
// write and read, the last one alone ending the transaction, with an answer taken exactly when
// the transaction succeeds.
//
// Input layout:
//   byte 0       bits 0-1: transactions to run minus one; bit 6: reads fail (port closed) once
//                the arrivals run out instead of timing out; bit 7: every write fails
//   2 per run    which transaction (modulo 6), table number (modulo 22, minus 1: -1 to 20)
//   1            DA
//   rest         arrivals, each a length byte and that many bytes (the last one may be cut short)
// The last byte of the input is also what the replay fills the unreached buffer with.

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
#include "ReplayLine.h"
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

// However the link retries, a transaction is bounded: a request sent at most three times, and
// no more reads than that.
constexpr int kMostCalls = 3;

using ImageBytes = std::array<std::uint8_t, sizeof(RegulatorImage)>;
static_assert(std::is_trivially_copyable_v<RegulatorImage>);

ImageBytes Snapshot(const RegulatorImage& image) {
    ImageBytes bytes;
    std::memcpy(bytes.data(), &image, sizeof image);
    return bytes;
}

int Run(Link& link, int op, int table) {
    switch (op) {
        case kReadTable:
            return link.ReadTable(table);
        case kWriteTable:
            return link.WriteTable(table);
        case kStoreToEeprom:
            return link.StoreToEeprom();
        case kTypeText:
            return link.ReadIdentText(Link::kTypeTextCommand);
        case kVersionText:
            return link.ReadIdentText(Link::kVersionTextCommand);
        default:
            return link.ProbeStation();
    }
}

// What the observer hears of a step, bytes aside.
struct Heard {
    LinkStep::Kind kind;
    Verdict verdict;
    int first;
    int second;
    bool last;
    std::size_t size;
    bool operator==(const Heard&) const = default;
};

Link::Observer Record(std::vector<Heard>& heard) {
    return [&heard](const LinkStep& s) {
        heard.push_back({s.kind, s.verdict, s.first, s.second, s.last, s.bytes.size()});
    };
}

std::uint8_t Sum(const std::vector<std::uint8_t>& b, std::size_t from, std::size_t to) {
    unsigned sum = 0;
    for (std::size_t i = from; i < to; ++i) sum += b[i];
    return static_cast<std::uint8_t>(sum);
}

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
    const std::uint8_t fill = input[size - 1];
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
    RegulatorImage image{};
    Link link(line, image);
    std::vector<Heard> heard;
    link.SetObserver(Record(heard));
    link.SetSourceAddress(0);
    link.SetDestAddress(da);

    for (int run = 0; run < runs; ++run) {
        const int op = plan[2 * run] % kOpCount;
        const int table = plan[2 * run + 1] % 22 - 1;
        const ImageBytes imageBefore = Snapshot(link.Image());
        const auto typeBefore = link.TypeText();
        const auto versionBefore = link.VersionText();
        const std::uint8_t ackBefore = link.AckStatus();
        line.StartTransaction();
        heard.clear();

        const int result = Run(link, op, table);
        CHECK(result == 0 || result == 1, "result is neither 0 nor 1");

        const std::vector<LineCall>& calls = line.Calls();
        int writes = 0;
        int reads = 0;
        for (const LineCall& call : calls) {
            if (call.write) {
                ++writes;
                CHECK(WellFormedRequest(call.bytes), "malformed request frame");
            } else {
                ++reads;
            }
        }
        CHECK(writes <= kMostCalls, "more than three requests in one transaction");
        CHECK(reads <= kMostCalls, "more than three reads in one transaction");
        CHECK(result == 0 || (!calls.empty() && !calls.back().write && !calls.back().bytes.empty()),
              "success without an answer read last");
        if (op == kReadTable && (da & 0xFF) == Link::kBroadcast)
            CHECK(result == 0, "a reading from the broadcast address");

        CHECK(heard.size() == calls.size(), "a write or read the observer did not hear of");
        for (std::size_t i = 0; i < heard.size(); ++i) {
            CHECK(heard[i].last == (i + 1 == heard.size()),
                  "a transaction ended elsewhere than at its last step");
            CHECK((heard[i].kind != LinkStep::Kind::Read) == calls[i].write,
                  "a step reported as the wrong kind");
            CHECK(heard[i].size == calls[i].bytes.size(), "a step reported with other bytes than the line's");
        }
        const bool answerTaken = !heard.empty() && heard.back().kind == LinkStep::Kind::Read &&
                                 heard.back().verdict == Verdict::Answered;
        CHECK(answerTaken == (result == 1), "the verdict reported is not the one the link acted on");

        // The same bytes, with something else behind them and no history, get the same verdict.
        ReplayLine replay(calls, fill);
        RegulatorImage replayImage;
        std::memcpy(&replayImage, imageBefore.data(), sizeof replayImage);
        Link second(replay, replayImage);
        std::vector<Heard> reheard;
        second.SetObserver(Record(reheard));
        second.SetSourceAddress(0);
        second.SetDestAddress(da);
        const int replayed = Run(second, op, table);
        CHECK(!replay.Astray(), "the same bytes led the link to other calls");
        CHECK(replayed == result, "the verdict depends on bytes that did not arrive with the answer");
        CHECK(reheard == heard, "a reported verdict depends on bytes that did not arrive with the answer");
        CHECK(Snapshot(second.Image()) == Snapshot(link.Image()),
              "the image depends on bytes that did not arrive with the answer");
        if (second.AckStatus() != 0 || link.AckStatus() != ackBefore)
            CHECK(second.AckStatus() == link.AckStatus(), "the acknowledgement kept differs on a replay");

        // The image changes only by decoding a table answer that arrived whole.
        if (op == kReadTable && result == 1) {
            const auto& answer = calls.back().bytes;
            CHECK(answer.size() >= 7u + TableSizes[table], "a table decoded from bytes that did not arrive");
            RegulatorImage expected;
            std::memcpy(&expected, imageBefore.data(), sizeof expected);
            DecodeTable(static_cast<unsigned>(table), answer.data() + 7, expected);
            CHECK(Snapshot(expected) == Snapshot(link.Image()), "image differs from the answer decoded");
        } else {
            CHECK(imageBefore == Snapshot(link.Image()), "image changed without a table read");
        }

        // AckStatus takes the FC of a short answer that arrived in this transaction, or stays.
        bool ackSeen = link.AckStatus() == ackBefore;
        for (const LineCall& call : calls)
            if (!call.write && call.bytes.size() >= 4 && call.bytes[0] == Link::kSd1 &&
                call.bytes[3] == link.AckStatus())
                ackSeen = true;
        CHECK(ackSeen, "AckStatus is no FC that arrived");

        // The texts: zero-terminated, at most 124 bytes, replaced only by an answer's bytes.
        for (const auto* text : {&link.TypeText(), &link.VersionText()}) {
            CHECK((*text)[Link::kTextSize - 1] == 0, "text buffer not terminated");
            for (int i = 124; i < Link::kTextSize; ++i) CHECK((*text)[i] == 0, "text longer than 124 bytes");
        }
        const bool textOp = op == kTypeText || op == kVersionText;
        if (textOp && result == 1) {
            const auto& target = op == kTypeText ? link.TypeText() : link.VersionText();
            const auto& again = op == kTypeText ? second.TypeText() : second.VersionText();
            CHECK(target == again, "the text depends on bytes that did not arrive with the answer");
            const auto& answer = calls.back().bytes;
            for (std::size_t i = 0; i < target.size(); ++i)
                if (target[i] != 0)
                    CHECK(7 + i < answer.size() && answer[7 + i] == target[i],
                          "text differs from the answer");
        }
        if (!(op == kTypeText && result == 1)) CHECK(link.TypeText() == typeBefore, "type text changed");
        if (!(op == kVersionText && result == 1))
            CHECK(link.VersionText() == versionBefore, "version text changed");
    }
    return 0;
}
