#pragma once

#include <QList>

#include "ChangeJournal.h"
#include "RegulatorImage.h"
#include "WriteVerify.h"

// What became of a verified write (WriteVerified), for its caller to word.
struct WriteOutcome {
    // A table whose read before writing got no valid answer: it and those after it were not sent.
    int unreadTable = -1;
    QList<VerifiedWrite> writes;  // each table sent, in order, read back
    int failedTable = -1;         // the write not verified that ended the sequence
    bool stopped = false;         // the order's stop ended it before a table
    // The tables' groups as the regulator held them before, where known, and as they were sent.
    RegulatorImage before{};
    RegulatorImage sent{};
    QList<JournalRecord> records;  // a record for each field the write changed
    bool verified = false;         // every table of the order written and verified
};
