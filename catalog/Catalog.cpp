/*
 * Answers by walking the rows, pages and orders it was given, anew at every call. RowInTable()
 * ties a row to its tables and the caption ties it to its page; the lists of tables keep the
 * sequence of the order they are drawn from.
 */
#include "Catalog.h"

#include <QCoreApplication>
#include <cstring>

namespace {

// The week's tables, 8 to 14, stand only in the write order; the live values, 16, in neither.
constexpr int kReadOrder[] = {0, 1, 2, 3, 4, 5, 6, 7, 15, 17};
constexpr int kWriteOrder[] = {0, 1, 2, 4, 5, 6, 15, 17, 8, 9, 10, 11, 12, 13, 14, 7};

// The live values, which the main window shows on a panel of that name.
constexpr int kMeasurementsTable = 16;
constexpr const char* kMeasurementsName = QT_TRANSLATE_NOOP("SettingsTable", "Aktuální naměřená teplota");

}  // namespace

const Catalog& Catalog::BuiltIn() {
    static const Catalog catalog{SettingRows(), SettingPages(), kReadOrder, kWriteOrder};
    return catalog;
}

const SettingRow* Catalog::Row(int table, const QString& field) const {
    for (const SettingRow& row : rows)
        if (RowInTable(row, table) && field == QLatin1String(row.field)) return &row;
    return nullptr;
}

QList<int> Catalog::PagesOf(int table) const {
    QList<int> found;
    for (int page = 0; page < std::ssize(pages); ++page)
        for (const SettingRow& row : rows)
            if (RowInTable(row, table) && std::strcmp(row.page, pages[page].caption) == 0) {
                found << page;
                // One row is enough; without the break a page would be listed once for each field
                // of the table.
                break;
            }
    return found;
}

QList<int> Catalog::PageTables() const {
    QList<int> tables;
    for (int table : writeOrder)
        for (const SettingRow& row : rows)
            if (row.table == table && row.control && !PagesOf(table).isEmpty()) {
                tables << table;
                break;
            }
    return tables;
}

QList<int> Catalog::FileTables() const {
    QList<int> tables;
    for (int table : writeOrder)
        if (table != kClockTable) tables << table;
    return tables;
}

QList<int> Catalog::ReportTables() const {
    QList<int> tables;
    for (int table : readOrder)
        if (table != kClockTable) tables << table;
    return tables;
}

const char* Catalog::NameOf(int table) const {
    // The days come first because their page is not among the built-in pages, so PagesOf() finds
    // nothing for them.
    if (table >= kFirstDayTable && table < kFirstDayTable + kDayCount) return DayName(table - kFirstDayTable);
    if (table == kMeasurementsTable) return kMeasurementsName;
    const QList<int> shown = PagesOf(table);
    // Table 4 stands on two pages and takes the first one's caption, "Regulace ONOF".
    return shown.isEmpty() ? "" : pages[shown.first()].caption;
}

QString Catalog::TableName(int table) const { return QString::fromUtf8(NameOf(table)); }

QString Catalog::ShownTableName(int table) const {
    const char* name = NameOf(table);
    return *name ? SettingText(name) : QString();
}
