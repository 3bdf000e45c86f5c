#include "ToolLine.h"

#include "ExitStatus.h"
#include "LinkOptions.h"
#include "PortError.h"

ToolLine::ToolLine(bool trace, bool stats, QTextStream& err)
    : err_(err),
      stats_(stats),
      tap_([this, trace](const TrafficEntry& entry) {
          if (trace) err_ << entry.text << Qt::endl;
          statistics_.Add(entry);
      }),
      link_(channel_, image_) {
    if (trace || stats) tap_.Watch(link_);
}

int ToolLine::Open(const LinkOptions& options, bool simulator) {
    QString path = options.path;
    if (simulator) {
        // The simulated station stands at the address we talk to.
        std::string problem;
        if (!simulator_.Start(channel_, options.da == 127 ? 0 : options.da, &problem)) {
            err_ << "the simulated regulator did not start: " << QString::fromStdString(problem) << Qt::endl;
            return Exit::NoAnswer;
        }
        path.clear();
    }

    channel_.Devices().SetOverrides(options.devices);
    if (!path.isEmpty()) channel_.Devices().SetFixedPath(path);
    channel_.SetPortBaudRate(options.baud);
    channel_.SetPortIndex(options.portIndex);
    try {
        channel_.OpenPort(options.portIndex);
        if (!channel_.LockNote().isEmpty()) err_ << "kalvetra-cli: " << channel_.LockNote() << Qt::endl;
    } catch (const PortError& e) {
        if (!channel_.LockNote().isEmpty()) err_ << "kalvetra-cli: " << channel_.LockNote() << Qt::endl;
        if (!path.isEmpty())
            err_ << "cannot open " << path << ": " << channel_.FailureReason() << Qt::endl;
        else
            err_ << e.text() << " (" << channel_.DevicePath() << ": " << channel_.FailureReason() << ")"
                 << Qt::endl;
        return Exit::NoAnswer;
    }
    link_.SetSourceAddress(options.sa);
    link_.SetDestAddress(options.da);
    return Exit::Done;
}

void ToolLine::Close() {
    channel_.ClosePort();
    if (stats_) err_ << statistics_.Report() << Qt::flush;
}
