/*
 * Checks how the decoder turns raw telegrams into text and classes, without a link or a port.
 * Frames are written as hex or built with the helpers of TestFrames.h, then passed to the
 * decoder's functions, and the whole result is compared, so a change of wording or punctuation
 * shows up here. The expected texts are the Czech source texts in UTF-8.
 */
#include <gtest/gtest.h>

#include "TestFrames.h"
#include "TrafficDecoder.h"

namespace {

QByteArray Hex(const char* text) { return QByteArray::fromHex(text); }

const QByteArray kTable0Payload = Hex("42A0000041A00000");
// Uses the payload above, so it must stay below it: constants at file scope are initialised in the
// order they are written. The 8 data bytes and DA, SA, FC make LE 11 and a whole frame of 17
// bytes.
const QByteArray kGoodTable0 = Sd2(0x00, 0x01, 0x08, kTable0Payload);
// LE 07 covers DA, SA, FC and the four data bytes 01 00 08 00. Their sum 01 + 00 + 6C + 01 + 00 +
// 08 + 00 is the 76 before the closing 16; a changed byte needs a new sum.
const QByteArray kReadTable0 =
    Hex("680707680100"
        "6C"
        "01000800"
        "7616");
const QByteArray kWriteTable7 =
    Hex("680A0A68010063020703000500"
        "3C"
        "B116");
const QByteArray kTypeText =
    Hex("680404680100"
        "6C00"
        "6D16");

// A telegram with its expected description. The text stays a UTF-8 char pointer and becomes a
// QString only in the test.
struct MeaningCase {
    const char* name;
    QByteArray frame;
    const char* meaning;
    friend void PrintTo(const MeaningCase& c, std::ostream* os) { *os << c.name; }
};

class FrameMeanings : public ::testing::TestWithParam<MeaningCase> {};

TEST_P(FrameMeanings, nameTheFieldsFunctionCommandAndTable) {
    EXPECT_EQ(TrafficDecoder::Meaning(GetParam().frame), QString::fromUtf8(GetParam().meaning));
}

// Adjacent literals are joined before Hex reads them, so a split may fall inside a byte, as in
// "readTable16". Addresses and table numbers are shown in decimal, function codes in hex: table
// byte 0A reads as 10. Table 18 has no name to show, so its text ends with the number. Cut frames
// and an unknown start byte still give a text, and no bytes give an empty one.
INSTANTIATE_TEST_SUITE_P(
    TrafficDecoder, FrameMeanings,
    ::testing::Values(
        MeaningCase{
            "readTable16",
            Hex("68070768010"
                "06C01101200"
                "9016"),
            "SD2 DA 1 SA 0 FC 6C odeslání a žádost o data: čtení, tabulka 16 Aktuální naměřená teplota"},
        MeaningCase{"writeTable7", kWriteTable7,
                    "SD2 DA 1 SA 0 FC 63 odeslání dat s potvrzením: zápis, tabulka 7 Ostatní"},
        MeaningCase{"readWeekTable",
                    Hex("680707680100"
                        "6C"
                        "010A1800"
                        "9016"),
                    "SD2 DA 1 SA 0 FC 6C odeslání a žádost o data: čtení, tabulka 10 Středa"},
        MeaningCase{"tableWithoutPage",
                    Hex("680707680100"
                        "6C"
                        "01120600"
                        "8616"),
                    "SD2 DA 1 SA 0 FC 6C odeslání a žádost o data: čtení, tabulka 18"},
        MeaningCase{"eeprom",
                    Hex("6804046801006306"
                        "6A16"),
                    "SD2 DA 1 SA 0 FC 63 odeslání dat s potvrzením: uložení do EEPROM"},
        MeaningCase{"typeText", kTypeText, "SD2 DA 1 SA 0 FC 6C odeslání a žádost o data: text typu"},
        MeaningCase{"versionText",
                    Hex("680404680100"
                        "6C04"
                        "7116"),
                    "SD2 DA 1 SA 0 FC 6C odeslání a žádost o data: text verze"},
        MeaningCase{"probe", Hex("100500696E16"), "SD1 DA 5 SA 0 FC 69 žádost o stav FDL"},
        MeaningCase{"dataAnswer", kGoodTable0, "SD2 DA 0 SA 1 FC 08 odpověď s daty, 8 B dat"},
        MeaningCase{"acknowledgement", Ack(0, 1, 0), "SD1 DA 0 SA 1 FC 00 potvrzení"},
        MeaningCase{"refusal", Ack(0, 1, 2), "SD1 DA 0 SA 1 FC 02 odmítnutí"},
        MeaningCase{"unknownCommand",
                    Hex("680404680100"
                        "6C09"
                        "7616"),
                    "SD2 DA 1 SA 0 FC 6C odeslání a žádost o data: neznámý příkaz 9"},
        MeaningCase{"unknownStart", Hex("5500"), "neznámý začátek rámce 55"},
        MeaningCase{"cutSd2", Hex("680707"), "SD2, neúplný rámec"},
        MeaningCase{"cutSd1", Hex("1000"), "SD1, neúplný rámec"}, MeaningCase{"nothing", QByteArray(), ""}),
    [](const auto& tested) { return std::string(tested.param.name); });

// The function code alone does not settle the kind: a table read and a text request both carry 6C
// and differ in the command byte after it, 01 or 00. In the same way 63 is a table write with 02
// and an EEPROM store with 06. A frame too short to hold a command falls to Other.
TEST(TrafficDecoder, requestsAreClassifiedByFunctionAndCommand) {
    using TrafficDecoder::KindOf;
    EXPECT_EQ(KindOf(kReadTable0), TransactionKind::ReadTable);
    EXPECT_EQ(KindOf(kWriteTable7), TransactionKind::WriteTable);
    EXPECT_EQ(KindOf(Hex("6804046801006306"
                         "6A16")),
              TransactionKind::Eeprom);
    EXPECT_EQ(KindOf(kTypeText), TransactionKind::Text);
    EXPECT_EQ(KindOf(Hex("100500696E16")), TransactionKind::Probe);
    EXPECT_EQ(KindOf(Hex("6816")), TransactionKind::Other);
}

TEST(TrafficDecoder, aLineCarriesTimeDirectionBytesMeaningAndVerdict) {
    // The verdict is left at its default here, and the expected line goes from the arrow straight
    // to the meaning.
    TrafficEntry sent;
    sent.time = QTime(14, 3, 27, 512);
    sent.sent = true;
    sent.bytes = Hex("100500696E16");
    EXPECT_EQ(TrafficDecoder::Format(sent),
              QString::fromUtf8("14:03:27.512 -> SD1 DA 5 SA 0 FC 69 žádost o stav FDL | 10 05 00 69 6E 16"));
    // No bytes were received, so the part after the bar reads "(nic)". The time keeps three digits
    // for the milliseconds: 7 becomes .007.
    TrafficEntry silent;
    silent.time = QTime(9, 0, 1, 7);
    silent.verdict = Verdict::TimeOut;
    silent.first = 512;
    EXPECT_EQ(TrafficDecoder::Format(silent),
              QString::fromUtf8("09:00:01.007 <- bez odpovědi po 512 ms | (nic)"));
    TrafficEntry refused;
    refused.time = QTime(9, 0, 1, 7);
    refused.bytes = Ack(0, 1, 2);
    refused.verdict = Verdict::Refused;
    // For a refusal this number is the function code of the answer and not a time.
    refused.first = 2;
    EXPECT_EQ(
        TrafficDecoder::Format(refused),
        QString::fromUtf8(
            "09:00:01.007 <- odmítnuto (kód funkce 2) | SD1 DA 0 SA 1 FC 02 odmítnutí | 10 00 01 02 03 16"));
}

// The two numbers change their sense with the verdict: milliseconds for an answer, bytes received
// and bytes expected for a short or wrong-length one. An expected size of 0 means it is not known,
// so (2, 0) gives "2 B" without a total.
TEST(TrafficDecoder, verdictTexts) {
    using TrafficDecoder::VerdictText;
    EXPECT_EQ(VerdictText(Verdict::Answered, 46, 0), QString::fromUtf8("odpověď za 46 ms"));
    EXPECT_EQ(VerdictText(Verdict::Short, 10, 27), QString::fromUtf8("neúplná odpověď (10 z 27 B)"));
    EXPECT_EQ(VerdictText(Verdict::Short, 2, 0), QString::fromUtf8("neúplná odpověď (2 B)"));
    EXPECT_EQ(VerdictText(Verdict::BadChecksum, 0, 0), QString::fromUtf8("chybný kontrolní součet"));
    EXPECT_EQ(VerdictText(Verdict::WrongLength, 26, 27), QString::fromUtf8("chybná délka (26 B místo 27 B)"));
    EXPECT_EQ(VerdictText(Verdict::Resent, 0, 0), QString::fromUtf8("opakováno"));
    EXPECT_TRUE(VerdictText(Verdict::None, 0, 0).isEmpty());
}

}  // namespace
