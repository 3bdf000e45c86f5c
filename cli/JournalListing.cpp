/*
 * Turns the filter options into values, picks the journal records they match and words both
 * records and damaged lines for output. The functions keep no state; Filter expects a time already
 * parsed, and takes no time or an empty field name as no limit.
 */
#include "JournalListing.h"

#include <QDate>
#include <QStringList>

#include "TableCodec.h"

std::optional<QDateTime> JournalListing::ParseSince(const QString& text) {
    const QString trimmed = text.trimmed();
    // A date alone is ten characters; QDateTime would take it too, at midnight, but in UTC.
    if (trimmed.size() == 10) {
        const QDate date = QDate::fromString(trimmed, Qt::ISODate);
        // startOfDay gives the first moment of that day in local time, which need not be midnight
        // where the clocks change. Ten characters that are no date are refused without being tried
        // as a date-time.
        if (date.isValid()) return date.startOfDay();
        return std::nullopt;
    }
    const QDateTime time = QDateTime::fromString(trimmed, Qt::ISODate);
    if (!time.isValid()) return std::nullopt;
    return time;
}

bool JournalListing::KnownField(const QString& name) {
    // The name must match in full and in case, an index included: Shift[0] is found where shift[0]
    // is not.
    for (unsigned table = 0; table < static_cast<unsigned>(kTableCount); ++table)
        for (const FieldDesc& field : TableFields(table))
            if (name == QLatin1String(field.name)) return true;
    return false;
}

QList<JournalRecord> JournalListing::Filter(const QList<JournalRecord>& records,
                                            const std::optional<QDateTime>& since, const QString& field) {
    QList<JournalRecord> chosen;
    for (const JournalRecord& record : records) {
        // Moments are compared, not their texts: with since at 14:00+01:00 a record of 13:00Z is
        // the same instant and stays, one of 12:59Z is dropped.
        if (since && record.time < *since) continue;
        if (!field.isEmpty() && record.field != field) continue;
        chosen.append(record);
    }
    return chosen;
}

QStringList JournalListing::DamagedText(const QList<DamagedLine>& damaged) {
    constexpr qsizetype kNamed = 10;
    QStringList text;
    // Each round takes a run of neighbouring entries with the same path. The list must therefore
    // be grouped by file, or a file gets several lines.
    for (qsizetype first = 0; first < damaged.size();) {
        const QString& path = damaged[first].path;
        QStringList numbers;
        qsizetype end = first;
        // The loop runs to the end of the group even after ten numbers are kept, as count below
        // needs the whole length.
        for (; end < damaged.size() && damaged[end].path == path; ++end)
            if (numbers.size() < kNamed) numbers << QString::number(damaged[end].number);
        const qsizetype count = end - first;
        QString which;
        if (count == 1)
            which = QStringLiteral("line ") + numbers[0];
        else if (count <= kNamed)
            which = QStringLiteral("lines ") + numbers.mid(0, count - 1).join(QStringLiteral(", ")) +
                    QStringLiteral(" and ") + numbers.last();
        else
            which = QStringLiteral("lines ") + numbers.join(QStringLiteral(", ")) + QStringLiteral(" and ") +
                    QString::number(count - kNamed) + QStringLiteral(" more");
        text << path + QStringLiteral(": ") + which + QStringLiteral(" damaged, skipped");
        first = end;
    }
    return text;
}

// The time is given a fixed offset before it is printed, because Qt::ISODate writes no offset for
// a plain local time. A missing port becomes "-", so the words after it keep their places in the
// line.
QString JournalListing::Text(const JournalRecord& r) {
    // Joined, not put through arg(): a port or field holding "%1" stays as it is.
    const QString time = r.time.toOffsetFromUtc(r.time.offsetFromUtc()).toString(Qt::ISODate);
    const QString source = r.who.isEmpty() ? r.source : r.source + QLatin1Char(':') + r.who;
    return QStringList{time,
                       source,
                       r.port.isEmpty() ? QStringLiteral("-") : r.port,
                       QStringLiteral("DA"),
                       QString::number(r.address),
                       QStringLiteral("table"),
                       QString::number(r.table),
                       r.field + QLatin1Char(':'),
                       ChangeJournal::ValueText(r.oldValue),
                       QStringLiteral("→"),
                       ChangeJournal::ValueText(r.newValue),
                       r.verified ? QStringLiteral("verified") : QStringLiteral("not verified")}
               .join(QLatin1Char(' ')) +
           (r.acknowledged ? QString() : QStringLiteral(", not acknowledged"));
}
