#pragma once

#include <QList>
#include <QMap>
#include <QSet>
#include <functional>

#include "BackupFile.h"
#include "ChangeJournal.h"
#include "RegulatorImage.h"
#include "WriteOutcome.h"

class Link;

// What a verified write is asked to send: tables in order, each either its whole group from
// values (the window) or the fields named, set on top of what the regulator holds as read
// just before (the command-line tool, the bridge). Built by Whole() or Named().
struct WriteOrder {
    QList<int> tables;  // in the order they go out
    // Whole: each table's group as it goes out; before holds what the regulator held in the
    // tables of beforeKnown, for the journal's old values.
    RegulatorImage values{};
    RegulatorImage before{};
    QSet<int> beforeKnown;
    // Named: each table is read first; the read is what it held before.
    bool readFirst = false;
    QMap<int, BackupFile::Fields> named;
    // Every record's source, who, port, address and type; its time is that of its table's write.
    JournalRecord common;

    // Asked before each table: true stops the write there (a cancelled job).
    std::function<bool()> stop;
    // After the read before a write, before the write itself (the bridge serves its broker).
    std::function<void()> betweenReadAndWrite;
    // After each write the regulator acknowledged.
    std::function<void()> acknowledged;

    static WriteOrder Whole(const QList<int>& tables, const RegulatorImage& values,
                            const RegulatorImage& before = {}, const QSet<int>& beforeKnown = {});
    static WriteOrder Named(int table, const BackupFile::Fields& fields);
};

// The one verified write: each table of the order written, read back and compared
// (WriteAndVerify), until the first that is not verified or not read before; a journal record
// for each field it changed (ChangeRecords). The link's destination stays where the regulator
// answered, its image holds what was read back.
WriteOutcome WriteVerified(Link& link, const WriteOrder& order);
