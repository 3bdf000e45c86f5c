#pragma once

#include <QStringList>
#include <QTextStream>

#include "ExitStatus.h"
#include "Link.h"

class Link;
class SerialChannel;

// kalvetra-cli probe, scan and ident: which stations answer, and what the one at --da is.
class StationCommands {
public:
    using enum Exit::Status;

    StationCommands(Link& link, SerialChannel& channel, QTextStream& out, QTextStream& err);

    // No range, or FIRST LAST; a usage error said on err otherwise.
    int PrepareScan(const QStringList& range);

    // With json, {"address": n, "answers": true or false} on out as well.
    int Probe(bool json = false);
    // With progress, a line on err tells which address is being probed. Quick: each probe waits
    // only as long as a station takes, measured at the chosen address first.
    // With json, the addresses that answered as one array at the end.
    int Scan(bool progress, bool quick = false, bool json = false);
    // With json, {"address", "type", "version"}, null for a text not read.
    int Ident(bool json = false);

private:
    Link& link_;
    SerialChannel* channel_;
    QTextStream& out_;
    QTextStream& err_;
    int first_ = 0;
    int last_ = Link::kHighestStation;
};
