#pragma once

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QTime>

#include "LinkStep.h"

// The kinds of transaction the statistics count apart.
enum class TransactionKind { ReadTable, WriteTable, Eeprom, Text, Probe, Other };
inline constexpr int kTransactionKinds = 6;

// How a transaction ended, told on the line that settles it.
enum class Outcome { Open, Success, TimeOut, BadAnswer, Refused, PortFailed };

// One line of the traffic: a frame written or read, or a read that got nothing.
struct TrafficEntry {
    QDate date;  // the day and the time of day the write or read ended
    QTime time;
    bool sent = false;
    QByteArray bytes;
    Verdict verdict = Verdict::None;  // the link's; Resent on a resend
    int first = 0;  // with Answered the ms since the request left, with TimeOut the ms waited
    int second = 0;
    TransactionKind kind = TransactionKind::Other;
    bool starts = false;              // the first request of a transaction
    Outcome outcome = Outcome::Open;  // set on the line that settles its transaction
    int answerMs = -1;                // with Outcome::Success, when an answer was read
    QString text;                     // the line as a technician reads it

    // Lines the filter "errors only" keeps.
    [[nodiscard]] bool IsError() const { return verdict != Verdict::None && verdict != Verdict::Answered; }
};

Q_DECLARE_METATYPE(TrafficEntry)
