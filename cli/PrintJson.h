#pragma once

#include <QJsonDocument>
#include <QTextStream>

// A command's JSON result as it prints it: indented, flushed at once.
inline void PrintJson(QTextStream& out, const QJsonDocument& document) {
    out << document.toJson(QJsonDocument::Indented) << Qt::flush;
}
