#pragma once

#include <QCommandLineParser>
#include <QMap>
#include <QString>
#include <QTextStream>
#include <optional>

#include "Command.h"
#include "StationList.h"

// Where and how a command talks: the port, its rate and the addresses, as the command line says
// over the program's stored settings.
struct LinkOptions {
    int portIndex = 1;
    QString path;                    // a port given (or stored) by its path; empty: COMn
    QMap<QString, QString> devices;  // the program's devices for COMn ("ZARIZENI")
    int baud = 9600;
    int da = 0;
    int sa = 0;
    // The stations --da names when it names several (or all) for a command that reads them.
    std::optional<StationList> stations;

    // The stored settings (their notes said on err), then --port, --da, --baud and --sa as the
    // command takes them; false after a usage error said on err.
    static bool Read(const QCommandLineParser& parser, const Command& command, QTextStream& err,
                     LinkOptions& options);
};
