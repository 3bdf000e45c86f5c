#pragma once

#include <QStringList>

class CliTool;
struct Invocation;

// A command of kalvetra-cli, a row of CommandHelp::kCommands: what its help says of it, the
// arguments and options it takes, its preparation (its arguments and files checked before the
// port is opened) and its run.
struct Command {
    static constexpr int kAny = 1 << 30;  // no upper bound on the arguments

    // How many arguments it takes, and what it is told otherwise ("NAME takes ...").
    struct Arguments {
        int least;
        int most;
        const char* takes;
    };
    // What --da names for it besides one station.
    enum class Stations { One, Several, SeveralOrAll };

    const char* name;
    const char* usage;    // after "kalvetra-cli [OPTIONS] "
    const char* summary;  // the line in the overview
    const char* about;    // what the command does, for its own help
    QStringList options;  // its own options, by name; the link's go with every command
    bool usesPort;
    const char* example;
    Arguments arguments;
    Stations stations;
    // Each returns the exit status; a preparation that returns Usage has said why.
    int (*prepare)(CliTool& tool, Invocation& call);
    int (*run)(CliTool& tool, const Invocation& call);
};
