#include "SettingsFields.h"

#include <QStringList>
#include <cstdint>
#include <cstring>

#include "FieldValues.h"
#include "NumberFormat.h"
#include "TableCodec.h"

namespace {

enum class Kind { Decimal, Whole, SignedByte, Choice, Hidden, Secret };

struct Presentation {
    int table;
    const char* field;
    const char* page;
    const char* label;
    Kind kind;
    const char* unit;       // after the value, "" for none
    QStringList choices{};  // Choice: the items by index
};

const QStringList kTypes{QStringLiteral("0-20mA"), QStringLiteral("4-20mA")};
const QStringList kPoints{QStringLiteral("0000."), QStringLiteral("000.0"), QStringLiteral("00.00")};
const QStringList kRelays{QStringLiteral("Bez funkce (no)"), QStringLiteral("Při poruše zapne (ON)"),
                          QStringLiteral("Při poruše vypne (OFF)")};

// The pages' own labels, as the window shows them.
const QList<Presentation>& Presentations() {
    static const QList<Presentation> all{
        {0, "WaterAt0", "Ekviterm", "Teplota vody při 0°C venkovní teploty", Kind::Decimal, "°C"},
        {0, "WaterAt20", "Ekviterm", "Teplota vody při 20°C venkovní teploty", Kind::Decimal, "°C"},
        {1, "Type", "Snímač 1", "Typ snímače", Kind::Choice, "", kTypes},
        {1, "DecimalPoint", "Snímač 1", "Desetinná tečka", Kind::Choice, "", kPoints},
        {1, "RangeStart", "Snímač 1", "Začátek rozsahu (-999 až 9999°C)", Kind::Decimal, "°C"},
        {1, "RangeEnd", "Snímač 1", "Konec rozsahu (-999 až 9999°C)", Kind::Decimal, "°C"},
        {2, "Type", "Snímač 2", "Typ snímače", Kind::Choice, "", kTypes},
        {2, "DecimalPoint", "Snímač 2", "Desetinná tečka", Kind::Choice, "", kPoints},
        {2, "RangeStart", "Snímač 2", "Začátek rozsahu (-999 až 9999°C)", Kind::Decimal, "°C"},
        {2, "RangeEnd", "Snímač 2", "Konec rozsahu (-999 až 9999°C)", Kind::Decimal, "°C"},
        {4, "BaseHeaterDrop", "Regulace ONOF", "Základní ohřívač pokles o (-20 až 0°C)", Kind::Decimal, "°C"},
        {4, "BaseHeaterRise", "Regulace ONOF", "Základní ohřívač překročení o (0 až 20°C)", Kind::Decimal,
         "°C"},
        {4, "PeakHeaterDrop", "Regulace ONOF", "Špičkový ohřívač pokles o (-20 až 0°C)", Kind::Decimal, "°C"},
        {4, "PeakHeaterRise", "Regulace ONOF", "Špičkový ohřívač překročení o (0 až 20°C)", Kind::Decimal,
         "°C"},
        {4,
         "RegulationType",
         "REGO",
         "Volba typu regulace",
         Kind::Choice,
         "",
         {QStringLiteral("Dvoustavová regulace"), QStringLiteral("Třístavová regulace")}},
        {4, "ServoRunTime", "REGO", "Doba přeběhu servopohonu (5-1000s)", Kind::Whole, "s"},
        {4, "DeadBand", "REGO", "Necitlivost (0-10%)", Kind::Whole, "%"},
        {4, "YoutFilter", "REGO", "Filtr YOUT (0-16)", Kind::Whole, ""},
        {5, "Relay1Mode", "Error", "Nastavení chování relé při error (relé 1)", Kind::Choice, "", kRelays},
        {5, "Relay2Mode", "Error", "Nastavení chování relé při error (relé 2)", Kind::Choice, "", kRelays},
        {6, "Filter", "Ostatní", "Nastavení filtru (0 až 15)", Kind::Whole, ""},
        {6, "Password", "Ostatní", "Nastavení hesla (0 až 9999)", Kind::Secret, ""},
        {6,
         "KeypadLock",
         "Ostatní",
         "Klávesnice",
         Kind::Choice,
         "",
         {QStringLiteral("odemčena"), QStringLiteral("zamčena")}},
        {7, "Address", "Ostatní", "Adresa regulátoru (0 až 126)", Kind::SignedByte, ""},
        {17, "Gain", "PID", "Zesílení (±500)", Kind::Decimal, ""},
        {17, "Integral", "PID", "Integrační konstanta (0,01-9999)", Kind::Decimal, ""},
        {17, "Derivative", "PID", "Derivační konstanta (0,01-9999)", Kind::Decimal, ""},
    };
    return all;
}

template <typename T>
T Get(const RegulatorImage& image, const FieldDesc& field) {
    T value;
    std::memcpy(&value, reinterpret_cast<const char*>(&image) + field.offset, sizeof value);
    return value;
}

QString WithUnit(const QString& value, const char* unit) {
    return *unit ? value + QLatin1Char(' ') + QString::fromUtf8(unit) : value;
}

QString Raw(const FieldDesc& field, const RegulatorImage& image) {
    switch (field.type) {
        case FieldType::Byte:
            return QString::number(static_cast<std::int8_t>(Get<std::uint8_t>(image, field)));
        case FieldType::Int16:
            return QString::number(Get<std::int16_t>(image, field));
        case FieldType::Float:
            return FormatFixed(Get<float>(image, field), 2);
    }
    return {};
}

int Index(const FieldDesc& field, const RegulatorImage& image) {
    return field.type == FieldType::Int16 ? Get<std::int16_t>(image, field)
                                          : static_cast<std::int8_t>(Get<std::uint8_t>(image, field));
}

}  // namespace

