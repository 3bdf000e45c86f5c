#pragma once

#include <QList>
#include <QString>

struct TablesWritten;
struct RegulatorImage;

// What the configuration window says about a write sequence: the part of the window each
// table comes from, and for a sequence that did not end verified, why, with the parts written
// and not written named.

// "Ekviterm", "Regulace ONOF, REGO", "Adresa regulátoru", "Pondělí" …
QString WrittenPartName(int table);

// Empty when every table was written and read back as sent. Otherwise the first line is the
// reason ("Chyba, špatně zadaný rozsah dat", "Chyba při zápisu", or the fields the regulator
// holds otherwise, "regulátor drží 80,00 °C místo 61,50 °C"), then the parts written and not.
QString WriteFailureText(const TablesWritten& result, const QList<int>& tables, const RegulatorImage& sent);
