/*
 * Turns the catalogue's rows with a bridge key into a flat list of writable settings, and checks
 * command messages against it. The constructor fills the list once; Find, Tables and Check only
 * read it. Check hands out a pointer into that list, so an Outcome must not outlive the
 * CommandCheck it came from.
 */
#include "CommandCheck.h"

#include <QLocale>
#include <QRegularExpression>
#include <cmath>

#include "FieldValues.h"
#include "TableCodec.h"

namespace {
constexpr double kStep = 0.1;
constexpr double kWholeStep = 1;
// A plain number is a few characters; longer messages are not repeated in a reason.
constexpr int kLongestNumber = 32;

// In topics: the week's keys name the day ("shift_mon_1").
constexpr const char* kDayKeys[kDayCount] = {"mon", "tue", "wed", "thu", "fri", "sat", "sun"};
constexpr const char* kEnglishDays[kDayCount] = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                                                 "Friday", "Saturday", "Sunday"};

// The field is looked up in the given table, not in the row's own, so one Monday row can serve all
// seven days. It is dereferenced here: a row with a bridge key must name a field that table has,
// and must have a range.
WritableSetting Writable(const SettingRow& row, int table, const QString& key, const QString& name,
                         const QString& englishName) {
    const FieldDesc* field = FindField(static_cast<unsigned>(table), QLatin1String(row.field));
    const SettingRange range = RowRange(row).value();
    return {key,
            name,
            englishName,
            table,
            field,
            range.low,
            range.high,
            field->type == FieldType::Float ? kStep : kWholeStep,
            QString::fromUtf8(row.unit)};
}
}  // namespace

CommandCheck::CommandCheck(const Catalog& catalog) {
    for (const SettingRow& row : catalog.rows) {
        if (row.bridgeKey && row.table != kFirstDayTable)
            settings_.append(Writable(row, row.table, QString::fromUtf8(row.bridgeKey),
                                      QString::fromUtf8(row.bridgeName),
                                      QString::fromUtf8(row.bridgeNameEnglish)));
    }
    // The first day's rows are templates: for day 2 the table is kFirstDayTable + 2 and "%1" in
    // the key becomes "wed". Days are the outer loop, so a day's settings stay together and
    // Tables() lists the days in order.
    for (int day = 0; day < kDayCount; ++day) {
        const int table = kFirstDayTable + day;
        for (const SettingRow& row : catalog.rows) {
            if (!row.bridgeKey || row.table != kFirstDayTable) continue;
            settings_.append(
                Writable(row, table, QString::fromUtf8(row.bridgeKey).arg(QLatin1String(kDayKeys[day])),
                         QString::fromUtf8(row.bridgeName).arg(QString::fromUtf8(DayName(day))),
                         QString::fromUtf8(row.bridgeNameEnglish).arg(QLatin1String(kEnglishDays[day]))));
        }
    }
}

// Null for an unknown key. The pointer stays valid because the list does not change after
// construction; queued commands rely on that.
const WritableSetting* CommandCheck::Find(const QString& key) const {
    for (const WritableSetting& setting : settings_)
        if (setting.key == key) return &setting;
    return nullptr;
}

QList<int> CommandCheck::Tables() const {
    QList<int> tables;
    for (const WritableSetting& setting : settings_)
        if (!tables.contains(setting.table)) tables << setting.table;
    return tables;
}

CommandCheck::Outcome CommandCheck::Check(const QString& key, const QByteArray& payload,
                                          bool writingAllowed) const {
    Outcome outcome;
    outcome.setting = Find(key);
    if (!outcome.setting) {
        outcome.verdict = Verdict::UnknownField;
        outcome.reason = QStringLiteral("no setting named '%1'").arg(key);
        return outcome;
    }
    if (!writingAllowed) {
        outcome.verdict = Verdict::NotAllowed;
        outcome.reason = QStringLiteral("the bridge runs without --allow-write");
        return outcome;
    }
    // Blanks and line ends around the number are dropped before it is matched.
    const QString text = QString::fromUtf8(payload).trimmed();
    // What Home Assistant sends: digits with a point, nothing else (no exponent, no comma).
    static const QRegularExpression plain(QStringLiteral("^-?[0-9]{1,9}(\\.[0-9]{1,9})?$"));
    const WritableSetting& s = *outcome.setting;
    outcome.verdict = Verdict::Invalid;
    // The length is tested first, so the pattern never runs over a long message. What passes has
    // at most 20 characters, too few to overflow a double.
    const bool isPlain = text.size() <= kLongestNumber && plain.match(text).hasMatch();
    const double value = isPlain ? QLocale::c().toDouble(text) : 0;
    // Steps count from zero, not from the minimum. With a step of 0.1, 55.5 gives about 555 and
    // passes; 55.55 gives 555.5, half a step off, and is refused. The tolerance below is needed
    // because 0.1 has no exact binary form.
    const double steps = value / s.step;
    if (!isPlain) {
        outcome.reason = QStringLiteral("not a number (a plain decimal number such as 55.5 is taken)");
    } else if (value < s.min || value > s.max) {
        outcome.reason = QStringLiteral("out of range %1 to %2").arg(s.min).arg(s.max);
    } else if (std::abs(steps - std::round(steps)) > 1e-6) {
        outcome.reason = QStringLiteral("not in steps of %1").arg(s.step);
    } else {
        outcome.verdict = Verdict::Accepted;
        outcome.value = static_cast<float>(value);
    }
    return outcome;
}

// No default label, so a compiler can warn when a new verdict is not handled here.
QString CommandCheck::ResultWord(Verdict verdict) {
    switch (verdict) {
        case Verdict::Accepted:
            return QStringLiteral("accepted");
        case Verdict::UnknownField:
            return QStringLiteral("unknown field");
        case Verdict::NotAllowed:
            return QStringLiteral("writing not allowed");
        case Verdict::Invalid:
            break;
    }
    return QStringLiteral("invalid");
}
