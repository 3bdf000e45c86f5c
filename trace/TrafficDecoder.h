#pragma once

#include <QByteArray>
#include <QString>

#include "TrafficEntry.h"

// Telegrams as a technician reads them: pure functions over bytes. The wording is Czech, as files
// and the tools keep it, or the program's language for a window; the telegram fields keep their
// PROFIBUS names (SD1, SD2, DA, SA, FC).
namespace TrafficDecoder {

enum class Wording {
    Czech,  // as saved and as the tools print it
    Shown,  // in the program's language
};

// What a request asks for, and what the answer to it must look like.
struct Request {
    TransactionKind kind = TransactionKind::Other;
    int answerSize = 0;         // bytes of the answer; 0 when the answer says its own length
    bool acknowledged = false;  // answered by SD1 (FC 00) rather than by data
    bool unanswered = false;    // a read sent to the broadcast address: no answer comes
    int attempts = 2;           // reads the link makes before it gives up
    int station = -1;           // the address asked (DA), whose answer alone counts
    int master = -1;            // the address that asked (SA)
};

Request ClassifyRequest(const QByteArray& frame);

// The telegram's fields and what they say: "SD2 DA 1 SA 0 FC 6C odeslání a žádost o data: čtení,
// tabulka 16 Aktuální naměřená teplota".
QString Meaning(const QByteArray& frame, Wording wording = Wording::Czech);

struct Judgement {
    Verdict verdict = Verdict::None;
    int first = 0;
    int second = 0;
    bool complete = false;  // as many bytes as the link takes for a whole answer: it sends no resend
};

// The verdict on the bytes a read of asked bytes got, answering request; readMs is how long the read
// took, sinceRequestMs how long since the request left.
Judgement JudgeAnswer(const Request& request, int asked, const QByteArray& got, int readMs,
                      int sinceRequestMs);

QString VerdictText(Verdict verdict, int first, int second, Wording wording = Wording::Czech);

// "14:03:27.512 <- odpověď za 12 ms | SD1 DA 0 SA 5 FC 00 potvrzení | 10 00 05 00 05 16".
QString Format(const TrafficEntry& entry, Wording wording = Wording::Czech);

}  // namespace TrafficDecoder
