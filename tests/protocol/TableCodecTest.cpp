/*
 * Pins the byte layout of the regulator's tables: hex payloads go through DecodeTable into a
 * RegulatorImage, whose fields are compared with known values, and EncodeTable turns the image
 * back into bytes. The fixture holds one image per test, so an Encode after a decode works on the
 * fields just filled. The last tests generate payloads for a loop over the table numbers, try
 * numbers that have no layout, and check the state a new image starts in.
 */
#include <gtest/gtest.h>

#include <QByteArray>
#include <cstring>

#include "TableCodec.h"

namespace {

QByteArray Hex(const char* text) { return QByteArray::fromHex(text); }

// The pointer aims into the array's own buffer. A temporary passed here lives until the end of the
// full expression, long enough for the DecodeTable call around it, but the pointer must not be
// stored.
const std::uint8_t* Bytes(const QByteArray& a) {
    return reinterpret_cast<const std::uint8_t*>(a.constData());
}

class TableCodecTest : public ::testing::Test {
protected:
    // EncodeTable returns the count of bytes it wrote, and that many are copied out. A table
    // without an encoder returns 0 and gives an empty array.
    QByteArray Encode(unsigned table) {
        std::uint8_t out[256] = {};
        const int n = EncodeTable(table, image, out);
        return QByteArray(reinterpret_cast<const char*>(out), n);
    }
    RegulatorImage image;
};

TEST_F(TableCodecTest, equithermFloatsTravelBigEndian) {
    DecodeTable(0, Bytes(Hex("42A0000041A00000")), image);
    EXPECT_EQ(image.Equitherm.WaterAt0, 80.0f);
    EXPECT_EQ(image.Equitherm.WaterAt20, 20.0f);
    EXPECT_EQ(Encode(0), Hex("42A0000041A00000"));
}

TEST_F(TableCodecTest, regulationMixesFloatsByteAndWords) {
    // Four floats, one byte and four 16-bit words make 25 bytes, so the words start at the odd
    // offset 17. FFFF must come back as -1, which shows that the words are signed.
    const QByteArray payload =
        Hex("C1200000"
            "41A00000"
            "C0000000"
            "3F800000"
            "01"
            "03E8"
            "FFFF"
            "0010"
            "0005");
    DecodeTable(4, Bytes(payload), image);
    EXPECT_EQ(image.Regulation.BaseHeaterDrop, -10.0f);
    EXPECT_EQ(image.Regulation.BaseHeaterRise, 20.0f);
    EXPECT_EQ(image.Regulation.PeakHeaterDrop, -2.0f);
    EXPECT_EQ(image.Regulation.PeakHeaterRise, 1.0f);
    EXPECT_EQ(image.Regulation.RegulationType, 1);
    EXPECT_EQ(image.Regulation.ServoRunTime, 1000);
    EXPECT_EQ(image.Regulation.DeadBand, -1);
    EXPECT_EQ(image.Regulation.YoutFilter, 16);
    EXPECT_EQ(image.Regulation.AuxWord, 5);
    EXPECT_EQ(Encode(4), payload);
}

TEST_F(TableCodecTest, sensorBusAddressClockAndAux19Layouts) {
    DecodeTable(2,
                Bytes(Hex("0102"
                          "C2C80000"
                          "447A0000")),
                image);
    EXPECT_EQ(image.Sensor2.Type, 1);
    EXPECT_EQ(image.Sensor2.DecimalPoint, 2);
    EXPECT_EQ(image.Sensor2.RangeStart, -100.0f);
    EXPECT_EQ(image.Sensor2.RangeEnd, 1000.0f);
    EXPECT_EQ(image.Sensor1.Type, 0) << "table 2 is Sensor2 only";

    // The address takes one byte and the word two, high byte first: 5 and 60 become 05 and 003C.
    image.BusAddress.Address = 5;
    image.BusAddress.AuxWord = 60;
    EXPECT_EQ(Encode(7), Hex("05003C"));

    // The clock is seven plain bytes in image order.
    DecodeTable(15, Bytes(Hex("1E2D0C030F0C1A")), image);
    EXPECT_EQ(image.Clock.Second, 30);
    EXPECT_EQ(image.Clock.Minute, 45);
    EXPECT_EQ(image.Clock.Hour, 12);
    EXPECT_EQ(image.Clock.Weekday, 3);
    EXPECT_EQ(image.Clock.Day, 15);
    EXPECT_EQ(image.Clock.Month, 12);
    EXPECT_EQ(image.Clock.Year, 26);
    EXPECT_EQ(Encode(15), Hex("1E2D0C030F0C1A"));

    DecodeTable(19,
                Bytes(Hex("0A0B"
                          "3F800000"
                          "40000000")),
                image);
    EXPECT_EQ(image.Aux19.Byte1, 10);
    EXPECT_EQ(image.Aux19.Byte2, 11);
    EXPECT_EQ(image.Aux19.Value1, 1.0f);
    EXPECT_EQ(image.Aux19.Value2, 2.0f);
}

TEST_F(TableCodecTest, weekTablesFillTheirOwnDay) {
    const QByteArray day =
        Hex("40A00000"
            "C0A00000"
            "00000000"
            "C1200000"
            "05080F16"
            "1E000000");
    // Table 10 fills Week[2], so table 8 belongs to Week[0]. The days on either side are checked
    // for zeros, to catch an index that is off by one.
    DecodeTable(10, Bytes(day), image);  // Wednesday
    const DayProgram& wednesday = image.Week[2];
    EXPECT_EQ(wednesday.Shift[0], 5.0f);
    EXPECT_EQ(wednesday.Shift[1], -5.0f);
    EXPECT_EQ(wednesday.Shift[3], -10.0f);
    EXPECT_EQ(wednesday.Hour[0], 5);
    EXPECT_EQ(wednesday.Hour[3], 22);
    EXPECT_EQ(wednesday.Minute[0], 30);
    EXPECT_EQ(image.Week[1].Shift[0], 0.0f);
    EXPECT_EQ(image.Week[3].Hour[0], 0);
    EXPECT_EQ(Encode(10), day);
}

TEST_F(TableCodecTest, measurementsDecodeIncludingTheUnshownBytes) {
    // The single byte 7F puts the third float at offset 9. Comparing AuxByte2 with 0x80 needs an
    // unsigned field, since a signed byte would read -128.
    DecodeTable(16,
                Bytes(Hex("42340000"
                          "C0400000"
                          "7F"
                          "42300000"
                          "C0A00000"
                          "80")),
                image);
    EXPECT_EQ(image.Measurements.WaterTemp, 45.0f);
    EXPECT_EQ(image.Measurements.OutdoorTemp, -3.0f);
    EXPECT_EQ(image.Measurements.AuxByte1, 0x7F);
    EXPECT_EQ(image.Measurements.SetpointTemp, 44.0f);
    EXPECT_EQ(image.Measurements.Attenuation, -5.0f);
    EXPECT_EQ(image.Measurements.AuxByte2, 0x80);
}

// Every table with an encoder gives back exactly the payload it decoded, at its listed size.
TEST_F(TableCodecTest, everyEncodableTableRoundTrips) {
    for (unsigned table = 0; table < kTableCount; ++table) {
        // These two cannot round-trip: table 16 decodes but has no encoder, and table 18 has no
        // layout.
        if (table == 16 || table == 18) continue;
        QByteArray payload(TableSizes[table], '\0');
        // Neighbouring bytes differ, for instance 11 22 33 44 at the start of table 0, so a
        // swapped byte order or field shows up in the comparison.
        for (int i = 0; i < payload.size(); ++i) payload[i] = char(0x11 * (i + 1) + table);
        EXPECT_TRUE(DecodeTable(table, Bytes(payload), image)) << "table " << table;
        EXPECT_EQ(Encode(table), payload) << "table " << table;
        int width = 0;
        for (const FieldDesc& field : TableFields(table)) width += FieldWidth(field.type);
        EXPECT_EQ(width, TableSizes[table]) << "table " << table;
    }
}

TEST_F(TableCodecTest, tablesWithoutLayoutReportAndChangeNothing) {
    // A value other than zero makes a decode that merely cleared the image visible too.
    image.Equitherm.WaterAt0 = 1.5f;
    const RegulatorImage before = image;
    const QByteArray payload(32, char(0x5A));
    EXPECT_FALSE(DecodeTable(18, Bytes(payload), image));
    EXPECT_FALSE(DecodeTable(20, Bytes(payload), image));
    EXPECT_EQ(std::memcmp(&before, &image, sizeof image), 0);

    std::uint8_t out[64];
    // The filler is not zero, so that even a written zero byte would be noticed.
    std::memset(out, 0xEE, sizeof out);
    for (unsigned table : {16u, 18u, 20u, 255u}) EXPECT_EQ(EncodeTable(table, image, out), 0);
    for (std::uint8_t b : out) ASSERT_EQ(b, 0xEE) << "no payload byte may be written";
}

TEST_F(TableCodecTest, imageStartsZeroed) {
    const RegulatorImage fresh;
    // Two images could agree on the same default that is not zero, so single fields are compared
    // with 0 as well.
    const RegulatorImage zero{};
    EXPECT_EQ(std::memcmp(&fresh, &zero, sizeof fresh), 0);
    EXPECT_EQ(fresh.Pid.Gain, 0.0f);
    EXPECT_EQ(fresh.Week[6].Minute[3], 0);
}

}  // namespace
