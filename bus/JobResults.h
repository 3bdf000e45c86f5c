#pragma once

#include <QList>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>

#include "ChangeJournal.h"
#include "Link.h"
#include "RegulatorImage.h"
#include "WriteVerify.h"

// The port as the bus thread holds it: with every result, and on its own when the device goes
// away or comes back.
struct PortState {
    int index = 0;  // the COM number chosen; 0 for none
    int baudRate = 0;
    QString devicePath;
    bool open = false;
    bool lost = false;   // the device went away; the bus thread is trying to open it again
    int reconnects = 0;  // times it came back
    // While lost: the name now leads to another device than the one opened, which is not
    // opened; how the system tells that one ("S/N A1B2C3", a stable name; empty when unknown).
    bool otherDevice = false;
    QString otherDeviceName;
    // The Czech text of the last port job's failure to open or set up the port; empty after one
    // that succeeded.
    QString openError;
    // Answers of the station at the device address, whoever asked: whether one came since the
    // port was (re)opened, the transactions without one since the last answer (or the opening),
    // and the answers since the start, so that each new one can be seen.
    bool answered = false;
    int unanswered = 0;
    int answers = 0;
};

// What every job of the bus thread gives back: copies, never references into the bus thread.
struct JobEnd {
    bool ok = false;         // every transaction of the job succeeded
    bool cancelled = false;  // stopped before its end; whoever asked shows nothing more
    PortState port;          // as the job left it
};

struct TablesRead : JobEnd {
    QList<int> tables;       // read with success: their groups in image are fresh
    RegulatorImage image{};  // the bus side's image at the job's end
};

struct TablesWritten : JobEnd {
    int failedTable = -1;         // the write the sequence stopped at
    QList<VerifiedWrite> writes;  // each table sent, in order, read back
    int destAddress = -1;         // where the link now asks
    std::uint8_t ackStatus = 0;   // FC of the last acknowledgement; 2 when a write was refused
    RegulatorImage image{};
    QList<JournalRecord> records;  // what the writes changed, for the change journal
};

// A station's live values (table 16), read at its own address; the link's device address and
// the image's values stay the device's.
struct StationRead : JobEnd {
    int address = 0;
    MeasurementsData measurements{};
};

struct ProbeAnswer : JobEnd {
    int spentMs = 0;  // a quick probe's whole time
};

struct IdentRead : JobEnd {
    bool typeRead = false;
    bool versionRead = false;
    std::array<std::uint8_t, Link::kTextSize> typeText{};
    std::array<std::uint8_t, Link::kTextSize> versionText{};
};

struct EepromStored : JobEnd {
    std::uint8_t ackStatus = 0;  // FC of the regulator's refusal; 0 when it did not answer or took it
};

struct PortSet : JobEnd {
    QString error;  // the Czech text when opening or re-initialising the port failed
};

// What the one who asked does with a job's result, on its own thread.
template <class Result>
using Reply = std::function<void(const Result&)>;
