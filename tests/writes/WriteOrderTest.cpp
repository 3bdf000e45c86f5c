// The one verified write as its callers use it: the fields named set on what the regulator
// holds, or whole tables from the window's image; written, read back and compared; the first
// table not verified ends it; a journal record for each field it changed.
#include <gtest/gtest.h>

#include <QDateTime>

#include "FieldValues.h"
#include "Link.h"
#include "ScriptedLine.h"
#include "ScriptedRegulator.h"
#include "WireBytes.h"
#include "WriteOrder.h"

namespace {

// Runs WriteVerified over a scripted line whose frames a scripted regulator answers, then checks
// three things against each other: the frames sent, the outcome returned and the journal records
// in it. Orders built with Named read the table first and change the given fields on top; orders
// built with Whole start with the write, taking values from an image. The hooks of an order, such
// as stop and acknowledged, let a test step in or count between frames.
constexpr int kRead = 1;
constexpr int kWrite = 2;

class WriteOrderTest : public ::testing::Test {
protected:
    // Table 0 starts as two big-endian floats, 80 and 20, which the link decodes as WaterAt0 and
    // WaterAt20. The responder captures this, so it works on the fixture's own regulator and tests
    // can change that regulator's behaviour before they write.
    WriteOrderTest() {
        line.respond = [this](const QByteArray& frame) { return regulator.Answer(frame); };
        regulator.tables[0] = BigEndianBytes(80.0f) + BigEndianBytes(20.0f);
        link.SetDestAddress(0);
    }

    // The command and table of every frame sent, in order.
    [[nodiscard]] QList<std::pair<int, int>> Sent() const {
        // Byte 7 of a frame is compared as the command and byte 8 as the table. Going through
        // uint8_t keeps a byte above 127 from coming out negative where char is signed: 200 would
        // otherwise read as -56.
        QList<std::pair<int, int>> sent;
        for (const QByteArray& frame : line.writes)
            sent.append({std::uint8_t(frame.at(7)), std::uint8_t(frame.at(8))});
        return sent;
    }

    static BackupFile::Fields WaterAt0(const char* value) {
        return {{FindField(0, QStringLiteral("WaterAt0")), QString::fromLatin1(value)}};
    }

