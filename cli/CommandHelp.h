#pragma once

#include <QCommandLineOption>
#include <QList>
#include <QString>
#include <QStringList>

// What `kalvetra-cli --help` lists of the commands, and what `kalvetra-cli COMMAND --help` says of
// one: its usage, what it does, its own options (with the descriptions the parser holds), an
// example and its exit status.
class CommandHelp {
public:
    // Every command, in the order the help lists them.
    static QStringList Names();
    // The commands with a line each, and the exit status, for the tool's own help.
    static QString Overview();
    // A command's own options, by name; empty for a command there is none of.
    static QStringList Options(const QString& command);
    // One command's help; options are every option the tool takes, of which the command's own
    // are shown. Empty for a command there is none of.
    static QString Text(const QString& command, const QList<QCommandLineOption>& options);
};
