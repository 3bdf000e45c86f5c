/*
 * Holds the regulator's settings as one constant table and looks rows up in it. A row ties a field
 * of a numbered table to its page, control, label, kind, starting text and allowed range, and some
 * rows add a key and name for the bridge. The choice lists and ranges come first because the rows
 * refer to them. Callers either walk the whole table through SettingRows() or ask FindSettingRow()
 * for one field, which relies on RowInTable() to let the weekly rows stand for several tables.
 * Nothing here changes at run time, so there is no order of calls to keep.
 */
#include "SettingsTable.h"

#include <QLatin1String>

namespace {

using K = SettingKind;

// The rows give their starting value as text, not as an index, and for each row with a choice list
// that text is spelled exactly like one of the list's entries, here "4-20mA". When rewording an
// entry in any of these lists, change the matching .initial too, since the compiler does not
// compare the two.
constexpr const char* kSensorTypes[] = {"0-20mA", "4-20mA"};
// An entry's index equals its number of digits after the point: "0000." at 0 has none, "000.0" at
// 1 has one, "00.00" at 2 has two. Keep that order when editing.
constexpr const char* kDecimalPoints[] = {"0000.", "000.0", "00.00"};
// Shared by both relay rows of table 5, so a change here reaches both.
constexpr const char* kRelayModes[] = {"Bez funkce (no)", "Při poruše zapne (ON)", "Při poruše vypne (OFF)"};
// Each text is its own index, 0 to 15. The Filter row repeats the same limits in its range and its
// label, so a longer or shorter list means changing all three.
constexpr const char* kFilters[] = {"0", "1", "2",  "3",  "4",  "5",  "6",  "7",
                                    "8", "9", "10", "11", "12", "13", "14", "15"};
constexpr const char* kKeypad[] = {"odemčena", "zamčena"};
constexpr const char* kRegulationTypes[] = {"Dvoustavová regulace", "Třístavová regulace"};
// Months and weekdays are the two lists used with K::ChoiceFromOne; the other lists go with
// K::Choice. A row that is given a different list may therefore need a different kind as well. The
// order is the calendar's, with the week beginning on Monday.
constexpr const char* kMonths[] = {"Leden",    "Únor",  "Březen", "Duben", "Květen",   "Červen",
                                   "Červenec", "Srpen", "Září",   "Říjen", "Listopad", "Prosinec"};
constexpr const char* kWeekdays[] = {"Pondělí", "Úterý", "Středa", "Čtvrtek", "Pátek", "Sobota", "Neděle"};

constexpr SettingRange kCurve{0, 100};  // the label states none; every heating water temperature
// Limits for the four weekly shifts. As with most ranges here, the label repeats the limits in
// words (±50°C), so the numbers and the text have to be changed together.
constexpr SettingRange kShift{-50, 50};
// A drop is entered as a negative number and a rise as a positive one, so the two heater ranges
// meet at 0. The starting texts follow suit, with a decimal comma: "-1,5" and "-3" for the drops,
// "3" and "1,5" for the rises.
constexpr SettingRange kHeaterDrop{-20, 0};
constexpr SettingRange kHeaterRise{0, 20};
// Applies to each end of a sensor's range separately; it says nothing about how the start and the
// end relate to each other.
constexpr SettingRange kSensorRange{-999, 9999};
// The lower limit is above zero, so 0 itself lies outside the range for both the integral and the
// derivative constant. The gain has its own range in its row, which does include 0 and negative
// values.
constexpr SettingRange kPidTime{0.01, 9999};

// clang-format off
// A row a setting, each kept on its lines.
constexpr SettingRow kRows[] = {
    {.table = 0, .field = "WaterAt0", .page = "Ekviterm", .control = "ed_sp0",
     .label = "Teplota vody při 0°C venkovní teploty", .unit = "°C", .initial = "80", .range = kCurve,
     .bridgeKey = "water_at_0", .bridgeName = "Teplota vody při 0 °C venku"},
    {.table = 0, .field = "WaterAt20", .page = "Ekviterm", .control = "ed_sp20",
     .label = "Teplota vody při 20°C venkovní teploty", .unit = "°C", .initial = "20", .range = kCurve,
     .bridgeKey = "water_at_20", .bridgeName = "Teplota vody při 20 °C venku"},

    {.table = 4, .field = "BaseHeaterDrop", .page = "Regulace ONOF", .control = "ed_prvni_low",
     .label = "Základní ohřívač pokles o (-20 až 0°C)", .unit = "°C", .initial = "-1,5",
     .range = kHeaterDrop},
    {.table = 4, .field = "BaseHeaterRise", .page = "Regulace ONOF", .control = "ed_prvni_high",
     .label = "Základní ohřívač překročení o (0 až 20°C)", .unit = "°C", .initial = "3",
     .range = kHeaterRise},
    {.table = 4, .field = "PeakHeaterDrop", .page = "Regulace ONOF", .control = "ed_druhy_low",
     .label = "Špičkový ohřívač pokles o (-20 až 0°C)", .unit = "°C", .initial = "-3",
     .range = kHeaterDrop},
    {.table = 4, .field = "PeakHeaterRise", .page = "Regulace ONOF", .control = "ed_druhy_high",
     .label = "Špičkový ohřívač překročení o (0 až 20°C)", .unit = "°C", .initial = "1,5",
     .range = kHeaterRise},

    {.table = 1, .field = "Type", .page = "Snímač 1", .control = "cb_type1",
     .label = "Typ snímače", .kind = K::Choice, .choices = kSensorTypes, .initial = "4-20mA"},
    {.table = 1, .field = "DecimalPoint", .page = "Snímač 1", .control = "cb_dp1",
     .label = "Desetinná tečka", .kind = K::Choice, .choices = kDecimalPoints, .initial = "000.0"},
    {.table = 1, .field = "RangeStart", .page = "Snímač 1", .control = "ed_strs1",
     .label = "Začátek rozsahu (-999 až 9999°C)", .unit = "°C", .initial = "0", .range = kSensorRange},
    {.table = 1, .field = "RangeEnd", .page = "Snímač 1", .control = "ed_ends1",
     .label = "Konec rozsahu (-999 až 9999°C)", .unit = "°C", .initial = "100", .range = kSensorRange},

    {.table = 2, .field = "Type", .page = "Snímač 2", .control = "cb_type2",
     .label = "Typ snímače", .kind = K::Choice, .choices = kSensorTypes, .initial = "4-20mA"},
    {.table = 2, .field = "DecimalPoint", .page = "Snímač 2", .control = "cb_dp2",
     .label = "Desetinná tečka", .kind = K::Choice, .choices = kDecimalPoints, .initial = "000.0"},
    {.table = 2, .field = "RangeStart", .page = "Snímač 2", .control = "ed_strs2",
     .label = "Začátek rozsahu (-999 až 9999°C)", .unit = "°C", .initial = "-50", .range = kSensorRange},
    {.table = 2, .field = "RangeEnd", .page = "Snímač 2", .control = "ed_ends2",
     .label = "Konec rozsahu (-999 až 9999°C)", .unit = "°C", .initial = "50", .range = kSensorRange},

    {.table = 15, .field = "Hour", .page = "Čas", .control = "ed_realhod",
     .label = "Hodiny", .initial = "0"},
    {.table = 15, .field = "Minute", .page = "Čas", .control = "ed_realmin",
     .label = "Minuty", .initial = "0"},
    {.table = 15, .field = "Day", .page = "Čas", .control = "ed_den",
     .label = "Den", .initial = "1"},
    {.table = 15, .field = "Month", .page = "Čas", .control = "cb_mesic",
     .label = "Měsíc", .kind = K::ChoiceFromOne, .choices = kMonths, .initial = "Leden"},
    {.table = 15, .field = "Year", .page = "Čas", .control = "ed_rok",
     .label = "Rok (poslední dvojčíslí)", .initial = "02"},
    {.table = 15, .field = "Weekday", .page = "Čas", .control = "cb_denty",
     .label = "Den v týdnu", .kind = K::ChoiceFromOne, .choices = kWeekdays, .initial = "Pondělí"},
    {.table = 15, .field = "Second", .page = "Čas", .kind = K::Fixed},

    {.table = 5, .field = "Relay1Mode", .page = "Error", .control = "cb_rele1",
     .label = "Nastavení chování relé 1 při error", .kind = K::Choice, .choices = kRelayModes,
     .initial = "Bez funkce (no)"},
    {.table = 5, .field = "Relay2Mode", .page = "Error", .control = "cb_rele2",
     .label = "Nastavení chování relé 2 při error", .kind = K::Choice, .choices = kRelayModes,
     .initial = "Bez funkce (no)"},
    {.table = 5, .field = "AuxBytes[0]", .page = "Error", .kind = K::Fixed},
    {.table = 5, .field = "AuxBytes[1]", .page = "Error", .kind = K::Fixed},
    {.table = 5, .field = "AuxBytes[2]", .page = "Error", .kind = K::Fixed},

    {.table = 6, .field = "Filter", .page = "Ostatní", .control = "cb_filtr",
     .label = "Nastavení filtru (0 až 15)", .kind = K::Choice, .choices = kFilters, .initial = "8",
     .range = SettingRange{0, 15}},
    {.table = 6, .field = "Password", .page = "Ostatní", .control = "ed_heslo",
     .label = "Nastavení hesla (0 až 9999)", .kind = K::Secret, .initial = "0",
     .range = SettingRange{0, 9999}},
    {.table = 6, .field = "KeypadLock", .page = "Ostatní", .control = "cb_lock",
     .label = "Klávesnice", .kind = K::Choice, .choices = kKeypad, .initial = "odemčena"},
    {.table = 6, .field = "AuxByte", .page = "Ostatní", .kind = K::Fixed},
    {.table = 7, .field = "Address", .page = "Ostatní", .control = "ed_adresa",
     .label = "Adresa regulátoru (0 až 126)", .kind = K::Address, .initial = "0",
     .range = SettingRange{0, 126}},
    {.table = 7, .field = "AuxWord", .page = "Ostatní", .kind = K::Fixed, .fixed = 60},

    {.table = 17, .field = "Gain", .page = "PID", .control = "ed_pb",
     .label = "Zesílení (±500)", .range = SettingRange{-500, 500}},
    {.table = 17, .field = "Integral", .page = "PID", .control = "ed_ti",
     .label = "Integrační konstanta (0,01-9999)", .range = kPidTime},
    {.table = 17, .field = "Derivative", .page = "PID", .control = "ed_di",
     .label = "Derivační konstanta (0,01-9999)", .range = kPidTime},

    {.table = 4, .field = "RegulationType", .page = "REGO", .control = "cb_rego",
     .label = "Volba typu regulace", .kind = K::Choice, .choices = kRegulationTypes,
     .initial = "Dvoustavová regulace"},
    {.table = 4, .field = "ServoRunTime", .page = "REGO", .control = "ed_dser",
     .label = "Doba přeběhu servopohonu (5-1000s)", .unit = "s", .range = SettingRange{5, 1000}},
    {.table = 4, .field = "DeadBand", .page = "REGO", .control = "ed_dead",
     .label = "Necitlivost (0-10%)", .unit = "%", .range = SettingRange{0, 10}},
    {.table = 4, .field = "YoutFilter", .page = "REGO", .control = "ed_f2",
     .label = "Filtr YOUT (0-16)", .range = SettingRange{0, 16}},
    {.table = 4, .field = "AuxWord", .page = "REGO", .kind = K::Fixed, .fixed = 5},

    {.table = 8, .field = "Shift[0]", .page = "Týdenní režim",
     .label = "Úroveň 1: Posuv teploty vody (±50°C)", .unit = "°C", .range = kShift,
     .bridgeKey = "shift_%1_1", .bridgeName = "Posuv %1 úroveň 1"},
    {.table = 8, .field = "Shift[1]", .page = "Týdenní režim",
     .label = "Úroveň 2: Posuv teploty vody (±50°C)", .unit = "°C", .range = kShift,
     .bridgeKey = "shift_%1_2", .bridgeName = "Posuv %1 úroveň 2"},
    {.table = 8, .field = "Shift[2]", .page = "Týdenní režim",
     .label = "Úroveň 3: Posuv teploty vody (±50°C)", .unit = "°C", .range = kShift,
     .bridgeKey = "shift_%1_3", .bridgeName = "Posuv %1 úroveň 3"},
    {.table = 8, .field = "Shift[3]", .page = "Týdenní režim",
     .label = "Úroveň 4: Posuv teploty vody (±50°C)", .unit = "°C", .range = kShift,
     .bridgeKey = "shift_%1_4", .bridgeName = "Posuv %1 úroveň 4"},
    {.table = 8, .field = "Hour[0]", .page = "Týdenní režim", .label = "Úroveň 1: Hodina posuvu"},
    {.table = 8, .field = "Hour[1]", .page = "Týdenní režim", .label = "Úroveň 2: Hodina posuvu"},
    {.table = 8, .field = "Hour[2]", .page = "Týdenní režim", .label = "Úroveň 3: Hodina posuvu"},
    {.table = 8, .field = "Hour[3]", .page = "Týdenní režim", .label = "Úroveň 4: Hodina posuvu"},
    {.table = 8, .field = "Minute[0]", .page = "Týdenní režim", .label = "Úroveň 1: Minuta posuvu"},
    {.table = 8, .field = "Minute[1]", .page = "Týdenní režim", .label = "Úroveň 2: Minuta posuvu"},
    {.table = 8, .field = "Minute[2]", .page = "Týdenní režim", .label = "Úroveň 3: Minuta posuvu"},
    {.table = 8, .field = "Minute[3]", .page = "Týdenní režim", .label = "Úroveň 4: Minuta posuvu"},
};
// clang-format on

}  // namespace

