// The lists the parts take from the catalogue: the built-in one's are those the program has always
// had (the settings file's order is read by old files), and a table added to a catalogue takes
// its place in each of them.
#include <gtest/gtest.h>

#include <QSet>

#include "Catalog.h"
#include "ExtendedCatalog.h"
#include "TableCodec.h"

namespace {

QList<int> ListOf(std::span<const int> tables) { return {tables.begin(), tables.end()}; }

TEST(CatalogTest, theBuiltInListsAreTheProgramsOwn) {
    const Catalog& catalog = Catalog::BuiltIn();
    EXPECT_EQ(ListOf(catalog.readOrder), (QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 15, 17}));
    EXPECT_EQ(catalog.PageTables(), (QList<int>{0, 1, 2, 4, 5, 6, 15, 17, 7}));
    EXPECT_EQ(catalog.FileTables(), (QList<int>{0, 1, 2, 4, 5, 6, 17, 8, 9, 10, 11, 12, 13, 14, 7}));
    EXPECT_EQ(catalog.ReportTables(), (QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 17}));
    QStringList captions;
    for (const SettingsPage& page : catalog.pages) captions << QString::fromUtf8(page.caption);
    EXPECT_EQ(captions, (QStringList{"Ekviterm", "Regulace ONOF", "Snímač 1", "Snímač 2", "Čas", "Error",
                                     "Ostatní", "PID", "REGO"}));
    // Table 4 stands on two pages; a refusal of it shows the last.
    EXPECT_EQ(catalog.PagesOf(4), (QList<int>{1, 8}));
    EXPECT_EQ(catalog.PagesOf(7), (QList<int>{6}));
    EXPECT_TRUE(catalog.PagesOf(3).isEmpty());
    EXPECT_TRUE(catalog.PagesOf(9).isEmpty());
}

// As the traffic's lines have always named them.
TEST(CatalogTest, eachTableIsNamedAfterThePageOrPanelThatShowsIt) {
    const char* const names[kTableCount] = {"Ekviterm",
                                            "Snímač 1",
                                            "Snímač 2",
                                            "",
                                            "Regulace ONOF",
                                            "Error",
                                            "Ostatní",
                                            "Ostatní",
                                            "Pondělí",
                                            "Úterý",
                                            "Středa",
                                            "Čtvrtek",
                                            "Pátek",
                                            "Sobota",
                                            "Neděle",
                                            "Čas",
                                            "Aktuální naměřená teplota",
                                            "PID",
                                            "",
                                            ""};
    for (int table = 0; table < kTableCount; ++table) {
        EXPECT_EQ(Catalog::BuiltIn().TableName(table), QString::fromUtf8(names[table])) << table;
        EXPECT_EQ(Catalog::BuiltIn().ShownTableName(table), QString::fromUtf8(names[table])) << table;
    }
    EXPECT_EQ(Catalog::BuiltIn().TableName(-1), QString());
    EXPECT_EQ(Catalog::BuiltIn().TableName(kTableCount), QString());
}

// A row in a table the orders leave out would be shown and never read, written or saved; a row on
// a page the list lacks would be in no window.
TEST(CatalogTest, everyRowsTableIsReadAndWrittenAndEveryControlsPageListed) {
    const Catalog& catalog = Catalog::BuiltIn();
    QSet<QString> captions;
    for (const SettingsPage& page : catalog.pages) captions.insert(QString::fromUtf8(page.caption));
    for (const SettingRow& row : catalog.rows) {
        const std::string name = std::to_string(row.table) + " " + row.field;
        EXPECT_TRUE(catalog.FileTables().contains(row.table) || row.table == kClockTable) << name;
        if (!row.control) continue;
        EXPECT_TRUE(captions.contains(QString::fromUtf8(row.page))) << name;
        EXPECT_TRUE(ListOf(catalog.readOrder).contains(row.table)) << name;
        EXPECT_TRUE(catalog.PageTables().contains(row.table)) << name;
    }
    EXPECT_EQ(catalog.writeOrder.back(), 7) << "the bus address goes last";
}

TEST(CatalogTest, aTableAddedToTheCatalogueTakesItsPlaceInEveryList) {
    const ExtendedCatalog extended;
    const Catalog& catalog = extended.catalog();
    EXPECT_EQ(catalog.PageTables(), (QList<int>{0, 1, 2, 4, 5, 6, 15, 17, 19, 7}));
    EXPECT_EQ(catalog.FileTables(), (QList<int>{0, 1, 2, 4, 5, 6, 17, 8, 9, 10, 11, 12, 13, 14, 19, 7}));
    EXPECT_EQ(catalog.ReportTables(), (QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 17, 19}));
    EXPECT_EQ(catalog.PagesOf(19), (QList<int>{9}));
    EXPECT_EQ(catalog.TableName(19), QStringLiteral("Pomocné"));
    ASSERT_NE(catalog.Row(19, QStringLiteral("Byte2")), nullptr);
    EXPECT_EQ(catalog.Row(19, QStringLiteral("Byte1")), nullptr);
    EXPECT_EQ(Catalog::BuiltIn().Row(19, QStringLiteral("Byte2")), nullptr);
}

}  // namespace
