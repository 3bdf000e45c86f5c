// How listings (the comparison, the change history, a write's failure, the report) show a field.
#include <gtest/gtest.h>

#include <QSet>

#include "BackupFile.h"
#include "CzechLocale.h"
#include "FieldValues.h"
#include "SettingsFields.h"
#include "TableCodec.h"

namespace {

class SettingsFieldsTest : public ::testing::Test {
protected:
    CzechLocale czech;
};

// A list of differences names each field so that it cannot be taken for another.
TEST_F(SettingsFieldsTest, everyFieldOfASettingsFileIsToldApart) {
    QSet<QPair<QString, QString>> names;
    int fields = 0;
    for (int table : Catalog::BuiltIn().FileTables()) {
        for (const FieldDesc& field : TableFields(static_cast<unsigned>(table))) {
            const ShownField shown = ShowField(table, field, RegulatorImage{});
            names.insert({shown.page, shown.label});
            ++fields;
        }
    }
    EXPECT_EQ(names.size(), fields);
}

TEST_F(SettingsFieldsTest, aFieldShowsAsItsPageShowsIt) {
    const struct {
        int table;
        const char* field;
        const char* text;  // as SetField takes it
        const char* page;
        const char* label;
        const char* value;
    } cases[] = {
        {0, "WaterAt0", "61.5", "Ekviterm", "Teplota vody při 0°C venkovní teploty", "61,50 °C"},
        {4, "ServoRunTime", "120", "REGO", "Doba přeběhu servopohonu (5-1000s)", "120 s"},
        {4, "DeadBand", "-3", "REGO", "Necitlivost (0-10%)", "-3 %"},
        {1, "DecimalPoint", "2", "Snímač 1", "Desetinná tečka", "00.00"},
        {2, "Type", "255", "Snímač 2", "Typ snímače", "-1"},
        {5, "Relay2Mode", "1", "Error", "Nastavení chování relé 2 při error", "Při poruše zapne (ON)"},
        {6, "Filter", "15", "Ostatní", "Nastavení filtru (0 až 15)", "15"},
        {6, "Filter", "16", "Ostatní", "Nastavení filtru (0 až 15)", "16"},
        {6, "Password", "1234", "Ostatní", "Nastavení hesla (0 až 9999)", "●●●●"},
        {7, "Address", "200", "Ostatní", "Adresa regulátoru (0 až 126)", "-56"},
        {17, "Gain", "-2.5", "PID", "Zesílení (±500)", "-2,50"},
        {10, "Shift[2]", "-7.5", "Týdenní režim – Středa", "Úroveň 3: Posuv teploty vody (±50°C)",
         "-7,50 °C"},
        {14, "Minute[0]", "30", "Týdenní režim – Neděle", "Úroveň 1: Minuta posuvu", "30"},
        // The clock, which no settings file holds, as its page shows it; the month and the
        // weekday by their item, counted from one.
        {15, "Hour", "12", "Čas", "Hodiny", "12"},
        {15, "Month", "12", "Čas", "Měsíc", "Prosinec"},
        {15, "Weekday", "1", "Čas", "Den v týdnu", "Pondělí"},
        {15, "Weekday", "0", "Čas", "Den v týdnu", "0"},
        // Filled in by the window itself.
        {4, "AuxWord", "5", "(neviditelné)", "Regulation AuxWord", "5"},
        {7, "AuxWord", "60", "(neviditelné)", "BusAddress AuxWord", "60"},
    };
    for (const auto& c : cases) {
        const FieldDesc* field = FindField(static_cast<unsigned>(c.table), QLatin1String(c.field));
        ASSERT_NE(field, nullptr) << c.field;
        RegulatorImage image{};
        // The address field refuses 200; the byte is set as another field of its type would be.
        if (QLatin1String(c.field) == QLatin1String("Address"))
            image.BusAddress.Address = 200;
        else
            ASSERT_TRUE(SetField(image, *field, QLatin1String(c.text))) << c.field;
        const ShownField shown = ShowField(c.table, *field, image);
        EXPECT_EQ(shown.page, QString::fromUtf8(c.page)) << c.field;
        EXPECT_EQ(shown.label, QString::fromUtf8(c.label)) << c.field;
        EXPECT_EQ(shown.value, QString::fromUtf8(c.value)) << c.field;
    }
}

}  // namespace
