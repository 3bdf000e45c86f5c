#pragma once

#include <string_view>
#include <vector>

#include "Catalog.h"

// The built-in catalogue and two settings in table 19, which nothing of the program names: a byte
// and a float on a page of their own, both offered on the bridge, table 19 read after the others
// and written before the bus address. The actuator's run time (a 16-bit field of table 4, which
// the bridge does not read today) is offered on the bridge too.
class ExtendedCatalog {
public:
    static constexpr int kTable = 19;

    ExtendedCatalog() {
        const Catalog& builtIn = Catalog::BuiltIn();
        for (SettingRow row : builtIn.rows) {
            if (row.table == 4 && std::string_view(row.field) == "ServoRunTime") {
                row.bridgeKey = "servo_run_time";
                row.bridgeName = "Doba přeběhu servopohonu";
                row.bridgeNameEnglish = "Actuator travel time";
            }
            rows_.push_back(row);
        }
        rows_.push_back({.table = kTable,
                         .field = "Byte2",
                         .page = "Pomocné",
                         .control = "ed_pomoc_bajt",
                         .label = "Pomocný bajt (0 až 10)",
                         .initial = "0",
                         .range = SettingRange{0, 10},
                         .bridgeKey = "aux_byte",
                         .bridgeName = "Pomocný bajt",
                         .bridgeNameEnglish = "Aux byte"});
        rows_.push_back({.table = kTable,
                         .field = "Value2",
                         .page = "Pomocné",
                         .control = "ed_pomoc_hodnota",
                         .label = "Pomocná hodnota (±100)",
                         .unit = "°C",
                         .initial = "0",
                         .range = SettingRange{-100, 100},
                         .bridgeKey = "aux_value",
                         .bridgeName = "Pomocná hodnota",
                         .bridgeNameEnglish = "Aux value"});
        pages_.assign(builtIn.pages.begin(), builtIn.pages.end());
        pages_.push_back({"pomoc", "Pomocné", false});
        read_.assign(builtIn.readOrder.begin(), builtIn.readOrder.end());
        read_.push_back(kTable);
        write_.assign(builtIn.writeOrder.begin(), builtIn.writeOrder.end());
        write_.insert(write_.end() - 1, kTable);  // the bus address stays last
        catalog_ = {rows_, pages_, read_, write_};
    }
    ExtendedCatalog(const ExtendedCatalog&) = delete;
    ExtendedCatalog& operator=(const ExtendedCatalog&) = delete;

    [[nodiscard]] const Catalog& catalog() const { return catalog_; }

private:
    std::vector<SettingRow> rows_;
    std::vector<SettingsPage> pages_;
    std::vector<int> read_;
    std::vector<int> write_;
    Catalog catalog_;
};
