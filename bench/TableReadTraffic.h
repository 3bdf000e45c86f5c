#pragma once

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QTime>

#include "TrafficDecoder.h"
#include "TrafficEntry.h"

// The two traffic lines of the i-th read of table 16, as the bus thread delivers them: a tenth of
// them timed out when timeOuts is set, the rest answered after 46 ms.
inline QList<TrafficEntry> TableReadTraffic(int i, bool timeOuts) {
    TrafficEntry request;
    request.date = QDate::currentDate();
    request.time = QTime(0, 0).addMSecs(i * 100 % 86400000);
    request.sent = true;
    request.bytes = QByteArray::fromHex("6807076800006C011012008F16");
    request.kind = TransactionKind::ReadTable;
    request.starts = true;
    request.text = TrafficDecoder::Format(request);
    const bool answered = !timeOuts || i % 10 != 0;
    TrafficEntry answer;
    answer.date = request.date;
    answer.time = request.time.addMSecs(46);
    answer.bytes = QByteArray::fromHex("68151568000008423495E440331E5C00423468AEC1200000005116");
    answer.verdict = answered ? Verdict::Answered : Verdict::TimeOut;
    answer.first = 46;
    answer.kind = TransactionKind::ReadTable;
    answer.outcome = answered ? Outcome::Success : Outcome::TimeOut;
    answer.answerMs = 46;
    answer.text = TrafficDecoder::Format(answer);
    return {request, answer};
}
