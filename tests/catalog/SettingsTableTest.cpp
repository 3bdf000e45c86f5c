// The table of settings against the codec's layouts and against its own labels.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <cmath>
#include <cstring>

#include "Catalog.h"
#include "FieldValues.h"
#include "TableCodec.h"

namespace {

QList<int> TablesOf(const SettingRow& row) {
    QList<int> tables;
    for (int table = 0; table < kTableCount; ++table)
        if (RowInTable(row, table)) tables << table;
    return tables;
}

QString Name(const SettingRow& row) { return QStringLiteral("%1 %2").arg(row.table).arg(row.field); }

// Every field the window writes (the pages' tables, the clock and the days) has one row, and
// every row one field of the codec: a field added to a layout without its row, or a row naming
// no field, is caught here.
TEST(SettingsTableTest, everyFieldTheWindowWritesHasExactlyOneRow) {
    QSet<QPair<int, QString>> seen;
    for (const SettingRow& row : SettingRows()) {
        const QList<int> tables = TablesOf(row);
        ASSERT_FALSE(tables.isEmpty()) << Name(row).toStdString();
        for (int table : tables) {
            EXPECT_NE(FindField(static_cast<unsigned>(table), QLatin1String(row.field)), nullptr)
                << Name(row).toStdString() << " in table " << table;
            EXPECT_FALSE(seen.contains({table, QLatin1String(row.field)})) << Name(row).toStdString();
            seen.insert({table, QLatin1String(row.field)});
            EXPECT_EQ(Catalog::BuiltIn().Row(table, QLatin1String(row.field)), &row)
                << Name(row).toStdString();
        }
    }
    for (int table : {0, 1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 17})
        for (const FieldDesc& field : TableFields(static_cast<unsigned>(table)))
            EXPECT_TRUE(seen.contains({table, QLatin1String(field.name)})) << table << " " << field.name;
    for (int table : {3, 16, 18, 19})
        for (const FieldDesc& field : TableFields(static_cast<unsigned>(table)))
            EXPECT_EQ(Catalog::BuiltIn().Row(table, QLatin1String(field.name)), nullptr)
                << table << " " << field.name;
    EXPECT_EQ(Catalog::BuiltIn().Row(0, QStringLiteral("WaterAt1")), nullptr);
    EXPECT_EQ(Catalog::BuiltIn().Row(20, QStringLiteral("WaterAt0")), nullptr);
}

// Each kind of control on a field it can show: a choice's index and the clock's counts in whole
// numbers, the address in a byte; the controls' names say what they are and are told apart.
TEST(SettingsTableTest, eachRowsControlFitsItsField) {
    QSet<QString> controls;
    for (const SettingRow& row : SettingRows()) {
        const std::string name = Name(row).toStdString();
        const FieldDesc* field = FindField(static_cast<unsigned>(row.table), QLatin1String(row.field));
        ASSERT_NE(field, nullptr) << name;
        const bool choice = row.kind == SettingKind::Choice || row.kind == SettingKind::ChoiceFromOne;
        if (choice || row.kind == SettingKind::Fixed || row.kind == SettingKind::Address) {
            EXPECT_NE(field->type, FieldType::Float) << name;
        }
        if (row.kind == SettingKind::Address) {
            EXPECT_EQ(field->type, FieldType::Byte) << name;
        }
        if (row.kind == SettingKind::Fixed) {
            EXPECT_EQ(row.control, nullptr) << name;
            continue;
        }
        EXPECT_NE(QString::fromUtf8(row.label), QString()) << name;
        EXPECT_EQ(choice, !row.choices.empty()) << name;
        if (!row.control) {
            EXPECT_EQ(row.table, kFirstDayTable) << name << ": only the week lays out its own fields";
            continue;
        }
        const QString control = QLatin1String(row.control);
        EXPECT_TRUE(control.startsWith(choice ? QLatin1String("cb_") : QLatin1String("ed_"))) << name;
        EXPECT_FALSE(controls.contains(control)) << name;
        controls.insert(control);
        if (choice) {
            bool offered = false;
            for (const char* item : row.choices) offered |= std::strcmp(item, row.initial) == 0;
            EXPECT_TRUE(offered) << name << ": the first choice is one of the items";
        }
    }
}

// "(-20 až 0°C)", "(5-1000s)", "(±500)", "(0,01-9999)": the row's range is the one its label
// states; a label stating none has one where the bridge offers the setting, and times of day.
TEST(SettingsTableTest, theRangeIsTheOneTheLabelStates) {
    static const QRegularExpression between(
        QStringLiteral("\\((-?\\d+(?:,\\d+)?)(?: až |-)(-?\\d+(?:,\\d+)?)[^()]*\\)$"));
    static const QRegularExpression plusMinus(QStringLiteral("\\(±(\\d+(?:,\\d+)?)[^()]*\\)$"));
    const auto number = [](const QString& text) { return QString(text).replace(',', '.').toDouble(); };
    int stated = 0;
    for (const SettingRow& row : SettingRows()) {
        const std::string name = Name(row).toStdString();
        const QString label = QString::fromUtf8(row.label);
        std::optional<SettingRange> range;
        if (const auto m = between.match(label); m.hasMatch())
            range = SettingRange{number(m.captured(1)), number(m.captured(2))};
        else if (const auto pm = plusMinus.match(label); pm.hasMatch())
            range = SettingRange{-number(pm.captured(1)), number(pm.captured(1))};
        if (range) {
            ++stated;
            ASSERT_TRUE(row.range.has_value()) << name;
            EXPECT_DOUBLE_EQ(row.range->low, range->low) << name;
            EXPECT_DOUBLE_EQ(row.range->high, range->high) << name;
        } else if (row.bridgeKey) {
            EXPECT_TRUE(row.range.has_value()) << name;
        }
        if (row.bridgeKey) {
            ASSERT_TRUE(row.range.has_value()) << name;
            EXPECT_LT(row.range->low, row.range->high) << name;
            EXPECT_NE(row.bridgeName, nullptr) << name;
        }
    }
    EXPECT_GT(stated, 0) << "the patterns read the labels";
}

// What the question before a write and the tool's --force go by.
TEST(SettingsTableTest, aValueOutsideItsRowsRangeIsOutOfRange) {
    struct Case {
        int table;
        const char* field;
        double value;
        bool out;
    };
    const Case cases[] = {
        {0, "WaterAt0", 61.5, false}, {0, "WaterAt0", 1000, true},
        {0, "WaterAt0", -0.1, true},  {0, "WaterAt0", std::nan(""), true},
        {17, "Gain", -500, false},    {17, "Integral", 0, true},
        {10, "Hour[1]", 23, false},   {10, "Hour[1]", 25, true},
        {14, "Minute[3]", 60, true},  {10, "Shift[0]", -50, false},
        {10, "Shift[0]", 80, true},   {15, "Month", 12, false},
        {15, "Month", 0, true},       {5, "Relay1Mode", 2, false},
        {5, "Relay1Mode", 3, true},   {1, "Type", -1, true},
        {7, "Address", 127, true},
    };
    for (const Case& c : cases) {
        const SettingRow* row = Catalog::BuiltIn().Row(c.table, QLatin1String(c.field));
        ASSERT_NE(row, nullptr) << c.field;
        EXPECT_EQ(OutOfRange(*row, c.value), c.out) << c.table << ' ' << c.field << ' ' << c.value;
    }
    // A fixed field has no range to be outside of.
    const SettingRow* fixed = Catalog::BuiltIn().Row(7, QStringLiteral("AuxWord"));
    ASSERT_NE(fixed, nullptr);
    EXPECT_FALSE(RowRange(*fixed).has_value());
    EXPECT_FALSE(OutOfRange(*fixed, 1e9));
}

}  // namespace