QString DayCaption(int day) { return day >= 0 && day < 7 ? TablePageName(8 + day) : QString(); }

ShownField ShowField(int table, const FieldDesc& field, const RegulatorImage& image) {
    const QString name = QLatin1String(field.name);
    if (table >= 8 && table <= 14) {
        // "Shift[2]" is the third level's shift.
        const int level = name.mid(name.indexOf(QLatin1Char('[')) + 1, 1).toInt() + 1;
        const QString page = QStringLiteral("Týdenní režim – %1").arg(DayCaption(table - 8));
        if (name.startsWith(QLatin1String("Shift")))
            return {page, QStringLiteral("Úroveň %1: Posuv teploty vody (±50°C)").arg(level),
                    WithUnit(Raw(field, image), "°C")};
        const bool hour = name.startsWith(QLatin1String("Hour"));
        return {page, QStringLiteral("Úroveň %1: %2 posuvu").arg(level).arg(hour ? "Hodina" : "Minuta"),
                Raw(field, image)};
    }
    for (const Presentation& p : Presentations()) {
        if (p.table != table || name != QLatin1String(p.field)) continue;
        QString value;
        if (p.kind == Kind::Choice) {
            const int index = Index(field, image);
            value = index >= 0 && index < p.choices.size() ? p.choices[index] : QString::number(index);
        } else if (p.kind == Kind::Secret) {
            // As the page shows it: a list or a report on paper must not give the keypad away.
            value = QStringLiteral("●●●●");
        } else {
            value = WithUnit(Raw(field, image), p.unit);
        }
        return {QString::fromUtf8(p.page), QString::fromUtf8(p.label), value};
    }
    // Filled in by the window itself, never shown: named as the file names them.
    return {QStringLiteral("(neviditelné)"),
            QStringLiteral("%1 %2").arg(QLatin1String(TableGroupName(table)), name), Raw(field, image)};
}

QList<FieldDifference> Differences(const QList<int>& tables, const RegulatorImage& first,
                                   const RegulatorImage& second) {
    QList<FieldDifference> differences;
    for (int table : tables) {
        for (const FieldDesc& field : TableFields(static_cast<unsigned>(table))) {
            if (SameValue(field, first, second)) continue;
            differences.append(
                {table, &field, ShowField(table, field, first), ShowField(table, field, second).value});
        }
    }
    return differences;
}
