/*
 * Holds the settings as constant data, a row for each field of a regulator's table, and the few
 * rules for reading a row. The lists of choices, the captions and the ranges come first, because
 * the rows refer to them; the functions at the end hand out the rows and pages and work out which
 * tables a row covers and which values it allows. Texts are kept in Czech and only marked for
 * translation here; SettingText() translates them when they are shown. All of it lives as long as
 * the program, so spans and pointers into it stay valid.
 */
#include "SettingsTable.h"

#include <QCoreApplication>

#include "Link.h"

namespace {

using K = SettingKind;

// An item's place is its value: "0-20mA" is 0 and "4-20mA" is 1. Rows name their initial choice by
// the item's text, so a text changed here has to be changed in the rows of both sensors too.
constexpr const char* kSensorTypes[] = {"0-20mA", "4-20mA"};
// Three items, so RowRange() allows 0 to 2; the rows start at "000.0", which is 1.
constexpr const char* kDecimalPoints[] = {"0000.", "000.0", "00.00"};
// Both relays share the list, numbered from 0: no function is 0, on at a fault is 1, off at a
// fault is 2. Putting the items in another order would change what a stored value means.
constexpr const char* kRelayModes[] = {QT_TRANSLATE_NOOP("SettingsTable", "Bez funkce (no)"),
                                       QT_TRANSLATE_NOOP("SettingsTable", "Při poruše zapne (ON)"),
                                       QT_TRANSLATE_NOOP("SettingsTable", "Při poruše vypne (OFF)")};
// Each text equals its place, "0" at 0 up to "15" at 15. The filter's row also states its range,
// and a stated range wins over the one counted from the list, so an item added here needs that
// range widened as well.
constexpr const char* kFilters[] = {"0", "1", "2",  "3",  "4",  "5",  "6",  "7",
                                    "8", "9", "10", "11", "12", "13", "14", "15"};
// Unlocked is 0 and locked is 1.
constexpr const char* kKeypad[] = {QT_TRANSLATE_NOOP("SettingsTable", "odemčena"),
                                   QT_TRANSLATE_NOOP("SettingsTable", "zamčena")};
// Two-state regulation is 0, three-state is 1.
constexpr const char* kRegulationTypes[] = {QT_TRANSLATE_NOOP("SettingsTable", "Dvoustavová regulace"),
                                            QT_TRANSLATE_NOOP("SettingsTable", "Třístavová regulace")};
// Used by a row of the kind ChoiceFromOne, so the values run from 1: "Leden" is 1 and "Prosinec"
// is 12, each one more than its place in the array.
constexpr const char* kMonths[] = {
    QT_TRANSLATE_NOOP("SettingsTable", "Leden"),    QT_TRANSLATE_NOOP("SettingsTable", "Únor"),
    QT_TRANSLATE_NOOP("SettingsTable", "Březen"),   QT_TRANSLATE_NOOP("SettingsTable", "Duben"),
    QT_TRANSLATE_NOOP("SettingsTable", "Květen"),   QT_TRANSLATE_NOOP("SettingsTable", "Červen"),
    QT_TRANSLATE_NOOP("SettingsTable", "Červenec"), QT_TRANSLATE_NOOP("SettingsTable", "Srpen"),
    QT_TRANSLATE_NOOP("SettingsTable", "Září"),     QT_TRANSLATE_NOOP("SettingsTable", "Říjen"),
    QT_TRANSLATE_NOOP("SettingsTable", "Listopad"), QT_TRANSLATE_NOOP("SettingsTable", "Prosinec")};
// Serves two countings. The clock's weekday counts from one, so "Pondělí" is 1 and "Neděle" 7,
// while DayName() takes the place itself, 0 to 6. The list has to begin with Monday for both, and
// has to hold at least kDayCount names, the bound DayName() checks against.
constexpr const char* kWeekdays[] = {
    QT_TRANSLATE_NOOP("SettingsTable", "Pondělí"), QT_TRANSLATE_NOOP("SettingsTable", "Úterý"),
    QT_TRANSLATE_NOOP("SettingsTable", "Středa"),  QT_TRANSLATE_NOOP("SettingsTable", "Čtvrtek"),
    QT_TRANSLATE_NOOP("SettingsTable", "Pátek"),   QT_TRANSLATE_NOOP("SettingsTable", "Sobota"),
    QT_TRANSLATE_NOOP("SettingsTable", "Neděle")};

// The pages' captions, as the window lists them.
constexpr const char* kCurvePage = QT_TRANSLATE_NOOP("SettingsTable", "Ekviterm");
// Table 4 is split between this page and "REGO": the heaters' limits stand here, the type of
// regulation and the servo's settings there. Catalog::PagesOf(4) therefore gives two places.
constexpr const char* kOnOffPage = QT_TRANSLATE_NOOP("SettingsTable", "Regulace ONOF");
// The rows of this page are table 1 and those of the next table 2. The two have the same field
// names, so a field is found only together with its table.
constexpr const char* kSensor1Page = QT_TRANSLATE_NOOP("SettingsTable", "Snímač 1");
constexpr const char* kSensor2Page = QT_TRANSLATE_NOOP("SettingsTable", "Snímač 2");
// Table 15, the clock. Its seconds have a row without a control or a label, of the kind Fixed.
constexpr const char* kClockPage = QT_TRANSLATE_NOOP("SettingsTable", "Čas");
constexpr const char* kErrorPage = QT_TRANSLATE_NOOP("SettingsTable", "Error");
// The only page with two tables of its own: 6 with the filter, the password and the keypad lock,
// and 7 with the address. The address row takes its upper limit from Link, but its label states
// 126 as text, so the two have to be changed together.
constexpr const char* kOtherPage = QT_TRANSLATE_NOOP("SettingsTable", "Ostatní");
constexpr const char* kPidPage = QT_TRANSLATE_NOOP("SettingsTable", "PID");
constexpr const char* kRegoPage = QT_TRANSLATE_NOOP("SettingsTable", "REGO");
// Belongs to the week's rows but to no entry of kPages. Catalog::PagesOf() thus finds no page for
// the days' tables, and their names come from DayName() instead.
constexpr const char* kWeekPage = QT_TRANSLATE_NOOP("SettingsTable", "Týdenní režim");

// An entry's place here is the number Catalog::PagesOf() gives, 0 for "Ekviterm" to 8 for "REGO",
// so moving one changes those numbers. The captions are the same constants the rows name as their
// page; a row whose caption matches none of these stands on no parameter page.
constexpr SettingsPage kPages[] = {
    {"ekvi", kCurvePage, false},      {"regul", kOnOffPage, false}, {"snimac1", kSensor1Page, false},
    {"snimac2", kSensor2Page, false}, {"cas", kClockPage, true},    {"erro", kErrorPage, false},
    {"ostat", kOtherPage, false},     {"pid", kPidPage, false},     {"rego", kRegoPage, false},
};

// Shared by both points of the curve. As in every range here, both ends belong to it: 0 and 100
// pass, 100.5 does not.
constexpr SettingRange kCurve{0, 100};  // the label states none; every heating water temperature
// The four levels' shifts are held to it on all days, since one set of rows stands for the whole
// week.
constexpr SettingRange kShift{-50, 50};
// A drop is given as a negative number: 1.5 °C below is -1.5, and a plain 1.5 is out of range.
constexpr SettingRange kHeaterDrop{-20, 0};
// The counterpart for a rise, given as a positive number; 0 is allowed in both.
constexpr SettingRange kHeaterRise{0, 20};
// Applies to the start and the end of either sensor's range, each checked by itself; it says
// nothing of how the two compare.
constexpr SettingRange kSensorRange{-999, 9999};
// Both time constants start at 0.01, so 0 is out of range and the rows' initial "0,01" is the
// lowest value allowed.
constexpr SettingRange kPidTime{0.01, 9999};
// The clock's and the week's times, as a day has them; the year its last two digits.
constexpr SettingRange kHours{0, 23};
// The clock and the week's levels share the hours and minutes, so a change here reaches both.
// Midnight is hour 0; 24 and minute 60 are out of range.
constexpr SettingRange kMinutes{0, 59};

// clang-format off
// A row a setting, each kept on its lines.
constexpr SettingRow kRows[] = {
    {.table = 0, .field = "WaterAt0", .page = kCurvePage, .control = "ed_sp0",
     .label = QT_TRANSLATE_NOOP("SettingsTable", "Teplota vody při 0°C venkovní teploty"),
     .unit = "°C", .initial = "80", .range = kCurve,
     .bridgeKey = "water_at_0", .bridgeName = "Teplota vody při 0 °C venku",
     .bridgeNameEnglish = "Water temperature at 0 °C outdoors"},
    {.table = 0, .field = "WaterAt20", .page = kCurvePage, .control = "ed_sp20",
     .label = QT_TRANSLATE_NOOP("SettingsTable", "Teplota vody při 20°C venkovní teploty"),
     .unit = "°C", .initial = "20", .range = kCurve,
     .bridgeKey = "water_at_20", .bridgeName = "Teplota vody při 20 °C venku",
     .bridgeNameEnglish = "Water temperature at 20 °C outdoors"},

    {.table = 4, .field = "BaseHeaterDrop", .page = kOnOffPage, .control = "ed_prvni_low",
     .label = QT_TRANSLATE_NOOP("SettingsTable", "Základní ohřívač pokles o (-20 až 0°C)"),
     .unit = "°C", .initial = "-1,5", .range = kHeaterDrop},
    {.table = 4, .field = "BaseHeaterRise", .page = kOnOffPage, .control = "ed_prvni_high",
     .label = QT_TRANSLATE_NOOP("SettingsTable", "Základní ohřívač překročení o (0 až 20°C)"),
     .unit = "°C", .initial = "3", .range = kHeaterRise},
    {.table = 4, .field = "PeakHeaterDrop", .page = kOnOffPage, .control = "ed_druhy_low",
     .label = QT_TRANSLATE_NOOP("SettingsTable", "Špičkový ohřívač pokles o (-20 až 0°C)"),
     .unit = "°C", .initial = "-3", .range = kHeaterDrop},
    {.table = 4, .field = "PeakHeaterRise", .page = kOnOffPage, .control = "ed_druhy_high",
     .label = QT_TRANSLATE_NOOP("SettingsTable", "Špičkový ohřívač překročení o (0 až 20°C)"),
     .unit = "°C", .initial = "1,5", .range = kHeaterRise},

    {.table = 1, .field = "Type", .page = kSensor1Page, .control = "cb_type1",
     .label = QT_TRANSLATE_NOOP("SettingsTable", "Typ snímače"),
     .kind = K::Choice, .choices = kSensorTypes, .initial = "4-20mA"},
    {.table = 1, .field = "DecimalPoint", .page = kSensor1Page, .control = "cb_dp1",
     .label = QT_TRANSLATE_NOOP("SettingsTable", "Desetinná tečka"),
     .kind = K::Choice, .choices = kDecimalPoints, .initial = "000.0"},
    {.table = 1, .field = "RangeStart", .page = kSensor1Page, .control = "ed_strs1",
     .label = QT_TRANSLATE_NOOP("SettingsTable", "Začátek rozsahu (-999 až 9999°C)"),
     .unit = "°C", .initial = "0", .range = kSensorRange},
    {.table = 1, .field = "RangeEnd", .page = kSensor1Page, .control = "ed_ends1",
     .label = QT_TRANSLATE_NOOP("SettingsTable", "Konec rozsahu (-999 až 9999°C)"),
     .unit = "°C", .initial = "100", .range = kSensorRange},

    {.table = 2, .field = "Type", .page = kSensor2Page, .control = "cb_type2",
     .label = QT_TRANSLATE_NOOP("SettingsTable", "Typ snímače"),
     .kind = K::Choice, .choices = kSensorTypes, .initial = "4-20mA"},
    {.table = 2, .field = "DecimalPoint", .page = kSensor2Page, .control = "cb_dp2",
     .label = QT_TRANSLATE_NOOP("SettingsTable", "Desetinná tečka"),
     .kind = K::Choice, .choices = kDecimalPoints, .initial = "000.0"},
    {.table = 2, .field = "RangeStart", .page = kSensor2Page, .control = "ed_strs2",
     .label = QT_TRANSLATE_NOOP("SettingsTable", "Začátek rozsahu (-999 až 9999°C)"),
     .unit = "°C", .initial = "-50", .range = kSensorRange},
    {.table = 2, .field = "RangeEnd", .page = kSensor2Page, .control = "ed_ends2",
     .label = QT_TRANSLATE_NOOP("SettingsTable", "Konec rozsahu (-999 až 9999°C)"),
     .unit = "°C", .initial = "50", .range = kSensorRange},

    {.table = 15, .field = "Hour", .page = kClockPage, .control = "ed_realhod",
     .label = QT_TRANSLATE_NOOP("SettingsTable", "Hodiny"), .initial = "0", .range = kHours},
    {.table = 15, .field = "Minute", .page = kClockPage, .control = "ed_realmin",
     .label = QT_TRANSLATE_NOOP("SettingsTable", "Minuty"), .initial = "0", .range = kMinutes},
    {.table = 15, .field = "Day", .page = kClockPage, .control = "ed_den",
     .label = QT_TRANSLATE_NOOP("SettingsTable", "Den"), .initial = "1", .range = SettingRange{1, 31}},
    {.table = 15, .field = "Month", .page = kClockPage, .control = "cb_mesic",
     .label = QT_TRANSLATE_NOOP("SettingsTable", "Měsíc"),
     .kind = K::ChoiceFromOne, .choices = kMonths, .initial = "Leden"},
    {.table = 15, .field = "Year", .page = kClockPage, .control = "ed_rok",
     .label = QT_TRANSLATE_NOOP("SettingsTable", "Rok (poslední dvojčíslí)"), .initial = "02",
     .range = SettingRange{0, 99}},
    {.table = 15, .field = "Weekday", .page = kClockPage, .control = "cb_denty",
     .label = QT_TRANSLATE_NOOP("SettingsTable", "Den v týdnu"),
     .kind = K::ChoiceFromOne, .choices = kWeekdays, .initial = "Pondělí"},
    {.table = 15, .field = "Second", .page = kClockPage, .kind = K::Fixed},

    {.table = 5, .field = "Relay1Mode", .page = kErrorPage, .control = "cb_rele1",
     .label = QT_TRANSLATE_NOOP("SettingsTable", "Nastavení chování relé 1 při error"),
     .kind = K::Choice, .choices = kRelayModes, .initial = "Bez funkce (no)"},
    {.table = 5, .field = "Relay2Mode", .page = kErrorPage, .control = "cb_rele2",
     .label = QT_TRANSLATE_NOOP("SettingsTable", "Nastavení chování relé 2 při error"),
     .kind = K::Choice, .choices = kRelayModes, .initial = "Bez funkce (no)"},
    {.table = 5, .field = "AuxBytes[0]", .page = kErrorPage, .kind = K::Fixed},
    {.table = 5, .field = "AuxBytes[1]", .page = kErrorPage, .kind = K::Fixed},
    {.table = 5, .field = "AuxBytes[2]", .page = kErrorPage, .kind = K::Fixed},

    {.table = 6, .field = "Filter", .page = kOtherPage, .control = "cb_filtr",
     .label = QT_TRANSLATE_NOOP("SettingsTable", "Nastavení filtru (0 až 15)"),
     .kind = K::Choice, .choices = kFilters, .initial = "8", .range = SettingRange{0, 15}},
    {.table = 6, .field = "Password", .page = kOtherPage, .control = "ed_heslo",
     .label = QT_TRANSLATE_NOOP("SettingsTable", "Nastavení hesla (0 až 9999)"),
     .kind = K::Secret, .initial = "0", .range = SettingRange{0, 9999}},
    {.table = 6, .field = "KeypadLock", .page = kOtherPage, .control = "cb_lock",
     .label = QT_TRANSLATE_NOOP("SettingsTable", "Klávesnice"),
     .kind = K::Choice, .choices = kKeypad, .initial = "odemčena"},
    {.table = 6, .field = "AuxByte", .page = kOtherPage, .kind = K::Fixed},
    {.table = 7, .field = "Address", .page = kOtherPage, .control = "ed_adresa",
     .label = QT_TRANSLATE_NOOP("SettingsTable", "Adresa regulátoru (0 až 126)"),
     .kind = K::Address, .initial = "0", .range = SettingRange{0, Link::kHighestStation}},
    {.table = 7, .field = "AuxWord", .page = kOtherPage, .kind = K::Fixed, .fixed = 60},

    {.table = 17, .field = "Gain", .page = kPidPage, .control = "ed_pb",
     .label = QT_TRANSLATE_NOOP("SettingsTable", "Zesílení (±500)"), .initial = "0",
     .range = SettingRange{-500, 500}},
    {.table = 17, .field = "Integral", .page = kPidPage, .control = "ed_ti",
     .label = QT_TRANSLATE_NOOP("SettingsTable", "Integrační konstanta (0,01-9999)"), .initial = "0,01",
     .range = kPidTime},
    {.table = 17, .field = "Derivative", .page = kPidPage, .control = "ed_di",
     .label = QT_TRANSLATE_NOOP("SettingsTable", "Derivační konstanta (0,01-9999)"), .initial = "0,01",
     .range = kPidTime},

    {.table = 4, .field = "RegulationType", .page = kRegoPage, .control = "cb_rego",
     .label = QT_TRANSLATE_NOOP("SettingsTable", "Volba typu regulace"),
     .kind = K::Choice, .choices = kRegulationTypes, .initial = "Dvoustavová regulace"},
    {.table = 4, .field = "ServoRunTime", .page = kRegoPage, .control = "ed_dser",
     .label = QT_TRANSLATE_NOOP("SettingsTable", "Doba přeběhu servopohonu (5-1000s)"),
     .unit = "s", .initial = "5", .range = SettingRange{5, 1000}},
    {.table = 4, .field = "DeadBand", .page = kRegoPage, .control = "ed_dead",
     .label = QT_TRANSLATE_NOOP("SettingsTable", "Necitlivost (0-10%)"),
     .unit = "%", .initial = "0", .range = SettingRange{0, 10}},
    {.table = 4, .field = "YoutFilter", .page = kRegoPage, .control = "ed_f2",
     .label = QT_TRANSLATE_NOOP("SettingsTable", "Filtr YOUT (0-16)"), .initial = "0",
     .range = SettingRange{0, 16}},
    {.table = 4, .field = "AuxWord", .page = kRegoPage, .kind = K::Fixed, .fixed = 5},

    {.table = 8, .field = "Shift[0]", .page = kWeekPage,
     .label = QT_TRANSLATE_NOOP("SettingsTable", "Úroveň 1: Posuv teploty vody (±50°C)"),
     .unit = "°C", .range = kShift, .bridgeKey = "shift_%1_1", .bridgeName = "Posuv %1 úroveň 1",
     .bridgeNameEnglish = "Shift %1 level 1"},
    {.table = 8, .field = "Shift[1]", .page = kWeekPage,
     .label = QT_TRANSLATE_NOOP("SettingsTable", "Úroveň 2: Posuv teploty vody (±50°C)"),
     .unit = "°C", .range = kShift, .bridgeKey = "shift_%1_2", .bridgeName = "Posuv %1 úroveň 2",
     .bridgeNameEnglish = "Shift %1 level 2"},
    {.table = 8, .field = "Shift[2]", .page = kWeekPage,
     .label = QT_TRANSLATE_NOOP("SettingsTable", "Úroveň 3: Posuv teploty vody (±50°C)"),
     .unit = "°C", .range = kShift, .bridgeKey = "shift_%1_3", .bridgeName = "Posuv %1 úroveň 3",
     .bridgeNameEnglish = "Shift %1 level 3"},
    {.table = 8, .field = "Shift[3]", .page = kWeekPage,
     .label = QT_TRANSLATE_NOOP("SettingsTable", "Úroveň 4: Posuv teploty vody (±50°C)"),
     .unit = "°C", .range = kShift, .bridgeKey = "shift_%1_4", .bridgeName = "Posuv %1 úroveň 4",
     .bridgeNameEnglish = "Shift %1 level 4"},
    {.table = 8, .field = "Hour[0]", .page = kWeekPage,
     .label = QT_TRANSLATE_NOOP("SettingsTable", "Úroveň 1: Hodina posuvu"), .range = kHours},
    {.table = 8, .field = "Hour[1]", .page = kWeekPage,
     .label = QT_TRANSLATE_NOOP("SettingsTable", "Úroveň 2: Hodina posuvu"), .range = kHours},
    {.table = 8, .field = "Hour[2]", .page = kWeekPage,
     .label = QT_TRANSLATE_NOOP("SettingsTable", "Úroveň 3: Hodina posuvu"), .range = kHours},
    {.table = 8, .field = "Hour[3]", .page = kWeekPage,
     .label = QT_TRANSLATE_NOOP("SettingsTable", "Úroveň 4: Hodina posuvu"), .range = kHours},
    {.table = 8, .field = "Minute[0]", .page = kWeekPage,
     .label = QT_TRANSLATE_NOOP("SettingsTable", "Úroveň 1: Minuta posuvu"), .range = kMinutes},
    {.table = 8, .field = "Minute[1]", .page = kWeekPage,
     .label = QT_TRANSLATE_NOOP("SettingsTable", "Úroveň 2: Minuta posuvu"), .range = kMinutes},
    {.table = 8, .field = "Minute[2]", .page = kWeekPage,
     .label = QT_TRANSLATE_NOOP("SettingsTable", "Úroveň 3: Minuta posuvu"), .range = kMinutes},
    {.table = 8, .field = "Minute[3]", .page = kWeekPage,
     .label = QT_TRANSLATE_NOOP("SettingsTable", "Úroveň 4: Minuta posuvu"), .range = kMinutes},
};
// clang-format on

}  // namespace

