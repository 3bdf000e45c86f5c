#pragma once

#include <QList>
#include <QString>

#include "Catalog.h"

struct TablesWritten;
struct RegulatorImage;

// What the configuration window says about a write sequence: the part of the window each
// table comes from, and for a sequence that did not end verified, why, with the parts written
// and not written named.

// "Ekviterm", "Regulace ONOF, REGO" (the pages the table's fields stand on), "Adresa
// regulátoru", "Pondělí" …
QString WrittenPartName(int table, const Catalog& catalog = Catalog::BuiltIn());

// Empty when every table was written and read back as sent and none was left out. Otherwise
// the first line is the reason ("Chyba, špatně zadaný rozsah dat", "Chyba při zápisu", the
// fields the regulator holds otherwise, "regulátor drží 80,00 °C místo 61,50 °C", or that the
// regulator stayed at its address), then the parts written and kept, acknowledged and held
// otherwise, not confirmed, and not written; notRead: the parts left out since they were never
// read, named as such.
QString WriteSummaryText(const TablesWritten& result, const QList<int>& tables, const RegulatorImage& sent,
                         const QList<int>& notRead = {}, const Catalog& catalog = Catalog::BuiltIn());
