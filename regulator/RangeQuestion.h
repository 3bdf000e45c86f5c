#pragma once

#include <QString>
#include <QStringList>

class Dialogs;
struct SettingRow;

// The question before a write when values lie outside the ranges their labels state; the
// regulator stays the judge of what it takes.

// The line naming a value of the row beyond its range, with the page and label it stands at;
// empty when the value lies in its range.
QString OutOfRangeLine(const SettingRow& row, double value, const QString& page, const QString& label);

// Asks once, naming every line, whether the values go out all the same.
bool WriteAllTheSame(Dialogs& dialogs, const QStringList& lines);
