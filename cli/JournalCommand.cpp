/*
 * Checks the filters of the journal listing, then reads, filters and prints the records. Prepare
 * leaves the filters in since_ and field_ for Run, so it must come first; without it Run would
 * list every record.
 */
#include "JournalCommand.h"

#include "ChangeJournal.h"
#include "Invocation.h"
#include "JournalListing.h"
#include "UsageError.h"

int JournalCommand::Prepare(const Invocation& call) {
    if (call.options.isSet("since")) {
        since_ = JournalListing::ParseSince(call.options.value("since"));
        if (!since_)
            return UsageProblem(
                call.err,
                "--since takes an ISO 8601 date or date-time, e.g. 2026-12-16 or 2026-12-16T14:00+01:00");
    }
    field_ = call.options.value("field");
    // An option left out is not checked, as an empty name means no filter to Filter; a misspelt
    // one is refused here instead of quietly matching no record.
    if (call.options.isSet("field") && !JournalListing::KnownField(field_))
        return UsageProblem(call.err, "--field: no table has a field " + field_);
    return Done;
}

int JournalCommand::Run(const Invocation& call) const {
    QString problem;
    QList<DamagedLine> damaged;
    const QList<JournalRecord> records = ChangeJournal(call.journal).Read(&problem, &damaged);
    if (!problem.isEmpty()) {
        call.err << "cannot read the change journal: " << problem << Qt::endl;
        return Usage;
    }
    // Damaged lines do not end the run: they go to err, so out carries records alone.
    for (const QString& line : JournalListing::DamagedText(damaged)) call.err << line << Qt::endl;
    const bool json = call.Json();
    for (const JournalRecord& record : JournalListing::Filter(records, since_, field_))
        call.out << (json ? QString::fromUtf8(ChangeJournal::Line(record)) : JournalListing::Text(record))
                 << '\n';
    call.out.flush();
    return Done;
}