// The span views static storage and stays valid for the whole run. Rows are grouped by page, not
// by table: table 4 appears in two separate places and the page "Ostatní" mixes tables 6 and 7. To
// gather one table's rows, test each row with RowInTable() instead of stopping at the first row of
// another table.
std::span<const SettingRow> SettingRows() { return kRows; }

bool RowInTable(const SettingRow& row, int table) {
    // A row filed under the first day's table describes the same field in kDayCount consecutive
    // tables, so the week's rows are written once. The upper bound is exclusive: kFirstDayTable +
    // kDayCount - 1 still matches, kFirstDayTable + kDayCount does not. The row's own table number
    // stays that of the first day, so a caller must remember which table it asked about.
    if (row.table == kFirstDayTable) return table >= kFirstDayTable && table < kFirstDayTable + kDayCount;
    return row.table == table;
}

// Both arguments are needed, because field names repeat across tables: "Type" is in tables 1 and
// 2, "AuxWord" in 4 and 7. The match is exact, including case and index, as in "Shift[0]". Field
// names are compared as Latin-1, which suits their plain ASCII; the Czech labels could not be
// compared this way. The pointer leads into the static table, so it must not be deleted.
const SettingRow* FindSettingRow(int table, const QString& field) {
    for (const SettingRow& row : kRows)
        if (RowInTable(row, table) && field == QLatin1String(row.field)) return &row;
    // An unknown table or field gives null, which the caller has to check before using the row.
    return nullptr;
}
