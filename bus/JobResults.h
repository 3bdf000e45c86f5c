#pragma once

#include <QList>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>

#include "ChangeJournal.h"
#include "LinkState.h"
#include "RegulatorImage.h"
#include "WriteVerify.h"

// The regulator's type or version text as the link read it, zero-filled to its buffer's size.
using IdentText = std::array<std::uint8_t, 250>;

// What every job of the bus thread gives back: copies, never references into the bus thread.
struct JobEnd {
    bool ok = false;         // every transaction of the job succeeded
    bool cancelled = false;  // stopped before its end; whoever asked shows nothing more
    LinkState port;          // the link as the job left it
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
    IdentText typeText{};
    IdentText versionText{};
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