    ScriptedRegulator regulator;
    ScriptedLine line;
    RegulatorImage image{};
    // Built from line and image, so it has to be declared after both.
    Link link{line, image};
};

TEST_F(WriteOrderTest, namedFieldsGoOutOnWhatTheRegulatorHoldsAndAreRecordedWithTheirSource) {
    WriteOrder order = WriteOrder::Named(0, WaterAt0("61.5"));
    order.common.source = QStringLiteral("cli");
    order.common.who = QStringLiteral("technik");
    order.common.port = QStringLiteral("/dev/ttyUSB0");
    order.common.address = 0;
    order.common.type = QStringLiteral("RVK 3");
    // Taken before the write, so that the record's time can be bracketed between this moment and
    // the one after.
    const QDateTime started = QDateTime::currentDateTime();
    const WriteOutcome outcome = WriteVerified(link, order);

    // The first read fetches what the regulator holds, the second reads back what was written.
    EXPECT_EQ(Sent(), (QList<std::pair<int, int>>{{kRead, 0}, {kWrite, 0}, {kRead, 0}}));
    EXPECT_TRUE(outcome.verified);
    // -1 stands for no table, since 0 is a real table number.
    EXPECT_EQ(outcome.unreadTable, -1);
    EXPECT_EQ(outcome.failedTable, -1);
    ASSERT_EQ(outcome.writes.size(), 1);
    EXPECT_TRUE(outcome.writes[0].Verified());
    EXPECT_EQ(outcome.before.Equitherm.WaterAt0, 80.0f);
    EXPECT_EQ(outcome.sent.Equitherm.WaterAt0, 61.5f);
    EXPECT_EQ(outcome.sent.Equitherm.WaterAt20, 20.0f) << "a field not named keeps what was read";
    EXPECT_EQ(regulator.tables[0], BigEndianBytes(61.5f) + BigEndianBytes(20.0f));

    ASSERT_EQ(outcome.records.size(), 1) << "WaterAt20 did not change";
    const JournalRecord& r = outcome.records[0];
    EXPECT_EQ(r.field, QStringLiteral("WaterAt0"));
    EXPECT_EQ(r.table, 0);
    EXPECT_EQ(r.oldValue.toDouble(), 80.0);
    EXPECT_EQ(r.newValue.toDouble(), 61.5);
    EXPECT_TRUE(r.verified);
    EXPECT_TRUE(r.acknowledged);
    EXPECT_EQ(r.source, QStringLiteral("cli"));
    EXPECT_EQ(r.who, QStringLiteral("technik"));
    EXPECT_EQ(r.port, QStringLiteral("/dev/ttyUSB0"));
    EXPECT_EQ(r.type, QStringLiteral("RVK 3"));
    EXPECT_GE(r.time, started);
    EXPECT_LE(r.time, QDateTime::currentDateTime());
}

TEST_F(WriteOrderTest, aTableNotReadBeforeWritingIsNotSent) {
    regulator.silentReadTable = 0;
    const WriteOutcome outcome = WriteVerified(link, WriteOrder::Named(0, WaterAt0("61.5")));
    EXPECT_EQ(outcome.unreadTable, 0);
    EXPECT_FALSE(outcome.verified);
    EXPECT_TRUE(outcome.writes.isEmpty());
    EXPECT_TRUE(outcome.records.isEmpty());
    EXPECT_EQ(regulator.writesSeen, 0);
    // The number of read attempts is left open; what matters is that no write is among them.
    for (const auto& [command, table] : Sent()) EXPECT_EQ(command, kRead);
}

// The bridge serves its broker there: after the read, before the write, and whatever it does to
// the destination, the write goes where the read went.
TEST_F(WriteOrderTest, theCallBetweenTheReadAndTheWriteComesBetweenThem) {
    WriteOrder order = WriteOrder::Named(0, WaterAt0("61.5"));
    // Starts at a value no count can have, so the check for 1 also proves that the call was made.
    qsizetype sentBefore = -1;
    order.betweenReadAndWrite = [&] {
        sentBefore = line.writes.size();
        // Moves the link to another destination in the middle of the order; the write must still
        // go to 0, and the link must be back at 0 afterwards.
        link.SetDestAddress(9);
    };
    const WriteOutcome outcome = WriteVerified(link, order);
    EXPECT_EQ(sentBefore, 1);
    EXPECT_TRUE(outcome.verified);
    EXPECT_EQ(link.GetDestAddress(), 0);
}

// The window's write: each table's group from its image, the first table not verified ending it.
TEST_F(WriteOrderTest, theFirstTableNotVerifiedEndsAWholeWrite) {
    regulator.refuseTable = 17;
    RegulatorImage values{};
    values.Equitherm = {61.5f, 20.0f};
    RegulatorImage before{};
    // Only WaterAt0 differs from the values to write, 80 against 61.5, so table 0 gives one record
    // although both of its fields are sent.
    before.Equitherm = {80.0f, 20.0f};
    WriteOrder order = WriteOrder::Whole({0, 17, 9}, values, before, {0});
    int acknowledged = 0;
    order.acknowledged = [&] { ++acknowledged; };
    const WriteOutcome outcome = WriteVerified(link, order);

    const QList<std::pair<int, int>> sent = Sent();
    // Table 0 is written and read back before 17 is tried. Just the first three frames are fixed
    // here; the two checks below rule out particular later ones.
    EXPECT_EQ(sent.first(3), (QList<std::pair<int, int>>{{kWrite, 0}, {kRead, 0}, {kWrite, 17}}));
    EXPECT_FALSE(sent.contains({kRead, 17})) << "nothing read back after a refusal";
    EXPECT_FALSE(sent.contains({kWrite, 9})) << "nothing sent after the refused table";
    EXPECT_FALSE(outcome.verified);
    EXPECT_EQ(outcome.failedTable, 17);
    // Table 17 has an entry although it was refused, while 9, never reached, has none.
    ASSERT_EQ(outcome.writes.size(), 2);
    EXPECT_EQ(outcome.writes[1].ackStatus, Link::kFcAckRefused);
    // Counts table 0 alone: a refusal does not call the hook.
    EXPECT_EQ(acknowledged, 1);
    ASSERT_EQ(outcome.records.size(), 1) << "a refused table changed nothing";
    EXPECT_EQ(outcome.records[0].field, QStringLiteral("WaterAt0"));
    EXPECT_EQ(outcome.records[0].oldValue.toDouble(), 80.0);
}

TEST_F(WriteOrderTest, whereTheOldValuesAreNotKnownEveryFieldIsRecordedWithoutOne) {
    RegulatorImage values{};
    values.Equitherm = {61.5f, 20.0f};
    // With no earlier image given there is nothing to compare with, so both fields of table 0 are
    // recorded, each with a null old value.
    const WriteOutcome outcome = WriteVerified(link, WriteOrder::Whole({0}, values));
    EXPECT_TRUE(outcome.verified);
    ASSERT_EQ(outcome.records.size(), 2);
    for (const JournalRecord& r : outcome.records) EXPECT_TRUE(r.oldValue.isNull()) << r.field.toStdString();
}

// A cancelled window job: the tables written so far stay written and recorded, no further one
// is sent.
TEST_F(WriteOrderTest, aStopEndsTheWriteBeforeTheNextTable) {
    RegulatorImage values{};
    values.Equitherm = {61.5f, 20.0f};
    WriteOrder order = WriteOrder::Whole({0, 9}, values);
    int asked = 0;
    // Answers false when first asked and true from the second time on, so table 0 goes through and
    // the order ends before table 9.
    order.stop = [&] { return ++asked > 1; };
    const WriteOutcome outcome = WriteVerified(link, order);
    EXPECT_TRUE(outcome.stopped);
    EXPECT_FALSE(outcome.verified);
    // A stop is not a failure: the outcome is unverified, yet no table is named as failed.
    EXPECT_EQ(outcome.failedTable, -1);
    EXPECT_EQ(outcome.writes.size(), 1);
    EXPECT_EQ(Sent(), (QList<std::pair<int, int>>{{kWrite, 0}, {kRead, 0}}));
    EXPECT_EQ(outcome.records.size(), 2);
}

}  // namespace
