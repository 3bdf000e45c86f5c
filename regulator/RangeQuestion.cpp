/*
 * Words the warning for one out-of-range value and puts the collected warnings to the user as a
 * single yes-or-no question.
 */
#include "RangeQuestion.h"

#include <QCoreApplication>

#include "Dialogs.h"
#include "NumberFormat.h"
#include "SettingsTable.h"

QString OutOfRangeLine(const SettingRow& row, double value, const QString& page, const QString& label) {
    if (!OutOfRange(row, value)) return {};
    // Relies on OutOfRange being true only for a row that has a range.
    const SettingRange range = *RowRange(row);
    return QCoreApplication::translate("RangeQuestion", "Hodnota %1 je mimo rozsah %2 až %3: %4 – %5")
        .arg(FormatShortest(value), FormatShortest(range.low), FormatShortest(range.high), page, label);
}

bool WriteAllTheSame(Dialogs& dialogs, const QStringList& lines) {
    // The join puts a full stop after every line but the last, the pattern after that one: A and B
    // give "A.", then "B. Přesto zapsat?".
    const QString question = QCoreApplication::translate("RangeQuestion", "%1. Přesto zapsat?")
                                 .arg(lines.join(QStringLiteral(".\n")));
    return dialogs.MessageBox(question, QCoreApplication::translate("RangeQuestion", "Komunikace"),
                              MsgIcon::Question, MsgButtons::YesNo) == MsgAnswer::Yes;
}
