/*
 * Builds the command groups over one link; tables must stay declared before backups, which is
 * given a reference to it.
 */
#include "CliTool.h"

#include "ChangeJournal.h"

CliTool::CliTool(Link& link, SerialChannel& channel, QTextStream& out, QTextStream& err,
                 const QString& journalPath)
    : stations(link, channel, out, err),
      tables(link, &channel, out, err, journalPath, ChangeJournal::UserName()),
      backups(link, tables, out, err),
      monitor(link, channel, out, err),
      mqtt(link, channel) {}
