#pragma once

#include <QMap>
#include <QString>

// The program's version strings, keyed like a Windows version resource:
// string table ("040504E2" = Czech, code page 1250) → key ("FileVersion", …) → value.
using VersionStrings = QMap<QString, QMap<QString, QString>>;

// The table compiled into this program; its versions come from the CMake project version.
const VersionStrings& ProgramVersionStrings();

// The value of key in table; empty when either is missing.
QString LookupVersionString(const VersionStrings& strings, const QString& table, const QString& key);

// The author notice: the table's "LegalCopyright", in Czech, and as the About box shows it, in
// the program's language.
QString ProgramAuthorNotice();
QString ShownAuthorNotice();

// What this build needs, as the About box lists it: the processor it was built for ("-CPU
// x86_64"), the system and the Qt it was built with, or a later Qt 6.
QString BuiltForCpuText();
QString BuiltForSystemText();
