#pragma once

#include <QJsonValue>
#include <QString>
#include <cstring>

#include "RegulatorImage.h"
#include "TableCodec.h"

// Reading and setting single image fields by their descriptions, for the command line.
// Texts use the C locale: a point as decimal separator, so scripts read the same everywhere.

const FieldDesc* FindField(unsigned table, const QString& name);

// The field's bytes as the type T it has in the image.
template <typename T>
T RawField(const RegulatorImage& image, const FieldDesc& field) {
    T value;
    std::memcpy(&value, reinterpret_cast<const char*>(&image) + field.offset, sizeof value);
    return value;
}

template <typename T>
void PutRawField(RegulatorImage& image, const FieldDesc& field, T value) {
    std::memcpy(reinterpret_cast<char*>(&image) + field.offset, &value, sizeof value);
}

QString FieldText(const RegulatorImage& image, const FieldDesc& field);
// The field's value as a number of its type, a byte from 0 to 255 as FieldText gives it.
double FieldNumber(const RegulatorImage& image, const FieldDesc& field);
QJsonValue FieldJson(const RegulatorImage& image, const FieldDesc& field);

// All fields of a table as NAME=VALUE lines, in wire order.
QString TableText(const RegulatorImage& image, unsigned table);

// The two images hold the same bytes in the field.
bool SameValue(const FieldDesc& field, const RegulatorImage& first, const RegulatorImage& second);

// False, changing nothing, when the text is no value of the field's type: a finite float, a
// whole number from -32768 to 32767, or a byte from -128 to 255; the bus address only 0 to 126,
// the addresses the program can reach.
bool SetField(RegulatorImage& image, const FieldDesc& field, const QString& text);

// What SetField takes for the field, as a text: "0 to 126", "-128 to 255", "a finite number".
QString FieldRange(const FieldDesc& field);
