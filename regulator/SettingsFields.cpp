/*
 * Turns the raw fields of a regulator image into the page, label and value a user reads, and
 * compares two images field by field. The field descriptor says where and in what type a value
 * lies, and the catalogue row says how it is worded. ShowField joins the two, and Differences uses
 * it for both sides of a comparison.
 */
#include "SettingsFields.h"

#include <QCoreApplication>
#include <cstdint>
#include <cstring>

#include "FieldValues.h"
#include "NumberFormat.h"
#include "TableCodec.h"

namespace {

// T must match the field's type, since its size decides how many bytes are taken from the offset.
// Copying the bytes works at any alignment.
template <typename T>
T Get(const RegulatorImage& image, const FieldDesc& field) {
    T value;
    std::memcpy(&value, reinterpret_cast<const char*>(&image) + field.offset, sizeof value);
    return value;
}

// The page of the fields the window fills in itself.
const char* const kHiddenPage = QT_TRANSLATE_NOOP("SettingsFields", "(neviditelné)");

// The unit may be empty but not null, as its first character is read.
QString WithUnit(const QString& value, const char* unit) {
    return *unit ? value + QLatin1Char(' ') + QString::fromUtf8(unit) : value;
}

QString Raw(const FieldDesc& field, const RegulatorImage& image) {
    switch (field.type) {
        case FieldType::Byte:
            // Bytes are read as signed: 0xFF is shown as -1.
            return QString::number(static_cast<std::int8_t>(Get<std::uint8_t>(image, field)));
        case FieldType::Int16:
            return QString::number(Get<std::int16_t>(image, field));
        case FieldType::Float:
            return FormatFixed(Get<float>(image, field), 2);
    }
    return {};
}

// Any type other than Int16 is read as a single signed byte.
int Index(const FieldDesc& field, const RegulatorImage& image) {
    return field.type == FieldType::Int16 ? Get<std::int16_t>(image, field)
                                          : static_cast<std::int8_t>(Get<std::uint8_t>(image, field));
}

}  // namespace

QString DayCaption(int day) { return day >= 0 && day < kDayCount ? SettingText(DayName(day)) : QString(); }

ShownField ShowField(int table, const FieldDesc& field, const RegulatorImage& image, const Catalog& catalog) {
    const QString name = QLatin1String(field.name);
    const SettingRow* row = catalog.Row(table, name);
    if (row && row->kind != SettingKind::Fixed) {
        QString value;
        if (row->kind == SettingKind::Choice || row->kind == SettingKind::ChoiceFromOne) {
            // ChoiceFromOne counts from one: a stored 1 picks choices[0]. A stored 0 gives -1,
            // which is outside the list, so the stored number itself is shown.
            const int index = Index(field, image) - (row->kind == SettingKind::ChoiceFromOne ? 1 : 0);
            value = index >= 0 && index < std::ssize(row->choices) ? SettingText(row->choices[index])
                                                                   : QString::number(Index(field, image));
        } else if (row->kind == SettingKind::Secret) {
            // As the page shows it: a list or a report on paper must not give the keypad away.
            value = QStringLiteral("●●●●");
        } else {
            value = WithUnit(Raw(field, image), row->unit);
        }
        QString page = SettingText(row->page);
        // The days share one catalogue page, so the day's name is added to tell them apart.
        if (table >= kFirstDayTable && table < kFirstDayTable + kDayCount)
            page = QStringLiteral("%1 – %2").arg(page, DayCaption(table - kFirstDayTable));
        return {page, SettingText(row->label), value};
    }
    // Filled in by the window itself, never shown: named as the file names them.
    return {HiddenPage(), QStringLiteral("%1 %2").arg(QLatin1String(TableGroupName(table)), name),
            Raw(field, image)};
}

QString HiddenPage() { return QCoreApplication::translate("SettingsFields", kHiddenPage); }

QList<FieldDifference> Differences(const QList<int>& tables, const RegulatorImage& first,
                                   const RegulatorImage& second, const Catalog& catalog) {
    QList<FieldDifference> differences;
    for (int table : tables) {
        for (const FieldDesc& field : TableFields(static_cast<unsigned>(table))) {
            // The stored values are compared, not the shown texts, so two different secrets are
            // listed although both sides show the same dots.
            if (SameValue(field, first, second)) continue;
            // Page and label come from the first image, and the second adds only its value. The
            // entry keeps a pointer to the descriptor, which must outlive the returned list.
            differences.append({table, &field, ShowField(table, field, first, catalog),
                                ShowField(table, field, second, catalog).value});
        }
    }
    return differences;
}