// A view of the constant rows, in the order they are written above. Catalog::Row() returns the
// first that fits, so the order would matter if two rows named the same field of one table.
std::span<const SettingRow> SettingRows() { return kRows; }

std::span<const SettingsPage> SettingPages() { return kPages; }

// Never nullptr: a day outside 0 to 6 gives an empty text, which a caller can test by its first
// character. Catalog::NameOf() passes the table's distance from the first day's, so that table
// gives "Pondělí" and the sixth after it "Neděle".
const char* DayName(int day) { return day >= 0 && day < kDayCount ? kWeekdays[day] : ""; }

// The context has to be the one the texts are marked with above, or the lookup finds nothing and
// the Czech text comes back. The translation is looked up at each call, so it follows the
// translators installed at that moment.
QString SettingText(const char* text) { return QCoreApplication::translate("SettingsTable", text); }

bool RowInTable(const SettingRow& row, int table) {
    if (row.table == kFirstDayTable) return table >= kFirstDayTable && table < kFirstDayTable + kDayCount;
    return row.table == table;
}

std::optional<SettingRange> RowRange(const SettingRow& row) {
    // The range a row states goes first, even for a choice; only without one is it counted from
    // the list.
    if (row.range) return row.range;
    const double items = static_cast<double>(row.choices.size());
    // The two countings differ by one at both ends: the three relay modes give 0 to 2, the twelve
    // months 1 to 12. A row with an empty list gets no range, rather than one that ends below its
    // start.
    if (row.kind == SettingKind::Choice && items > 0) return SettingRange{0, items - 1};
    if (row.kind == SettingKind::ChoiceFromOne && items > 0) return SettingRange{1, items};
    // Reached by the rows of the kind Fixed, such as the clock's seconds and the auxiliary bytes,
    // which state no range.
    return std::nullopt;
}

// A row without a range refuses nothing, so false means only that no limit is broken. For a relay
// mode, 2 is within the range and 3 is out; a fraction such as 1.5 passes, as only the ends are
// compared.
bool OutOfRange(const SettingRow& row, double value) {
    const std::optional<SettingRange> range = RowRange(row);
    // A NaN lies in no range.
    return range && !(value >= range->low && value <= range->high);
}
