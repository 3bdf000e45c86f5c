#pragma once

#include <QList>
#include <QString>

#include "BackupFile.h"
#include "Catalog.h"
#include "RegulatorImage.h"

struct FieldDesc;

// A settings-file field as the configuration window shows it: the page it stands on, its label
// there, and its value in the regional format with its unit (a selection by its item's text).
struct ShownField {
    QString page;
    QString label;
    QString value;
};

ShownField ShowField(int table, const FieldDesc& field, const RegulatorImage& image,
                     const Catalog& catalog = Catalog::BuiltIn());
// The page ShowField names for the fields the window fills in itself and never shows.
QString HiddenPage();

// The weekly programme's day as its tab names it; 0 is Monday.
QString DayCaption(int day);

// A field whose value differs between two images, as the window shows each side.
struct FieldDifference {
    int table;
    const FieldDesc* field;
    ShownField first;
    QString second;  // the second image's value, shown the same way
};

// The fields of the file's tables whose values differ between the two images, in file order.
QList<FieldDifference> Differences(const QList<int>& tables, const RegulatorImage& first,
                                   const RegulatorImage& second, const Catalog& catalog = Catalog::BuiltIn());
