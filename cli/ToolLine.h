#pragma once

#include <QTextStream>

#include "ChannelSimulator.h"
#include "Link.h"
#include "LinkStatistics.h"
#include "RegulatorImage.h"
#include "SerialChannel.h"
#include "TrafficTap.h"

struct LinkOptions;

// The line a command talks over: the serial channel (or a simulated regulator on it), with
// --trace every frame on err and with --stats the statistics at the end, in the program's Czech;
// and the link over it.
class ToolLine {
public:
    ToolLine(bool trace, bool stats, QTextStream& err);

    Link& GetLink() { return link_; }
    SerialChannel& Channel() { return channel_; }

    // Opens the port the options name, or with simulator a simulated regulator's at the address
    // the link talks to, and sets the link's addresses. NoAnswer, said on err, when it cannot.
    int Open(const LinkOptions& options, bool simulator);
    // Closes the port; with --stats, the statistics on err.
    void Close();

private:
    QTextStream& err_;
    bool stats_;
    SerialChannel channel_;
    RegulatorImage image_;
    LinkStatistics statistics_;
    TrafficTap tap_;
    Link link_;
    sim::ChannelSimulator simulator_;
};
