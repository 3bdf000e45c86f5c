#pragma once

#include <QString>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "RegulatorImage.h"

inline constexpr int kTableCount = 20;

// Payload length in bytes of each data table.
inline constexpr std::array<std::uint8_t, kTableCount> TableSizes{8,  10, 10, 12, 25, 5, 6,  3,  24, 24,
                                                                  24, 24, 24, 24, 24, 7, 18, 12, 6,  10};

enum class FieldType { Byte, Int16, Float };

// One field of a table: its name in RegulatorImage, its type and where it lives in the image.
// A table's fields, in wire order, are its layout: walked one way to decode, the other to encode.
struct FieldDesc {
    const char* name;
    FieldType type;
    std::size_t offset;
};

// Bytes a field takes on the wire.
constexpr int FieldWidth(FieldType type) {
    return type == FieldType::Byte ? 1 : type == FieldType::Int16 ? 2 : 4;
}

// The image group a table fills, "Equitherm" … "Week[0]" …; empty for table 18 and above 19.
const char* TableGroupName(unsigned table);

// The fields of a table in wire order; empty for table 18 and numbers above 19.
std::span<const FieldDesc> TableFields(unsigned table);

// Fills the table's group in image from a received payload of TableSizes[table] bytes. False for
// table 18 and numbers above 19, which have no layout: nothing changes.
bool DecodeTable(unsigned table, const std::uint8_t* payload, RegulatorImage& image);

// Writes the table's group in wire form to out and returns the number of bytes written; 0 for the
// tables that are never written (16, 18, above 19), which write nothing.
int EncodeTable(unsigned table, const RegulatorImage& image, std::uint8_t* out);

// Copies the group a table fills from one image to the other; nothing for table 18 and numbers
// above 19.
void CopyTableGroup(unsigned table, const RegulatorImage& from, RegulatorImage& to);
