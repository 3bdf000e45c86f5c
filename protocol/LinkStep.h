#pragma once

#include <cstdint>
#include <span>

// What the link decided of a frame it wrote or of a read it made.
enum class Verdict {
    None,      // a request as it went out
    Answered,  // the answer taken; the trace puts the ms since the request left in first
    TimeOut,   // nothing arrived; the trace puts the ms waited in first
    Short,     // first of second bytes arrived (second 0: the answer says its own length)
    BadChecksum,
    WrongLength,  // a whole telegram of first bytes where its LE or the request asks for second
    Malformed,    // no telegram of the kind the request asks for
    Refused,      // first = the acknowledgement's function code
    Resent,
    OtherStation,  // a whole, sound telegram from first (SA) to second (DA), not the ones asked
    PortFailed,    // the system call failed: the port is gone or not open, nothing went over the line
};

// One step of a transaction, as the link reports it to its observer: the request written, a
// resend, or a read with its verdict. The bytes are the link's own buffers, valid during the call.
struct LinkStep {
    enum class Kind { Request, Resend, Read };

    Kind kind = Kind::Request;
    std::span<const std::uint8_t> bytes;
    // A read's verdict; for a write None, or Resent for a resend, and PortFailed when it did not go out.
    Verdict verdict = Verdict::None;
    int first = 0;
    int second = 0;
    bool last = false;  // the transaction ends with this step
};
