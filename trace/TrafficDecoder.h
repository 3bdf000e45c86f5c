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

// The kind of transaction a request starts.
TransactionKind KindOf(const QByteArray& request);

// The telegram's fields and what they say: "SD2 DA 1 SA 0 FC 6C odeslání a žádost o data: čtení,
// tabulka 16 Aktuální naměřená teplota".
QString Meaning(const QByteArray& frame, Wording wording = Wording::Czech);

QString VerdictText(Verdict verdict, int first, int second, Wording wording = Wording::Czech);

// "14:03:27.512 <- odpověď za 12 ms | SD1 DA 0 SA 5 FC 00 potvrzení | 10 00 05 00 05 16".
QString Format(const TrafficEntry& entry, Wording wording = Wording::Czech);

}  // namespace TrafficDecoder
