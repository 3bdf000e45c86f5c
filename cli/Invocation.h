#pragma once

#include <QCommandLineParser>
#include <QString>
#include <QStringList>
#include <QTextStream>

#include "StationList.h"

// One run of a command: what the command line gave it and where it speaks.
struct Invocation {
    QString command;
    QStringList arguments;
    const QCommandLineParser& options;
    QTextStream& out;
    QTextStream& err;
    QString journal;  // the change journal's file
    // The stations --da names: one, but for the commands that read several in turn.
    StationList stations{{0}, false};
    // A preparation that finds it needs no port after all (mqtt --remove-discovery) clears it.
    bool opensPort = true;

    [[nodiscard]] bool Json() const { return options.isSet(QStringLiteral("json")); }
};
