#pragma once

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QTime>

// What the traffic tap judged a frame or an unanswered read to be.
enum class Verdict {
    None,      // a request as it went out
    Answered,  // first = ms since the request left
    TimeOut,   // first = ms waited
    Short,     // first of second bytes arrived
    BadChecksum,
    WrongLength,  // a whole telegram of first bytes where its LE or the request asks for second
    Malformed,    // no telegram of the kind the request asks for
    Refused,      // first = the acknowledgement's function code
    Resent,
    OtherStation,  // a whole, sound telegram from first (SA) to second (DA), not the ones asked
    PortFailed,    // the system call failed: the port is gone or not open, nothing went over the line
};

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
    Verdict verdict = Verdict::None;
    int first = 0;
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
