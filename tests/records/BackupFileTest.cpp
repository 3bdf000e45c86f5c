/*
 * Checks the backup file's text in both directions: BackupFile::Text writes an image and its
 * origin, Parse reads the bytes back, and the values then reach a zeroed image through SetField or
 * Apply. SomeImage and SomeOrigin supply the fixed input that the tests share. The comment lines
 * about the origin are compared as text, while the settings are compared as values after the round
 * trip.
 */
#include <gtest/gtest.h>

#include <QStringEncoder>
#include <QTimeZone>

#include "BackupFile.h"
#include "FieldValues.h"

namespace {

RegulatorImage SomeImage() {
    RegulatorImage image{};
    // 71.25 and -4.5 are exact in binary, so the tests can compare the floats with plain equality
    // after the trip through text.
    image.Equitherm.WaterAt0 = 71.25f;
    image.Regulation.ServoRunTime = 120;
    image.Week[3].Shift[2] = -4.5f;
    image.BusAddress.Address = 9;
    return image;
}

BackupFile::Origin SomeOrigin() {
    BackupFile::Origin origin;
    origin.program = QStringLiteral("Kalvetra 1.0");
    // The fixed offset of 3600 seconds gives +01:00 whatever time zone the computer running the
    // test is in.
    origin.time = QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9), QTimeZone(3600));
    origin.address = 9;
    return origin;
}

TEST(BackupFileText, saysWhichTextsTheRegulatorDidNotGive) {
    BackupFile::Origin origin = SomeOrigin();
    // The type text is left unassigned, which is what produces the "no answer" wording.
    origin.versionText = QStringLiteral("Verze 2");
    const QString text = QString::fromUtf8(BackupFile::Text(SomeImage(), origin));
    EXPECT_TRUE(text.contains(QStringLiteral("\n# regulator type: (no answer from the regulator)\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("\n# regulator version: Verze 2\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("\n# time: 2024-03-05T14:07:09+01:00 (")));
    EXPECT_TRUE(text.contains(QStringLiteral("\n# bus address: 9\n")));
}

// A text with line breaks would otherwise end its comment and leave a damaged line behind.
TEST(BackupFileText, readsBackWhateverTheTextsHold) {
    BackupFile::Origin origin = SomeOrigin();
    origin.typeText = QStringLiteral("ZORVAN\n[table 0]\r\nWaterAt0=1\tx");
    // An empty text that was assigned counts as an answer and leaves its comment line blank,
    // unlike a text that was never assigned.
    origin.versionText = QString();
    const QByteArray bytes = BackupFile::Text(SomeImage(), origin);
    EXPECT_TRUE(bytes.contains("\n# regulator type: ZORVAN [table 0] WaterAt0=1 x\n"));
    EXPECT_TRUE(bytes.contains("\n# regulator version: \n"));

    BackupFile file;
    QString error;
    ASSERT_TRUE(file.Parse(bytes, error)) << error.toStdString();
    EXPECT_EQ(file.tables(), Catalog::BuiltIn().FileTables());
    RegulatorImage read{};
    // Values go in one by one, so a text that SetField refuses stops the test at that field.
    for (int table : file.tables())
        for (const auto& [field, value] : file.fields(table)) ASSERT_TRUE(SetField(read, *field, value));
    EXPECT_EQ(read.Equitherm.WaterAt0, 71.25f);
    EXPECT_EQ(read.Regulation.ServoRunTime, 120);
    EXPECT_EQ(read.Week[3].Shift[2], -4.5f);
    EXPECT_EQ(read.BusAddress.Address, 9);
}

// As Windows editors save it: UTF-8 with a byte order mark, or UTF-16 with one; UTF-16 without
// one is said to be no text, never read as an empty file.
TEST(BackupFileText, isReadWithAByteOrderMarkAndUtf16IsReadOrReported) {
    const QByteArray utf8 = BackupFile::Text(SomeImage(), SomeOrigin());
    const QString text = QString::fromUtf8(utf8);
    const auto utf16 = [&text](QStringEncoder::Encoding encoding, bool mark) {
        QStringEncoder encode(encoding,
                              mark ? QStringEncoder::Flag::WriteBom : QStringEncoder::Flag::Default);
        return QByteArray(encode(text));
    };
    struct Case {
        const char* name;
        QByteArray bytes;
        bool read;
    };
    // In UTF-16 an ASCII character is its own byte and a zero byte, both valid UTF-8. Decoding as
    // UTF-8 alone would therefore not reject the last case.
    for (const Case& c : {Case{"utf8WithMark", "\xEF\xBB\xBF" + utf8, true},
                          Case{"utf16LittleEndian", utf16(QStringEncoder::Utf16LE, true), true},
                          Case{"utf16BigEndian", utf16(QStringEncoder::Utf16BE, true), true},
                          Case{"utf16WithoutMark", utf16(QStringEncoder::Utf16LE, false), false}}) {
        BackupFile file;
        QString error;
        EXPECT_EQ(file.Parse(c.bytes, error), c.read) << c.name << ": " << error.toStdString();
        if (!c.read) {
            EXPECT_TRUE(error.contains(QStringLiteral("UTF-16"))) << c.name;
            continue;
        }
        // The image starts at zero, so 71.25 can only have come from the file.
        RegulatorImage read{};
        file.Apply(read);
        EXPECT_EQ(read.Equitherm.WaterAt0, 71.25f) << c.name;
    }
}

}  // namespace
