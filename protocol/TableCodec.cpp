/*
 * Converts table payloads to and from the regulator image by walking lists of field descriptors.
 * The order of a list is the order on the wire, while each descriptor's offset says where the
 * field sits in the image, so padding in the structs never reaches the wire. Decoding, encoding
 * and copying between images all follow the same lists, which keeps the directions in step. The
 * link decodes an accepted answer's payload from its eighth byte and encodes straight into the
 * frame it is about to send.
 */
#include "TableCodec.h"

#include <QCoreApplication>
#include <cstring>

namespace {

// The three codec steps. Each copies one field between image and wire, reversing the byte
// order of multi-byte values (the wire is big-endian), and returns the next wire position.
// Reversal is its own inverse, so the same step serves both directions.
int CopyReversed32(std::uint8_t* dst, const std::uint8_t* src, int pos) {
    // The bytes 41 20 00 00 from the wire become 00 00 20 41, which a little-endian host reads as
    // 10.0. The swap is unconditional, so it relies on such a host, and dst and src must not
    // overlap.
    for (int i = 0; i < 4; ++i) dst[i] = src[3 - i];
    return pos + 4;
}

int CopyReversed16(std::uint8_t* dst, const std::uint8_t* src, int pos) {
    // The bytes 01 2C from the wire are stored as 2C 01, that is 300.
    dst[0] = src[1];
    dst[1] = src[0];
    return pos + 2;
}

int CopyByte(std::uint8_t* dst, const std::uint8_t* src, int pos) {
    dst[0] = src[0];
    return pos + 1;
}

// Callers pass dst and src already moved to the field; pos is only advanced by the field's width,
// never used to index.
int CopyField(FieldType type, std::uint8_t* dst, const std::uint8_t* src, int pos) {
    switch (type) {
        case FieldType::Byte:
            return CopyByte(dst, src, pos);
        case FieldType::Int16:
            return CopyReversed16(dst, src, pos);
        case FieldType::Float:
            return CopyReversed32(dst, src, pos);
    }
    // Only a value outside the three types gets here; it copies nothing and leaves the position
    // alone.
    return pos;
}

// Offsets of members inside the image; the designators name nested members and array elements,
// which offsetof takes only as they stand, unparenthesised.
// NOLINTBEGIN(bugprone-macro-parentheses)
#define FIELD(group, member, type) \
    FieldDesc { #member, FieldType::type, offsetof(RegulatorImage, group.member) }
// The index is spelled into the name as well, so element 0 of Shift is called "Shift[0]".
#define ELEMENT(group, member, index, type) \
    FieldDesc { #member "[" #index "]", FieldType::type, offsetof(RegulatorImage, group.member[index]) }
// NOLINTEND(bugprone-macro-parentheses)

const FieldDesc kEquitherm[] = {FIELD(Equitherm, WaterAt0, Float), FIELD(Equitherm, WaterAt20, Float)};

const FieldDesc kSensor1[] = {FIELD(Sensor1, Type, Byte), FIELD(Sensor1, DecimalPoint, Byte),
                              FIELD(Sensor1, RangeStart, Float), FIELD(Sensor1, RangeEnd, Float)};

const FieldDesc kSensor2[] = {FIELD(Sensor2, Type, Byte), FIELD(Sensor2, DecimalPoint, Byte),
                              FIELD(Sensor2, RangeStart, Float), FIELD(Sensor2, RangeEnd, Float)};

const FieldDesc kAux3[] = {FIELD(Aux3, Value1, Float), FIELD(Aux3, Value2, Float),
                           FIELD(Aux3, Value3, Float)};

// 25 bytes on the wire, the longest layout here: four floats, one byte and four 16-bit values.
const FieldDesc kRegulation[] = {
    FIELD(Regulation, BaseHeaterDrop, Float), FIELD(Regulation, BaseHeaterRise, Float),
    FIELD(Regulation, PeakHeaterDrop, Float), FIELD(Regulation, PeakHeaterRise, Float),
    FIELD(Regulation, RegulationType, Byte),  FIELD(Regulation, ServoRunTime, Int16),
    FIELD(Regulation, DeadBand, Int16),       FIELD(Regulation, YoutFilter, Int16),
    FIELD(Regulation, AuxWord, Int16)};

const FieldDesc kErrorRelays[] = {FIELD(ErrorRelays, Relay1Mode, Byte), FIELD(ErrorRelays, Relay2Mode, Byte),
                                  ELEMENT(ErrorRelays, AuxBytes, 0, Byte),
                                  ELEMENT(ErrorRelays, AuxBytes, 1, Byte),
                                  ELEMENT(ErrorRelays, AuxBytes, 2, Byte)};

const FieldDesc kOtherSettings[] = {
    FIELD(OtherSettings, Filter, Int16), FIELD(OtherSettings, Password, Int16),
    FIELD(OtherSettings, KeypadLock, Byte), FIELD(OtherSettings, AuxByte, Byte)};

const FieldDesc kBusAddress[] = {FIELD(BusAddress, Address, Byte), FIELD(BusAddress, AuxWord, Int16)};

// The day number is pasted into the array's name and also picks the element of Week. All four
// hours precede all four minutes on the wire, 24 bytes in total.
#define DAY(d)                                                                                         \
    const FieldDesc kDay##d[] = {ELEMENT(Week[d], Shift, 0, Float), ELEMENT(Week[d], Shift, 1, Float), \
                                 ELEMENT(Week[d], Shift, 2, Float), ELEMENT(Week[d], Shift, 3, Float), \
                                 ELEMENT(Week[d], Hour, 0, Byte),   ELEMENT(Week[d], Hour, 1, Byte),   \
                                 ELEMENT(Week[d], Hour, 2, Byte),   ELEMENT(Week[d], Hour, 3, Byte),   \
                                 ELEMENT(Week[d], Minute, 0, Byte), ELEMENT(Week[d], Minute, 1, Byte), \
                                 ELEMENT(Week[d], Minute, 2, Byte), ELEMENT(Week[d], Minute, 3, Byte)};
DAY(0)
DAY(1)
DAY(2)
DAY(3)
DAY(4)
DAY(5)
DAY(6)

// The clock travels as seven plain bytes in image order.
const FieldDesc kClock[] = {FIELD(Clock, Second, Byte), FIELD(Clock, Minute, Byte),
                            FIELD(Clock, Hour, Byte),   FIELD(Clock, Weekday, Byte),
                            FIELD(Clock, Day, Byte),    FIELD(Clock, Month, Byte),
                            FIELD(Clock, Year, Byte)};

// The single byte after two floats puts SetpointTemp at wire position 9, unaligned, which is why
// fields are copied byte by byte.
const FieldDesc kMeasurements[] = {
    FIELD(Measurements, WaterTemp, Float),   FIELD(Measurements, OutdoorTemp, Float),
    FIELD(Measurements, AuxByte1, Byte),     FIELD(Measurements, SetpointTemp, Float),
    FIELD(Measurements, Attenuation, Float), FIELD(Measurements, AuxByte2, Byte)};

const FieldDesc kPid[] = {FIELD(Pid, Gain, Float), FIELD(Pid, Integral, Float),
                          FIELD(Pid, Derivative, Float)};

const FieldDesc kAux19[] = {FIELD(Aux19, Byte1, Byte), FIELD(Aux19, Byte2, Byte), FIELD(Aux19, Value1, Float),
                            FIELD(Aux19, Value2, Float)};

// Indexed by table number, so the order must not change. Table 18 has an empty list, which makes
// decoding it return false.
const std::span<const FieldDesc> kTables[kTableCount] = {
    kEquitherm,  kSensor1, kSensor2,      kAux3, kRegulation, kErrorRelays, kOtherSettings,
    kBusAddress, kDay0,    kDay1,         kDay2, kDay3,       kDay4,        kDay5,
    kDay6,       kClock,   kMeasurements, kPid,  {},          kAux19};

// Runs parallel to kTables: an entry added or moved in one must be matched in the other.
const char* const kGroupNames[kTableCount] = {
    "Equitherm",  "Sensor1", "Sensor2",      "Aux3",    "Regulation", "ErrorRelays", "OtherSettings",
    "BusAddress", "Week[0]", "Week[1]",      "Week[2]", "Week[3]",    "Week[4]",     "Week[5]",
    "Week[6]",    "Clock",   "Measurements", "Pid",     "",           "Aux19"};

// Table 16 has a layout but is read only; table 18 has none.
bool Encodable(unsigned table) { return table < kTableCount && table != 16 && table != 18; }

}  // namespace

const char* TableGroupName(unsigned table) { return table < kTableCount ? kGroupNames[table] : ""; }

std::span<const FieldDesc> TableFields(unsigned table) {
    if (table >= kTableCount) return {};
    return kTables[table];
}

// Takes no payload length: the caller must supply as many bytes as the table's fields add up to.
// On false the image is untouched.
bool DecodeTable(unsigned table, const std::uint8_t* payload, RegulatorImage& image) {
    const auto fields = TableFields(table);
    if (fields.empty()) return false;
    auto* base = reinterpret_cast<std::uint8_t*>(&image);
    int pos = 0;
    for (const FieldDesc& f : fields) pos = CopyField(f.type, base + f.offset, payload + pos, pos);
    return true;
}

// Returns the number of bytes written, or 0 with out untouched for a table that can't be written.
// There is no bound on out, so it must have room for the whole layout. The link places the
// checksum by this count but takes LE from TableSizes, so a layout and its size entry must agree.
int EncodeTable(unsigned table, const RegulatorImage& image, std::uint8_t* out) {
    if (!Encodable(table)) return 0;
    const auto* base = reinterpret_cast<const std::uint8_t*>(&image);
    int pos = 0;
    for (const FieldDesc& f : TableFields(table)) pos = CopyField(f.type, out + pos, base + f.offset, pos);
    return pos;
}

// Both images hold host order, so the bytes are copied unreversed. Other groups in the target keep
// their values, and a table without fields copies nothing; table 16 can be copied although it
// can't be encoded.
void CopyTableGroup(unsigned table, const RegulatorImage& from, RegulatorImage& to) {
    for (const FieldDesc& field : TableFields(table))
        std::memcpy(reinterpret_cast<std::uint8_t*>(&to) + field.offset,
                    reinterpret_cast<const std::uint8_t*>(&from) + field.offset, FieldWidth(field.type));
}
