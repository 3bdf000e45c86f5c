#include <gtest/gtest.h>

#include "TestFrames.h"
#include "TrafficDecoder.h"

namespace {

QByteArray Hex(const char* text) { return QByteArray::fromHex(text); }

const QByteArray kTable0Payload = Hex("42A0000041A00000");
const QByteArray kGoodTable0 = Sd2(0x00, 0x01, 0x08, kTable0Payload);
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

QByteArray With(QByteArray frame, int index, int value) {
    frame[index] = static_cast<char>(value);
    return frame;
}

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

struct AnswerCase {
    const char* name;
    QByteArray request;
    int asked;
    QByteArray answer;
    Verdict verdict;
    int first;
    int second;
    bool complete;
    friend void PrintTo(const AnswerCase& c, std::ostream* os) { *os << c.name; }
};

class Answers : public ::testing::TestWithParam<AnswerCase> {};

// readMs 500 and sinceRequestMs 40 tell which of the two a verdict carries.
TEST_P(Answers, getTheirVerdictAgainstTheRequest) {
    const AnswerCase& c = GetParam();
    const auto request = TrafficDecoder::ClassifyRequest(c.request);
    const auto judged = TrafficDecoder::JudgeAnswer(request, c.asked, c.answer, 500, 40);
    EXPECT_EQ(judged.verdict, c.verdict);
    EXPECT_EQ(judged.first, c.first);
    EXPECT_EQ(judged.second, c.second);
    EXPECT_EQ(judged.complete, c.complete);
}

const QByteArray kAck = Ack(0, 1, 0);
const QByteArray kText = Sd2(0, 1, 0x08, QByteArray("VEDU 2"));

INSTANTIATE_TEST_SUITE_P(
    TrafficDecoder, Answers,
    ::testing::Values(
        // Good rows.
        AnswerCase{"tableAnswered", kReadTable0, 17, kGoodTable0, Verdict::Answered, 40, 0, true},
        AnswerCase{"writeAcknowledged", kWriteTable7, 6, kAck, Verdict::Answered, 40, 0, true},
        AnswerCase{"probeAnswered", Hex("100500696E16"), 6, Ack(0, 5, 0), Verdict::Answered, 40, 0, true},
        AnswerCase{"textAnswered", kTypeText, 255, kText, Verdict::Answered, 40, 0, true},
        // The request's own addresses echoed: the station's answer as well.
        AnswerCase{"tableAnsweredEchoed", kReadTable0, 17, Sd2(1, 0, 0x08, kTable0Payload), Verdict::Answered,
                   40, 0, true},
        AnswerCase{"writeRefusedEchoed", kWriteTable7, 6, Hex("100100020316"), Verdict::Refused, 2, 0, true},
        AnswerCase{"probeAnsweredEchoed", Hex("100500696E16"), 6, Ack(5, 0, 0), Verdict::Answered, 40, 0,
                   true},
        // Bad rows beside them.
        AnswerCase{"tableSilent", kReadTable0, 17, {}, Verdict::TimeOut, 500, 0, false},
        AnswerCase{"tableCutOff", kReadTable0, 17, kGoodTable0.left(10), Verdict::Short, 10, 17, false},
        AnswerCase{"tableThreeBytes", kReadTable0, 17, kGoodTable0.left(3), Verdict::Short, 3, 17, false},
        AnswerCase{"tableBadChecksum", kReadTable0, 17, With(kGoodTable0, 15, kGoodTable0[15] + 1),
                   Verdict::BadChecksum, 0, 0, true},
        // The byte before the end delimiter lost: a whole telegram one byte short.
        AnswerCase{"tableByteDropped", kReadTable0, 17, kGoodTable0.left(15) + Hex("16"),
                   Verdict::WrongLength, 16, 17, false},
        AnswerCase{"tableOfAnotherSize", kReadTable0, 17,
                   (Sd2(0, 1, 0x08, Hex("05003C")) + kGoodTable0).left(17), Verdict::WrongLength, 12, 17,
                   true},
        AnswerCase{"tableWrongFc", kReadTable0, 17, Sd2(0, 1, 0x09, kTable0Payload), Verdict::Malformed, 0, 0,
                   true},
        AnswerCase{"tableWrongEnd", kReadTable0, 17, With(kGoodTable0, 16, 0x17), Verdict::Malformed, 0, 0,
                   true},
        AnswerCase{"tableLeNotRepeated", kReadTable0, 17, With(kGoodTable0, 2, 0x0C), Verdict::Malformed, 0,
                   0, true},
        AnswerCase{"tableRefusedBySd1", kReadTable0, 17, Ack(0, 1, 2), Verdict::Refused, 2, 0, false},
        AnswerCase{"writeRefused", kWriteTable7, 6, Ack(0, 1, 2), Verdict::Refused, 2, 0, true},
        // Sound telegrams, but not from the station asked or not to the master that asked.
        AnswerCase{"tableFromAnotherStation", kReadTable0, 17, Sd2(33, 8, 0x08, kTable0Payload),
                   Verdict::OtherStation, 8, 33, true},
        AnswerCase{"tableToAnotherMaster", kReadTable0, 17, Sd2(2, 1, 0x08, kTable0Payload),
                   Verdict::OtherStation, 1, 2, true},
        AnswerCase{"writeAcknowledgedByAnotherStation", kWriteTable7, 6, Ack(0, 5, 0), Verdict::OtherStation,
                   5, 0, true},
        AnswerCase{"writeRefusedByAnotherStation", kWriteTable7, 6, Ack(0, 5, 2), Verdict::OtherStation, 5, 0,
                   true},
        AnswerCase{"probeAnsweredByAnotherStation", Hex("100500696E16"), 6, Ack(0, 6, 0),
                   Verdict::OtherStation, 6, 0, true},
        AnswerCase{"writeAckBadChecksum", kWriteTable7, 6, With(kAck, 4, 0x07), Verdict::BadChecksum, 0, 0,
                   true},
        AnswerCase{"writeAckByteDropped", kWriteTable7, 6, Hex("1000010016"), Verdict::WrongLength, 5, 6,
                   false},
        AnswerCase{"writeAckCutOff", kWriteTable7, 6, Hex("100001"), Verdict::Short, 3, 6, false},
        AnswerCase{"writeAckWrongEnd", kWriteTable7, 6, With(kAck, 5, 0x17), Verdict::Malformed, 0, 0, true},
        AnswerCase{"writeAnsweredWithData", kWriteTable7, 6, kGoodTable0.left(6), Verdict::Malformed, 0, 0,
                   true},
        AnswerCase{"probeSilent", Hex("100500696E16"), 6, {}, Verdict::TimeOut, 500, 0, false},
        AnswerCase{"textCutOff", kTypeText, 255, kText.left(8), Verdict::Short, 8, 15, false},
        AnswerCase{"textByteDropped", kTypeText, 255, kText.left(13) + Hex("16"), Verdict::WrongLength, 14,
                   15, false},
        AnswerCase{"textWithTrailingBytes", kTypeText, 255, kText + Hex("00"), Verdict::WrongLength, 16, 15,
                   false},
        AnswerCase{"textBadChecksum", kTypeText, 255, With(kText, 13, 0x00), Verdict::BadChecksum, 0, 0,
                   true}),
    [](const auto& tested) { return std::string(tested.param.name); });

TEST(TrafficDecoder, requestsAreClassifiedByFunctionAndCommand) {
    using TrafficDecoder::ClassifyRequest;
    EXPECT_EQ(ClassifyRequest(kReadTable0).kind, TransactionKind::ReadTable);
    EXPECT_EQ(ClassifyRequest(kReadTable0).answerSize, 17);
    EXPECT_FALSE(ClassifyRequest(kReadTable0).unanswered);
    EXPECT_TRUE(ClassifyRequest(Hex("680707687F00"
                                    "6C"
                                    "01000800"
                                    "F416"))
                    .unanswered)
        << "read at the broadcast address";
    EXPECT_EQ(ClassifyRequest(kWriteTable7).kind, TransactionKind::WriteTable);
    EXPECT_EQ(ClassifyRequest(Hex("6804046801006306"
                                  "6A16"))
                  .kind,
              TransactionKind::Eeprom);
    EXPECT_EQ(ClassifyRequest(kTypeText).kind, TransactionKind::Text);
    EXPECT_EQ(ClassifyRequest(Hex("100500696E16")).kind, TransactionKind::Probe);
    EXPECT_EQ(ClassifyRequest(Hex("100500696E16")).attempts, 1);
    EXPECT_EQ(ClassifyRequest(Hex("6816")).kind, TransactionKind::Other);
}

TEST(TrafficDecoder, aLineCarriesTimeDirectionBytesMeaningAndVerdict) {
    TrafficEntry sent;
    sent.time = QTime(14, 3, 27, 512);
    sent.sent = true;
    sent.bytes = Hex("100500696E16");
    EXPECT_EQ(TrafficDecoder::Format(sent),
              QString::fromUtf8("14:03:27.512 -> SD1 DA 5 SA 0 FC 69 žádost o stav FDL | 10 05 00 69 6E 16"));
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
    refused.first = 2;
    EXPECT_EQ(
        TrafficDecoder::Format(refused),
        QString::fromUtf8(
            "09:00:01.007 <- odmítnuto (kód funkce 2) | SD1 DA 0 SA 1 FC 02 odmítnutí | 10 00 01 02 03 16"));
}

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
