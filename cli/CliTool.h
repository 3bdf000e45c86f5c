#pragma once

#include <QString>
#include <QTextStream>

#include "BackupCommands.h"
#include "JournalCommand.h"
#include "MonitorCommand.h"
#include "MqttCommand.h"
#include "StationCommands.h"
#include "TableCommands.h"

class Link;
class SerialChannel;

// The commands of kalvetra-cli over one link, a group each, for the rows of
// CommandHelp::kCommands to prepare and run. Every field a write changes is recorded in the
// change journal, for the OS user.
class CliTool {
public:
    CliTool(Link& link, SerialChannel& channel, QTextStream& out, QTextStream& err,
            const QString& journalPath);

    StationCommands stations;
    TableCommands tables;
    BackupCommands backups;
    MonitorCommand monitor;
    JournalCommand journal;
    MqttCommand mqtt;
};
