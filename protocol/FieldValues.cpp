/*
 * Converts single fields of a regulator image to text, number or JSON and back, going by the type
 * and offset in their descriptions. FindField looks a description up by name; the readers fetch
 * the raw bytes through RawField, and SetField checks a text before PutRawField stores it.
 * FieldRange puts SetField's limits into words, so the two have to be changed together.
 */
#include "FieldValues.h"

#include <QCoreApplication>
#include <charconv>
#include <cmath>

#include "Link.h"

// The comparison is case-sensitive, and an unknown name gives null, which the caller has to check
// before using the field.
const FieldDesc* FindField(unsigned table, const QString& name) {
    for (const FieldDesc& field : TableFields(table))
        if (name == QLatin1String(field.name)) return &field;
    return nullptr;
}

QString FieldText(const RegulatorImage& image, const FieldDesc& field) {
    switch (field.type) {
        case FieldType::Byte:
            // Bytes are read as unsigned: one set as -1 comes back as 255.
            return QString::number(RawField<std::uint8_t>(image, field));
        case FieldType::Int16:
            return QString::number(RawField<std::int16_t>(image, field));
        case FieldType::Float: {
            // The shortest text that reads back as the same float.
            char buffer[32];
            const auto result = std::to_chars(buffer, buffer + sizeof buffer, RawField<float>(image, field));
            // to_chars writes no terminating zero, so the length comes from result.ptr.
            return QString::fromLatin1(buffer, result.ptr - buffer);
        }
    }
    return {};
}

double FieldNumber(const RegulatorImage& image, const FieldDesc& field) {
    switch (field.type) {
        case FieldType::Byte:
            return RawField<std::uint8_t>(image, field);
        case FieldType::Int16:
            return RawField<std::int16_t>(image, field);
        case FieldType::Float:
            // Widening keeps the float's exact value, so a stored 0.1 gives about
            // 0.100000001490116; FieldJson goes through the text to give 0.1.
            return RawField<float>(image, field);
    }
    return 0;
}

QString TableText(const RegulatorImage& image, unsigned table) {
    QString text;
    for (const FieldDesc& field : TableFields(table))
        text += QLatin1String(field.name) + QLatin1Char('=') + FieldText(image, field) + QLatin1Char('\n');
    return text;
}

QJsonValue FieldJson(const RegulatorImage& image, const FieldDesc& field) {
    switch (field.type) {
        case FieldType::Byte:
            return RawField<std::uint8_t>(image, field);
        case FieldType::Int16:
            return RawField<std::int16_t>(image, field);
        case FieldType::Float: {
            const float value = RawField<float>(image, field);
            if (!std::isfinite(value)) return QJsonValue();  // JSON has no NaN: null
            return FieldText(image, field).toDouble();
        }
    }
    return {};
}

// Compares bits, not numbers: 0.0 and -0.0 differ, while two NaNs with the same bits are equal.
bool SameValue(const FieldDesc& field, const RegulatorImage& first, const RegulatorImage& second) {
    const auto* a = reinterpret_cast<const char*>(&first) + field.offset;
    const auto* b = reinterpret_cast<const char*>(&second) + field.offset;
    return std::memcmp(a, b, static_cast<std::size_t>(FieldWidth(field.type))) == 0;
}

namespace {
// Compares the description's address, not its contents, so a copied FieldDesc would not be
// recognised as the bus address.
bool IsBusAddress(const FieldDesc& field) { return &field == FindField(7, QStringLiteral("Address")); }
}  // namespace

// English, as the command-line tool prints it; a window shows it in its own language.
QString FieldRange(const FieldDesc& field) {
    // Tested before the type, whose wider byte range would otherwise be given for the bus address.
    if (IsBusAddress(field))
        return QCoreApplication::translate("FieldValues", "0 to %1").arg(Link::kHighestStation);
    switch (field.type) {
        case FieldType::Byte:
            return QCoreApplication::translate("FieldValues", "-128 to 255");
        case FieldType::Int16:
            return QCoreApplication::translate("FieldValues", "-32768 to 32767");
        case FieldType::Float:
            return QCoreApplication::translate("FieldValues", "a finite number");
    }
    return {};
}

bool SetField(RegulatorImage& image, const FieldDesc& field, const QString& text) {
    bool ok = false;
    switch (field.type) {
        case FieldType::Byte: {
            const int value = text.toInt(&ok, 10);
            // The range is checked while the value is still an int; after the cast 256 would have
            // become 0. Negative values are let in as the signed reading of a byte, -128 being
            // stored as 128.
            if (!ok || value < -128 || value > 255) return false;
            // The bus address is narrower than its type: -1 passes the byte test above but is
            // refused here.
            if (IsBusAddress(field) && (value < 0 || value > Link::kHighestStation)) return false;
            PutRawField(image, field, static_cast<std::uint8_t>(value));
            return true;
        }
        case FieldType::Int16: {
            const int value = text.toInt(&ok, 10);
            if (!ok || value < -32768 || value > 32767) return false;
            PutRawField(image, field, static_cast<std::int16_t>(value));
            return true;
        }
        case FieldType::Float: {
            const float value = text.toFloat(&ok);
            // The texts "nan" and "inf" convert successfully, so ok alone would let them into the
            // image.
            if (!ok || !std::isfinite(value)) return false;
            PutRawField(image, field, value);
            return true;
        }
    }
    return false;
}
