#pragma once

#include <QList>
#include <QString>
#include <span>

#include "SettingsTable.h"

// What the program knows of the regulator's settings in one place: the table of settings, the
// parameter pages its rows stand on, the orders in which tables are read and written, and the
// tables' names. The pages, the settings files, the service report and the bridge take their lists
// from the catalogue they are given, the built-in one unless a test gives its own. A setting in a
// table none of them names yet is its row and the table's place in the two orders.
struct Catalog {
    std::span<const SettingRow> rows;
    std::span<const SettingsPage> pages;  // the parameter pages, in the order of their list
    // The tables "Čtení" on the parameter pages reads, in turn.
    std::span<const int> readOrder;
    // Every table of settings in the order a write or a restore sends it: the bus address last,
    // since the regulator answers at its new address from the next request on.
    std::span<const int> writeOrder;

    static const Catalog& BuiltIn();

    // The row of the table's field, nullptr when there is none.
    [[nodiscard]] const SettingRow* Row(int table, const QString& field) const;
    // The places in the list of the parameter pages that hold a field of the table.
    [[nodiscard]] QList<int> PagesOf(int table) const;

    // The tables with a control on a parameter page, in the write order: what "Zápis" sends (the
    // clock only when allowed) and what a file takes from the pages.
    [[nodiscard]] QList<int> PageTables() const;
    // The tables a settings file holds, in the order a restore writes them: all but the clock,
    // whose restored time would be stale.
    [[nodiscard]] QList<int> FileTables() const;
    // The tables the service report shows page by page, in the read order; the clock has a
    // section of its own.
    [[nodiscard]] QList<int> ReportTables() const;

    // The name of the page or panel that shows the table, the first where there are several:
    // "Ekviterm", "Regulace ONOF" …, the days' names for the week; empty for the tables nobody
    // shows. In Czech, as the traffic's lines keep it.
    [[nodiscard]] QString TableName(int table) const;
    // The same in the program's language, for a window.
    [[nodiscard]] QString ShownTableName(int table) const;

private:
    [[nodiscard]] const char* NameOf(int table) const;
};
