#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

#include "ExitStatus.h"

struct Invocation;

// kalvetra-cli journal: the change journal's records, read from the file alone; no port is
// opened.
class JournalCommand {
public:
    using enum Exit::Status;

    // --since and --field; a usage error said on err when one names no time or field.
    int Prepare(const Invocation& call);
    // The records chosen, a line each, or each as the journal holds it with --json; the damaged
    // lines skipped are named on err. Usage when the journal cannot be read.
    [[nodiscard]] int Run(const Invocation& call) const;

private:
    std::optional<QDateTime> since_;
    QString field_;
};
