/*
 * Checks CommandCheck with its built-in settings, from the keys it knows to its judgement of a
 * payload. A few keys are first compared with hand-written tables, fields and ranges; then the
 * whole list is compared with the rows of SettingRows, so a row that gains a bridge key is covered
 * without a change here. Last, payloads go through Check for their verdict, value and reason. The
 * tests share one constant instance and only read it.
 */
#include <gtest/gtest.h>

#include <QSet>
#include <algorithm>
#include <array>

#include "Catalog.h"
#include "CommandCheck.h"
#include "TableCodec.h"

using Verdict = CommandCheck::Verdict;
// The built-in settings.
const CommandCheck kCheck;

TEST(CommandCheckTest, theCurveAndEveryShiftOfTheWeekStandForTheirFields) {
    // Keys count levels from one, fields from zero, and each day has a table of its own from 8 for
    // Monday: shift_wed_3 is table 8 + 2 = 10, field Shift[2].
    const struct {
        const char* key;
        int table;
        const char* field;
        double min, max;
    } cases[] = {
        {"water_at_0", 0, "WaterAt0", 0, 100},    {"water_at_20", 0, "WaterAt20", 0, 100},
        {"shift_mon_1", 8, "Shift[0]", -50, 50},  {"shift_wed_3", 10, "Shift[2]", -50, 50},
        {"shift_sun_4", 14, "Shift[3]", -50, 50},
    };
    for (const auto& c : cases) {
        const WritableSetting* s = kCheck.Find(c.key);
        // Find gives null for a key it does not know; the assertion ends the test before the
        // pointer is used.
        ASSERT_NE(s, nullptr) << c.key;
        ASSERT_NE(s->field, nullptr) << c.key;
        EXPECT_EQ(s->table, c.table) << c.key;
        EXPECT_STREQ(s->field->name, c.field) << c.key;
        EXPECT_EQ(s->field->type, FieldType::Float) << c.key;
        EXPECT_EQ(s->min, c.min) << c.key;
        EXPECT_EQ(s->max, c.max) << c.key;
    }
    // Every day has its four levels, each its own field.
    QSet<QString> keys;
    // Shift[0] occurs in every day's table, so a field is identified by its table and offset
    // together.
    QSet<QPair<int, std::size_t>> fields;
    for (const WritableSetting& s : kCheck.Settings()) {
        ASSERT_NE(s.field, nullptr) << s.key.toStdString();
        keys.insert(s.key);
        fields.insert({s.table, s.field->offset});
    }
    for (const char* day : {"mon", "tue", "wed", "thu", "fri", "sat", "sun"})
        for (int level = 1; level <= 4; ++level)
            EXPECT_TRUE(keys.contains(QStringLiteral("shift_%1_%2").arg(QLatin1String(day)).arg(level)))
                << day << level;
    // Sets drop duplicates, so equal sizes prove that no two settings share a key and, on the next
    // line, that no two write the same field.
    EXPECT_EQ(keys.size(), kCheck.Settings().size());
    EXPECT_EQ(fields.size(), kCheck.Settings().size());
}

// The bridge offers what the table of settings offers it, named as there: each row with a key
// once, the week's once for every day, with the row's range and unit.
TEST(CommandCheckTest, theWritableSettingsAreTheTablesRowsForTheBridge) {
    QList<const SettingRow*> rows;
    qsizetype expected = 0;
    for (const SettingRow& row : SettingRows()) {
        if (!row.bridgeKey) continue;
        rows << &row;
        // A weekly row is listed once, under the first day's table, but offered for each day: four
        // levels over seven days make 28 settings.
        expected += row.table == kFirstDayTable ? kDayCount : 1;
    }
    // With no rows at all, the comparisons below would hold without having tested anything.
    ASSERT_FALSE(rows.isEmpty());
    EXPECT_EQ(kCheck.Settings().size(), expected);
    // The settings of all seven days lead back to the same row, so this set holds each row once.
    // Its size matches the number of rows only if none was left out.
    QSet<const SettingRow*> offered;
    for (const WritableSetting& s : kCheck.Settings()) {
        ASSERT_NE(s.field, nullptr) << s.key.toStdString();
        const SettingRow* row = Catalog::BuiltIn().Row(s.table, QLatin1String(s.field->name));
        ASSERT_NE(row, nullptr) << s.key.toStdString();
        ASSERT_NE(row->bridgeKey, nullptr) << s.key.toStdString();
        offered.insert(row);
        // The day follows from the table: 14 - 8 = 6 gives "sun". The curve's table 0 would give
        // -8, which is raised to 0 to stay inside the array; the "mon" it then yields does not
        // matter, as a key like water_at_0 has no place for a day.
        const QString day = QLatin1String(std::array{"mon", "tue", "wed", "thu", "fri", "sat",
                                                     "sun"}[std::max(0, s.table - kFirstDayTable)]);
        EXPECT_EQ(s.key, QString::fromUtf8(row->bridgeKey).arg(day));
        EXPECT_EQ(s.min, row->range->low) << s.key.toStdString();
        EXPECT_EQ(s.max, row->range->high) << s.key.toStdString();
        EXPECT_EQ(s.unit, QString::fromUtf8(row->unit)) << s.key.toStdString();
    }
    EXPECT_EQ(offered.size(), rows.size());
    // The entities' names as a dashboard shows them.
    const struct {
        const char* key;
        const char* name;
    } names[] = {{"water_at_0", "Teplota vody při 0 °C venku"},
                 {"water_at_20", "Teplota vody při 20 °C venku"},
                 {"shift_mon_1", "Posuv Pondělí úroveň 1"},
                 {"shift_sun_4", "Posuv Neděle úroveň 4"}};
    for (const auto& c : names) {
        const WritableSetting* s = kCheck.Find(QLatin1String(c.key));
        ASSERT_NE(s, nullptr) << c.key;
        EXPECT_EQ(s->name, QString::fromUtf8(c.name));
        EXPECT_EQ(s->unit, QStringLiteral("°C"));
    }
}

