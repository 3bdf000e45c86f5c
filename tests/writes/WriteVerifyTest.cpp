// Writes read back: what the regulator holds against what was sent, the bus address followed
// only where the regulator answers, and the records of what changed.
#include <gtest/gtest.h>

#include "Link.h"
#include "ScriptedLine.h"
#include "ScriptedRegulator.h"
#include "WireBytes.h"
#include "WriteVerify.h"

namespace {

// Runs WriteAndVerify and ChangeRecords against a scripted regulator, with no real port. The
// link's frames go through line to regulator.Answer, and the tests then check the returned
// VerifiedWrite, the link's address and image, and the frames kept in line.writes. Each test
// starts with the link at address 0 and table 0 holding 80.0 and 20.0. The regulator's switches
// make it refuse, forget, stay silent or keep its address; a switch stays set until the test
// changes it, so the order of steps within a test matters.
class WriteVerifyTest : public ::testing::Test {
protected:
    WriteVerifyTest() {
        line.respond = [this](const QByteArray& frame) { return regulator.Answer(frame); };
        // Two big-endian floats, WaterAt0 first. The 80.0 is what a read-back finds when a write
        // of 61.5 was not kept.
        regulator.tables[0] = BigEndianBytes(80.0f) + BigEndianBytes(20.0f);
        link.SetDestAddress(0);
    }
    ScriptedRegulator regulator;
    ScriptedLine line;
    RegulatorImage image{};
    // Declared after line and image because it is built from them. The tests set fields in image
    // and the link sends them from there.
    Link link{line, image};
};

TEST_F(WriteVerifyTest, aWriteTheRegulatorKeepsIsVerified) {
    image.Equitherm.WaterAt0 = 61.5f;
    image.Equitherm.WaterAt20 = 20.0f;
    const VerifiedWrite w = WriteAndVerify(link, 0);
    EXPECT_TRUE(w.acknowledged);
    EXPECT_TRUE(w.readBack);
    EXPECT_TRUE(w.mismatches.isEmpty());
    EXPECT_TRUE(w.Verified());
    EXPECT_EQ(w.answeredAt, 0);
    ASSERT_EQ(line.writes.size(), 2) << "the write and one read";
    // Byte 7 of an SD2 request is the command, 1 for a read and 2 for a write, so this proves the
    // second frame is the read-back.
    EXPECT_EQ(std::uint8_t(line.writes.at(1).at(7)), 1);
}

TEST_F(WriteVerifyTest, aValueTheRegulatorDidNotKeepIsNamedWithBothValues) {
    // The regulator acknowledges table 0 but goes on holding the old values, so only the read-back
    // can tell.
    regulator.forgetTable = 0;
    image.Equitherm.WaterAt0 = 61.5f;
    // Equal to what the regulator already holds, so the lost write gives one mismatch and not two.
    image.Equitherm.WaterAt20 = 20.0f;
    const VerifiedWrite w = WriteAndVerify(link, 0);
    EXPECT_TRUE(w.acknowledged);
    EXPECT_FALSE(w.Verified());
    ASSERT_EQ(w.mismatches.size(), 1);
    EXPECT_STREQ(w.mismatches[0].field->name, "WaterAt0");
    EXPECT_EQ(w.mismatches[0].sent.toDouble(), 61.5);
    EXPECT_EQ(w.mismatches[0].held.toDouble(), 80.0);
    // The read-back overwrites the 61.5 set above. A caller who needs the sent values afterwards
    // has to copy the image before the write.
    EXPECT_EQ(link.Image().Equitherm.WaterAt0, 80.0f) << "the image holds what was read back";
}

TEST_F(WriteVerifyTest, refusedOrUnreadWritesAreNotVerified) {
    regulator.refuseTable = 17;
    VerifiedWrite w = WriteAndVerify(link, 17);
    EXPECT_FALSE(w.acknowledged);
    EXPECT_EQ(w.ackStatus, 2);
    // A refused write ends there; no read-back is counted for it.
    EXPECT_FALSE(w.readBack);

    // The write is acknowledged but the read of table 0 gets no answer. An acknowledgement alone
    // must not pass as verified.
    regulator.silentReadTable = 0;
    w = WriteAndVerify(link, 0);
    EXPECT_TRUE(w.acknowledged);
    EXPECT_FALSE(w.readBack);
    EXPECT_FALSE(w.Verified());
}

TEST_F(WriteVerifyTest, theClockIsComparedToTheMinute) {
    // One plain binary byte per field, seconds first: 0 s, minute 30 (1E), hour 17 (11). The table
    // below differs only in its first byte, 2A, which is 42.
    image.Clock = {0, 30, 17, 3, 16, 12, 26};
    regulator.tables[15] = QByteArray::fromHex("2A1E1103100C1A");  // the same, 42 s on
    // Keeps the write from replacing the prepared bytes, so the comparison really meets a
    // different clock.
    regulator.forgetTable = 15;
    EXPECT_TRUE(WriteAndVerify(link, 15).Verified());
    // 1F is minute 31 against the 30 sent, which is beyond the tolerance and is reported as the
    // field Minute.
    regulator.tables[15] = QByteArray::fromHex("001F1103100C1A");  // a minute on
    const VerifiedWrite w = WriteAndVerify(link, 15);
    ASSERT_EQ(w.mismatches.size(), 1);
    EXPECT_STREQ(w.mismatches[0].field->name, "Minute");
}

TEST_F(WriteVerifyTest, theLinkFollowsANewAddressOnlyWhereTheRegulatorAnswers) {
    // Table 7 carries the bus address. The write leaves for the old address 0, the read-back is
    // answered at 5, and the link moves there with it.
    image.BusAddress = {5, 60};
    VerifiedWrite w = WriteAndVerify(link, 7);
    EXPECT_TRUE(w.Verified());
    EXPECT_FALSE(w.StayedAtOldAddress());
    EXPECT_EQ(w.answeredAt, 5);
    EXPECT_EQ(link.GetDestAddress(), 5);

    // The address it stands at, written again: nothing to move.
    w = WriteAndVerify(link, 7);
    EXPECT_TRUE(w.Verified());
    EXPECT_FALSE(w.StayedAtOldAddress());

    // A regulator that acknowledges 9 and stays at 5: asked at 9 in vain, then found at 5.
    regulator.keepAddress = true;
    image.BusAddress = {9, 60};
    w = WriteAndVerify(link, 7);
    EXPECT_TRUE(w.readBack);
    EXPECT_TRUE(w.StayedAtOldAddress());
    EXPECT_EQ(w.answeredAt, 5);
    EXPECT_EQ(link.GetDestAddress(), 5);
    ASSERT_EQ(w.mismatches.size(), 1);
    EXPECT_EQ(w.mismatches[0].sent.toInt(), 9);
    EXPECT_EQ(w.mismatches[0].held.toInt(), 5);

    // Nobody answers anywhere: the link stays at the old address.
    regulator.keepAddress = false;
    // With table 7 silent, no address can confirm the write. The regulator may or may not have
    // moved to 12, so answeredAt is -1 and the link falls back to 5.
    regulator.silentReadTable = 7;
    image.BusAddress = {12, 60};
    w = WriteAndVerify(link, 7);
    EXPECT_FALSE(w.readBack);
    EXPECT_FALSE(w.StayedAtOldAddress()) << "not known where it stands";
    EXPECT_EQ(w.answeredAt, -1);
    EXPECT_EQ(link.GetDestAddress(), 5);
}

// A regulator that stores the new address in its table and goes on answering at the old one:
// the table read back holds what was sent, and yet the address did not take.
TEST_F(WriteVerifyTest, aNewAddressStoredWhereTheRegulatorDidNotMoveIsNotVerified) {
    regulator.keepAddress = true;
    // Table 7 then reads back as 9 although the regulator still answers at 0. The mismatches stay
    // empty, so the verdict has to rest on where the answer came from.
    regulator.storeKeptAddress = true;
    image.BusAddress = {9, 60};
    const VerifiedWrite w = WriteAndVerify(link, 7);
    EXPECT_TRUE(w.acknowledged);
    EXPECT_TRUE(w.readBack);
    EXPECT_TRUE(w.mismatches.isEmpty());
    EXPECT_TRUE(w.StayedAtOldAddress());
    EXPECT_FALSE(w.Verified());
    EXPECT_EQ(w.answeredAt, 0);
    EXPECT_EQ(link.GetDestAddress(), 0);

    RegulatorImage before{};
    before.BusAddress = {0, 60};
    RegulatorImage sent = before;
    sent.BusAddress.Address = 9;
    // Records come from the difference between before and sent: the address goes from 0 to 9,
    // while the unchanged 60 gives no record.
    const QList<JournalRecord> records = ChangeRecords(w, &before, sent, JournalRecord{});
    ASSERT_EQ(records.size(), 1);
    EXPECT_EQ(records[0].field, QStringLiteral("Address"));
    EXPECT_FALSE(records[0].verified);
}

// One run of the test below. The name marks a failure in the trace, shortAck and noAck choose how
// the acknowledgement goes wrong, forget makes the regulator drop the write, and held is the
// expected heldWithoutAck.
struct AckCase {
    const char* name;
    bool shortAck;
    bool noAck;
    bool forget;
    bool held;
};

// A write without a valid acknowledgement is read back: held, it is recorded as verified and
// not acknowledged; either way nothing is sent after the read-back.
TEST_F(WriteVerifyTest, aWriteWithoutAValidAcknowledgementIsReadBack) {
    for (const AckCase& c : {AckCase{"shortAcknowledgement", true, false, false, true},
                             AckCase{"noAcknowledgement", false, true, false, true},
                             AckCase{"shortAndNotKept", true, false, true, false}}) {
        SCOPED_TRACE(c.name);
        // Put back on each pass: a kept write leaves 61.5 here, and the case that is not kept
        // would then look as if it were held.
        regulator.tables[0] = BigEndianBytes(80.0f) + BigEndianBytes(20.0f);
        regulator.shortAck = c.shortAck;
        regulator.noAck = c.noAck;
        // -1 matches no table, so the write is kept.
        regulator.forgetTable = c.forget ? 0 : -1;
        regulator.writesSeen = 0;
        line.writes.clear();
        link.Image().Equitherm = {61.5f, 20.0f};
        // Copied before the write because the read-back overwrites the link's image; in the last
        // case it comes back as 80.0.
        const RegulatorImage sent = link.Image();
        const VerifiedWrite w = WriteAndVerify(link, 0);
        EXPECT_FALSE(w.acknowledged);
        EXPECT_EQ(w.ackStatus, 0);
        EXPECT_FALSE(w.Verified());
        // Held without an acknowledgement is told apart from Verified(), which stays false in all
        // three cases.
        EXPECT_EQ(w.heldWithoutAck, c.held);
        EXPECT_TRUE(w.readBack);
        EXPECT_EQ(regulator.writesSeen, 3) << "the write and its two repeats, each read for";
        // Three writes and one read. A repeat sent after the read-back could change the regulator
        // again and make the verdict stale.
        ASSERT_EQ(line.writes.size(), 4);
        EXPECT_EQ(std::uint8_t(line.writes.last().at(7)), 1) << "the read-back came last";
        RegulatorImage before = sent;
        before.Equitherm.WaterAt0 = 80.0f;
        const QList<JournalRecord> records = ChangeRecords(w, &before, sent, JournalRecord{});
        // Neither acknowledged nor held: the regulator has not changed, so there is nothing to
        // record.
        if (!c.held) {
            EXPECT_TRUE(records.isEmpty());
            continue;
        }
        ASSERT_EQ(records.size(), 1);
        // The record counts as verified although w.Verified() is false; the missing
        // acknowledgement is kept in its own field.
        EXPECT_TRUE(records[0].verified);
        EXPECT_FALSE(records[0].acknowledged);
    }
}

TEST_F(WriteVerifyTest, recordsNameTheChangedFieldsWithOldNewAndVerdict) {
    RegulatorImage before{};
    before.Equitherm = {80.0f, 20.0f};
    RegulatorImage sent = before;
    sent.Equitherm.WaterAt0 = 61.5f;
    JournalRecord common;
    common.source = QStringLiteral("cli");
    common.address = 3;
    // Filled by hand, so ChangeRecords is tested without a link or a regulator.
    VerifiedWrite w;
    w.table = 0;
    w.acknowledged = true;
    w.readBack = true;

    QList<JournalRecord> records = ChangeRecords(w, &before, sent, common);
    ASSERT_EQ(records.size(), 1);
    EXPECT_EQ(records[0].field, QStringLiteral("WaterAt0"));
    EXPECT_EQ(records[0].oldValue.toDouble(), 80.0);
    EXPECT_EQ(records[0].newValue.toDouble(), 61.5);
    EXPECT_TRUE(records[0].verified);
    EXPECT_EQ(records[0].address, 3);

    // Passing before as the held image simulates a write that was not kept: WaterAt0 was sent as
    // 61.5 and is held as 80.0. The record stays but loses its verdict.
    w.mismatches = Mismatches(0, sent, before);
    records = ChangeRecords(w, &before, sent, common);
    ASSERT_EQ(records.size(), 1);
    EXPECT_FALSE(records[0].verified);

    // Not known before: every field, its old value null.
    records = ChangeRecords(w, nullptr, sent, common);
    // Table 0 has two fields, and without an earlier image neither can be ruled out as unchanged.
    ASSERT_EQ(records.size(), 2);
    EXPECT_TRUE(records[1].oldValue.isNull());

    // heldWithoutAck was not set either, so the write counts as not done and leaves no record.
    w.acknowledged = false;
    EXPECT_TRUE(ChangeRecords(w, &before, sent, common).isEmpty());
}

}  // namespace
