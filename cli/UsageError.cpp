/*
 * Writes a usage complaint to the stream it is given and returns Exit::Usage, so that a caller
 * reports and leaves in one statement.
 */
#include "UsageError.h"

#include <QLatin1Char>

#include "ExitStatus.h"

int UsageProblem(QTextStream& err, const QString& problem) {
    err << "kalvetra-cli: " << problem << Qt::endl;
    return Exit::Usage;
}

int UsageError(QTextStream& err, const QString& problem, const QString& command) {
    UsageProblem(err, problem);
    err << "Try 'kalvetra-cli " << (command.isEmpty() ? QString() : command + QLatin1Char(' ')) << "--help'."
        << Qt::endl;
    return Exit::Usage;
}
