#pragma once

#include <QString>
#include <optional>
#include <span>

// The regulator's settings, a row each: where the value lives (table and field of the image), how
// the configuration window shows it (page, label, control, unit) and the range its label states;
// and the parameter pages the rows stand on. The parts take them through a Catalog, which adds
// the orders of reading and writing. Pages, labels, the choices' items and the days are Czech
// source texts, marked for translation in one context: the windows show them through SettingText.

// How a setting is shown and entered. Whether an edit box takes a decimal or a whole number, and
// how wide, follows the field's type.
enum class SettingKind {
    Number,         // an edit box
    Address,        // an edit box for the bus address, 0 to the highest station
    Secret,         // an edit box showing its digits only on request; listings never show them
    Choice,         // an editable combo box; the value is the item's index
    ChoiceFromOne,  // as Choice, the value one more than the index: the clock's weekday and month
    Fixed,          // no control: the window writes its fixed value
};

struct SettingRange {
    double low;
    double high;
};

// The week's rows stand for their field in each day's table, 8 (Monday) to 14 (Sunday).
inline constexpr int kFirstDayTable = 8;
inline constexpr int kDayCount = 7;
// The regulator's clock: written only when the user allows it, never restored from a file.
inline constexpr int kClockTable = 15;

struct SettingRow {
    int table;
    const char* field;  // as the image and the settings file name it: "WaterAt0", "Shift[2]"
    const char* page;   // the caption of the page it stands on
    // Its control's object name ("ed_sp0", "cb_type1"); its label's is "lb_" and what follows
    // the control's prefix. None for the week's fields, which the weekly programme lays out.
    const char* control = nullptr;
    const char* label = "";
    SettingKind kind = SettingKind::Number;
    const char* unit = "";  // after the value in listings
    std::span<const char* const> choices = {};
    // What the control shows before anything is read: an edit box's text (a number, with the
    // Czech comma), a combo box's item. Never written: a table is sent only once read or set.
    const char* initial = "";
    // The range the label states; for the heating curve, which states none, the range of a
    // heating water temperature.
    std::optional<SettingRange> range = std::nullopt;
    int fixed = 0;  // Fixed: the value written
    // Offered for writing on the MQTT bridge under this key and entity name; for the week's rows
    // "%1" stands for the day's key and name.
    const char* bridgeKey = nullptr;
    const char* bridgeName = nullptr;
    const char* bridgeNameEnglish = nullptr;  // the same for Home Assistant in English
};

// A page of the configuration window's list; its fields are the rows that name its caption.
struct SettingsPage {
    const char* name;     // its widget's object name
    const char* caption;  // as the list, the listings and the traffic name it
    bool beside;          // short labels beside their fields, so that the clock fits the others' height
};

// Every row, the parameter pages' in the order their pages and fields stand, then the week's.
std::span<const SettingRow> SettingRows();
// The parameter pages in the order of their list.
std::span<const SettingsPage> SettingPages();

// The day's name, 0 Monday to 6 Sunday: the weekly programme's tab and the clock's weekday.
const char* DayName(int day);

// The range a value of the row is expected in: the one its label states (or, where it states
// none, a plausible one), for a choice its items' values; none for a fixed field.
std::optional<SettingRange> RowRange(const SettingRow& row);
// Whether value lies outside the row's range. The regulator stays the judge of what it takes:
// such a value is asked about, or needs forcing, before it goes out.
bool OutOfRange(const SettingRow& row, double value);

// Whether the row stands for a field of the table.
bool RowInTable(const SettingRow& row, int table);

// A page's caption, a label or an item of the table (or a day's name) in the program's language,
// for showing only: what is compared or written keeps the text as the row holds it.
QString SettingText(const char* text);