TEST(CommandCheckTest, aCommandIsKnownAllowedAPlainFiniteNumberAndInRange) {
    // Some cases fix which rule wins. "100.01" breaks both the step and the range and must be
    // reported as out of range, while "55.55" breaks the step alone. "2.5e1" would be 25 and in
    // range, but only plain decimal notation is taken. For "nan", "inf" and "1e400" the expected
    // "not" leaves the exact wording open.
    const struct {
        const char* key;
        const char* payload;
        bool allowed;
        Verdict verdict;
        float value;
        const char* reason;
    } cases[] = {
        {"water_at_0", "55.5", true, Verdict::Accepted, 55.5f, ""},
        {"water_at_0", " 60\n", true, Verdict::Accepted, 60.0f, ""},
        {"water_at_0", "0", true, Verdict::Accepted, 0.0f, ""},
        {"water_at_0", "100", true, Verdict::Accepted, 100.0f, ""},
        {"shift_fri_2", "-50", true, Verdict::Accepted, -50.0f, ""},
        {"shift_fri_2", "-12.3", true, Verdict::Accepted, -12.3f, ""},
        {"shift_fri_2", "2.5e1", true, Verdict::Invalid, 0, "not a number"},
        {"shift_fri_2", "+5", true, Verdict::Invalid, 0, "not a number"},
        {"shift_fri_2", ".5", true, Verdict::Invalid, 0, "not a number"},
        {"water_at_0", "55.55", true, Verdict::Invalid, 0, "not in steps of 0.1"},
        {"water_at_0", "0x20", true, Verdict::Invalid, 0, "not a number"},
        {"water_at_0", "100.01", true, Verdict::Invalid, 0, "out of range 0 to 100"},
        {"water_at_0", "-0.5", true, Verdict::Invalid, 0, "out of range"},
        {"shift_fri_2", "50.5", true, Verdict::Invalid, 0, "out of range -50 to 50"},
        {"water_at_0", "abc", true, Verdict::Invalid, 0, "not a number"},
        {"water_at_0", "", true, Verdict::Invalid, 0, "not a number"},
        {"water_at_0", "55,5", true, Verdict::Invalid, 0, "not a number"},
        {"water_at_0", "{\"value\": 55}", true, Verdict::Invalid, 0, "not a number"},
        {"water_at_0", "nan", true, Verdict::Invalid, 0, "not"},
        {"water_at_0", "inf", true, Verdict::Invalid, 0, "not"},
        {"water_at_0", "1e400", true, Verdict::Invalid, 0, "not"},
        {"water_at_5", "55", true, Verdict::UnknownField, 0, "water_at_5"},
        {"shift_mon_5", "1", true, Verdict::UnknownField, 0, "shift_mon_5"},
        // Without writing allowed even a good value is answered so, a bad one too.
        {"water_at_0", "55.5", false, Verdict::NotAllowed, 0, "--allow-write"},
        {"water_at_0", "abc", false, Verdict::NotAllowed, 0, "--allow-write"},
    };
    for (const auto& c : cases) {
        const CommandCheck::Outcome o = kCheck.Check(c.key, QByteArray(c.payload), c.allowed);
        EXPECT_EQ(o.verdict, c.verdict) << c.key << " " << c.payload;
        if (c.verdict == Verdict::Accepted) {
            // Compared exactly, so "-12.3" has to come out as the very float that -12.3f is,
            // without a rounding error from the step check.
            EXPECT_EQ(o.value, c.value) << c.payload;
        } else {
            // The reason need only contain the expected piece; for an unknown field that piece is
            // the key itself, so the sender can see which one was meant.
            EXPECT_TRUE(o.reason.contains(QLatin1String(c.reason)))
                << c.payload << ": " << o.reason.toStdString();
        }
    }
}
