#pragma once

#include <QCommandLineOption>
#include <QList>
#include <QString>
#include <QStringList>

#include "Command.h"

// The commands of kalvetra-cli, a row each: what `kalvetra-cli --help` lists of them, what
// `kalvetra-cli COMMAND --help` says of one (its usage, what it does, its own options with the
// descriptions the parser holds, an example and its exit status), what it takes, and how it is
// prepared and run.
class CommandHelp {
public:
    // Every command, in the order the help lists them.
    static const Command kCommands[];

    // The command of that name; none when there is no such command.
    static const Command* Find(const QString& name);
    // Their names, in that order.
    static QStringList Names();
    // The commands with a line each, and the exit status, for the tool's own help.
    static QString Overview();
    // One command's help; options are every option the tool takes, of which the command's own
    // are shown. Empty for a command there is none of.
    static QString Text(const QString& command, const QList<QCommandLineOption>& options);
};
