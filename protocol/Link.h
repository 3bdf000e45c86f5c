#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <utility>

#include "LinkStep.h"
#include "RegulatorImage.h"
#include "TableCodec.h"

class Line;

// The outgoing side of the link: addresses, the frame being built and the last acknowledgement.
struct TxBuffer {
    std::array<std::uint8_t, kTableCount> SizeCopy{};
    std::uint8_t LE = 0;
    std::uint8_t DA = 0;
    std::uint8_t SA = 0;
    std::uint8_t FC = 0;
    std::array<std::uint8_t, 256> Frame{};
    std::uint8_t AckStatus = 0;  // FC of the last short acknowledgement received
};

// PROFIBUS FDL telegrams carrying the regulator's command set. Every transaction returns 1 for
// success and 0 for failure; none shows anything or throws. Reads never look at a byte that did
// not arrive with the answer being checked. The link alone judges answers: its observer hears of
// every frame written and every read with the verdict the link acted on.
class Link {
public:
    using Observer = std::function<void(const LinkStep& step)>;

    static constexpr std::uint8_t kSd1 = 0x10;
    static constexpr std::uint8_t kSd2 = 0x68;
    static constexpr std::uint8_t kEd = 0x16;
    static constexpr std::uint8_t kFcSrdLow = 0x6C;
    static constexpr std::uint8_t kFcSdaLow = 0x63;
    static constexpr std::uint8_t kFcFdlStatus = 0x69;
    static constexpr std::uint8_t kFcResponseData = 0x08;
    static constexpr std::uint8_t kFcAckPositive = 0x00;
    static constexpr std::uint8_t kFcAckRefused = 0x02;  // a value out of range
    static constexpr std::uint8_t kBroadcast = 127;
    static constexpr int kHighestStation = 126;  // the broadcast address is no station's
    static constexpr int kTextSize = 250;
    static constexpr int kTypeTextCommand = 0;
    static constexpr int kVersionTextCommand = 4;

    Link(Line& line, RegulatorImage& image);

    // Called on the link's thread at every step of every transaction; none by default.
    void SetObserver(Observer observer) { observer_ = std::move(observer); }

    void SetDestAddress(int address) { tx_.DA = static_cast<std::uint8_t>(address); }
    void SetSourceAddress(int address) { tx_.SA = static_cast<std::uint8_t>(address); }
    [[nodiscard]] std::uint8_t GetDestAddress() const { return tx_.DA; }
    [[nodiscard]] std::uint8_t GetSourceAddress() const { return tx_.SA; }

    int ReadTable(int table);
    int WriteTable(int table);
    int StoreToEeprom();
    int ReadIdentText(int command);  // 0 type text, 4 version text
    int ProbeStation();

    [[nodiscard]] std::uint8_t AckStatus() const { return tx_.AckStatus; }
    // The station that sent the last short answer received: its SA where the addresses came
    // swapped, its DA where they echoed the request's.
    [[nodiscard]] std::uint8_t AnswerSource() const;
    void ClearAckStatus() { tx_.AckStatus = 0; }

    // Zero-filled behind the text, as last fetched.
    [[nodiscard]] const std::array<std::uint8_t, kTextSize>& TypeText() const { return typeText_; }
    [[nodiscard]] const std::array<std::uint8_t, kTextSize>& VersionText() const { return versionText_; }

    [[nodiscard]] const RegulatorImage& Image() const { return image_; }
    RegulatorImage& Image() { return image_; }

private:
    // A read as the link judged it; whole: as many bytes as the answer takes, so that the request
    // is not sent again.
    struct Reading {
        Verdict verdict = Verdict::None;
        int first = 0;
        int second = 0;
        bool whole = false;
    };

    void BuildSd2Header();
    [[nodiscard]] std::uint8_t FrameChecksum() const;
    int SendFrame(LinkStep::Kind kind = LinkStep::Kind::Request);
    int SendShortFrame();
    int Receive(int count);  // bytes read into rx_, -1 when the read failed
    // expected: the bytes of a table's answer; 0 for a text, whose LE says its length.
    [[nodiscard]] Reading JudgeDataAnswer(int received, int expected) const;
    Reading JudgeAcknowledge(int received);  // keeps the FC of the station's short answer
    [[nodiscard]] bool FromStationAsked(std::uint8_t da, std::uint8_t sa) const;
    // Reads until an answer is taken, for at most two attempts and the read of the last resend.
    int Await(int count, const std::function<Reading(int received)>& judge);
    void Report(LinkStep::Kind kind, const std::uint8_t* bytes, int count, const Reading& reading, bool last);

    Line& line_;
    RegulatorImage& image_;
    Observer observer_;
    TxBuffer tx_;
    std::array<std::uint8_t, 256> rx_{};
    std::array<std::uint8_t, kTextSize> typeText_{};
    std::array<std::uint8_t, kTextSize> versionText_{};
};
