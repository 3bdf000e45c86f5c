#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QTextStream>

#include "SystemPorts.h"

// `kalvetra-cli ports`: one port a line, its path first (what --port takes), or a JSON array.
QString PortLines(const QList<SystemPort>& ports);
QByteArray PortsJson(const QList<SystemPort>& ports);
// The ports the system reports, listed on out; no port is opened. COM1 … COM8 are the
// program's names, not the system's. The exit status, always done.
int ListPorts(bool json, QTextStream& out);
