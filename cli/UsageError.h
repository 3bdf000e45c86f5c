#pragma once

#include <QString>
#include <QTextStream>

// A usage error said as Linux tools say it: "kalvetra-cli: PROBLEM" on err, then where the help
// is (the command's when one is named); the usage exit status.
int UsageError(QTextStream& err, const QString& problem, const QString& command = {});
// Only the first line; the tool adds the command's help line once the command's preparation
// has failed.
int UsageProblem(QTextStream& err, const QString& problem);
