#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include "SystemPorts.h"

// `kalvetra-cli ports`: one port a line, its path first (what --port takes), or a JSON array.
QString PortLines(const QList<SystemPort>& ports);
QByteArray PortsJson(const QList<SystemPort>& ports);
