#pragma once

#include <QCommandLineParser>
#include <QTextStream>
#include <vector>

#include "ExitStatus.h"
#include "PortReopener.h"

class Link;
class SerialChannel;

// kalvetra-cli monitor: the live values, a line a reading.
class MonitorCommand {
public:
    using enum Exit::Status;

    // The channel under the link, opened again when the device goes and comes back.
    MonitorCommand(Link& link, SerialChannel& channel, QTextStream& out, QTextStream& err);

    // --interval and --count; a usage error said on err when one is no such number.
    int Prepare(const QCommandLineParser& options);
    // A line a reading, its numbers and time the same in every locale; with json, one JSON object
    // a line, the values by their keys (ShownReading). Every failed read also gets a line on err.
    // A device that goes away is said once on err and opened again every 2 s; reading goes on
    // when it opens. Several stations are read in turn, each at the interval, each line with its
    // address (one that does not answer is asked less often, StationSchedule); count is then the
    // reads of count rounds, count times the stations.
    int Run(bool json, const std::vector<int>& stations);

private:
    // Closes a port whose device has gone; true while it stays gone.
    bool PortGone();

    Link& link_;
    PortReopener reopener_;
    QTextStream& out_;
    QTextStream& err_;
    double intervalSeconds_ = 1;
    int count_ = 0;  // 0: endless
};
