// The identification dialog over a scripted line and over the simulated regulator, the About
// box's version text, and the pictures.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSysInfo>
#include <QTest>
#include <algorithm>
#include <memory>
#include <utility>

#include "AboutBox.h"
#include "BusWait.h"
#include "Icons.h"
#include "IdentDialog.h"
#include "LineBus.h"
#include "LineGate.h"
#include "ScriptedLine.h"
#include "SimulatedLine.h"
#include "TestFrames.h"
#include "Texts.h"
#include "VersionInfo.h"

namespace {

// The texts the two labels carry from construction. They stay until a read succeeds, so the tests
// below take them as proof that a failed read changed nothing.
const QString kTypeCreation = QStringLiteral("Typ zařízení - neidentifikováno");
const QString kVersionCreation = QStringLiteral("Verze zařízení - neidentifikováno");

// An identification answer: 68 LE LE 68 DA SA 08 text FCS 16, FCS the sum of DA..text.
QByteArray TextAnswer(const QByteArray& text) {
    // For the text "2.0" the body is 00 00 08 32 2E 30, so both length bytes are 6, the sum is 98
    // and the whole frame has 12 bytes. The zeros are appended as single characters, so they count
    // towards the length like any other byte.
    QByteArray body;
    body.append('\x00').append('\x00').append('\x08').append(text);
    quint8 sum = 0;
    // The sum is kept modulo 256. Each character goes through quint8 first because char may be
    // signed, and bytes such as E1 would otherwise enter as negative numbers.
    for (char c : body) sum = static_cast<quint8>(sum + static_cast<quint8>(c));
    const char le = static_cast<char>(body.size());
    QByteArray frame;
    frame.append('\x68').append(le).append(le).append('\x68').append(body);
    frame.append(static_cast<char>(sum)).append('\x16');
    return frame;
}

QByteArray WithBadChecksum(QByteArray frame) {
    // The checksum is the last byte but one. Raising it by one, 98 to 99 for "2.0", spoils only
    // the sum; the lengths and the end byte still fit, so the frame can be refused for nothing but
    // its checksum.
    frame[frame.size() - 2] = static_cast<char>(frame[frame.size() - 2] + 1);
    return frame;
}

// Command bytes of the identification requests written, in order.
QList<int> IdentCommands(const ScriptedLine& line) {
    // A repeated request is listed again each time it is written, so a silent line gives more
    // entries than there are texts to read.
    QList<int> commands;
    for (const QByteArray& w : line.writes) {
        // Such a request is 68 04 04 68, four body bytes, the sum and the end byte, ten in all,
        // and index 7 is the last body byte. Command 0 asks for the type and 4 for the version.
        // The six-byte probe fails the size test and is left out.
        if (w.size() == 10 && static_cast<quint8>(w[0]) == 0x68 && w[1] == 4) commands.append(w[7]);
    }
    return commands;
}

// Every label shows its whole text inside its parent, no two labels overlap, and the panel and
// the OK button lie inside the dialog.
void ExpectNothingClipped(const QDialog& dialog) {
    // The search takes in nested children too. The list must not be empty, or the loops below
    // would pass without checking anything. A failed ASSERT here leaves only this helper; the
    // calling test goes on.
    const QList<QLabel*> labels = dialog.findChildren<QLabel*>();
    ASSERT_FALSE(labels.isEmpty());
    for (const QLabel* label : labels) {
        SCOPED_TRACE(label->objectName().toStdString());
        // A label with a picture has no text to measure, so it is checked for its position only.
        if (label->pixmap().isNull()) {
            // Broken into lines of the label's width, the text needs no more height than it has.
            const QRect needed = label->fontMetrics().boundingRect(QRect(0, 0, label->width(), 100000),
                                                                   Qt::TextWrapAnywhere, label->text());
            EXPECT_GE(label->width(), needed.width());
            // At least one line of height is asked for even when the text is empty and its own
            // rectangle has next to none.
            EXPECT_GE(label->height(), std::max(needed.height(), label->fontMetrics().height()));
        }
        // A label's geometry is given in its parent's coordinates, so it is compared with the
        // parent's own rectangle, which starts at 0, 0.
        EXPECT_TRUE(label->parentWidget()->rect().contains(label->geometry()));
        for (const QLabel* other : labels) {
            if (other == label) continue;
            EXPECT_FALSE(label->geometry().intersects(other->geometry()))
                << other->objectName().toStdString();
        }
    }
    const auto* panel = dialog.findChild<QWidget*>(QStringLiteral("pa_info"));
    const auto* ok = dialog.findChild<QPushButton*>(QStringLiteral("tl_ok"));
    ASSERT_TRUE(panel && ok);
    EXPECT_TRUE(dialog.rect().contains(panel->geometry()));
    EXPECT_TRUE(dialog.rect().contains(ok->geometry()));
    // QRect::bottom() is the last row inside the rectangle: a panel at y 0 with height 100 has
    // bottom 99, and a button at y 100 passes.
    EXPECT_GT(ok->y(), panel->geometry().bottom());
}

// Gives each test a fresh dialog on a scripted line. A test puts the answers in line.arrivals,
// shows the dialog and then looks at the label texts and at line.writes.
class IdentDialogTest : public ::testing::Test {
protected:
    // The labels are found by object name and used without a null check, so renaming one in the
    // dialog stops these tests with a crash and not with a failed expectation.
    QString TypeLabel() const { return dialog.findChild<QLabel*>(QStringLiteral("lb_zarizeni"))->text(); }
    QString VersionLabel() const { return dialog.findChild<QLabel*>(QStringLiteral("lb_verze"))->text(); }

    // Open until the read asked by the showing has ended, as the user sees it.
    void ShowAndHide() {
        dialog.show();
        // Without this wait the test could look at the labels while the read is still under way on
        // the bus thread.
        ASSERT_TRUE(Settle(bus));
        dialog.hide();
    }

    // The order of these members matters: each is built from the one before it, and destruction
    // runs backwards, so the dialog goes before the bus it refers to and the bus before its line.
    ScriptedLine line;
    LineBus lineBus{line};
    BusThread& bus = lineBus.bus;
    IdentDialog dialog{bus};
};

// The arrivals are used up in order, so the first answers the type request and the second the
// version request. Bytes such as 96, 8E and 8A tell code page 1250 from Latin-1, where they are
// control codes and not a dash, Ž and Š.
TEST_F(IdentDialogTest, showingReadsTypeThenVersionAndDecodesCodePage1250) {
    // "Regulátor č. 5 – ŽŠČŘ" and "Verze 3.2 řídicí" in code page 1250.
    line.arrivals = {
        TextAnswer("Regul" + QByteArray::fromHex("e1") + "tor " + QByteArray::fromHex("e8") + ". 5 " +
                   QByteArray::fromHex("96208e8ac8d8")),
        TextAnswer("Verze 3.2 " + QByteArray::fromHex("f8ed") + "dic" + QByteArray::fromHex("ed"))};
    ShowAndHide();
    EXPECT_EQ(TypeLabel(), QStringLiteral("Regulátor č. 5 – ŽŠČŘ"));
    EXPECT_EQ(VersionLabel(), QStringLiteral("Verze 3.2 řídicí"));
    EXPECT_EQ(IdentCommands(line), (QList<int>{0, 4}));
}

TEST_F(IdentDialogTest, noRegulatorBeforeAnySuccessKeepsTheCreationTextsAndTriesBothReads) {
    ShowAndHide();
    EXPECT_EQ(TypeLabel(), kTypeCreation);
    EXPECT_EQ(VersionLabel(), kVersionCreation);
    // Unanswered requests are repeated, so the test does not fix the length of the list, only its
    // ends: the type is asked first, and the version is still asked after the type has failed.
    const QList<int> commands = IdentCommands(line);
    ASSERT_FALSE(commands.isEmpty());
    EXPECT_EQ(commands.first(), 0);
    EXPECT_EQ(commands.last(), 4);
}

// The texts take 100 ms of silence each: read once, and again only once the station has left a
// probe unanswered (it may be another regulator when it answers again).
TEST_F(IdentDialogTest, aShowingWhileTheStationAnswersReadsNoTextsAndOneAfterItWasGoneReadsAgain) {
    line.arrivals = {TextAnswer("ZV-1"), TextAnswer("v1")};
    ShowAndHide();
    // A single acknowledgement is enough for this showing: it answers the probe, and no text
    // request follows that would need an answer.
    line.arrivals = {Ack(0, 0, 0x00)};
    ShowAndHide();
    EXPECT_EQ(IdentCommands(line), (QList<int>{0, 4})) << "no text asked the second time";
    EXPECT_EQ(line.writes.last(), QByteArray::fromHex("100000696916")) << "the station probed";
    EXPECT_EQ(TypeLabel(), QStringLiteral("ZV-1"));
    EXPECT_EQ(VersionLabel(), QStringLiteral("v1"));

    // The empty arrival is spent on the probe, which leaves the two texts for the type and version
    // requests. Without it the first text would be taken as the answer to the probe.
    line.arrivals = {QByteArray(), TextAnswer("ZV-2"), TextAnswer("v2")};  // the probe unanswered
    ShowAndHide();
    EXPECT_EQ(IdentCommands(line), (QList<int>{0, 4, 0, 4}));
    EXPECT_EQ(TypeLabel(), QStringLiteral("ZV-2"));
    EXPECT_EQ(VersionLabel(), QStringLiteral("v2"));

    // The count of writes shows that the last showing did send something. Otherwise the unchanged
    // labels could just mean that nothing was asked.
    const qsizetype before = line.writes.size();
    ShowAndHide();  // nothing arrives any more
    EXPECT_GT(line.writes.size(), before);
    EXPECT_EQ(TypeLabel(), QStringLiteral("ZV-2"));
    EXPECT_EQ(VersionLabel(), QStringLiteral("v2"));
}

// StartRead marks the dialog as reading before it returns, and the mark is cleared only when the
// results have been delivered, here during Settle.
TEST_F(IdentDialogTest, formShowReadsWithoutTheDialogBeingShown) {
    line.arrivals = {TextAnswer("A"), TextAnswer("B")};
    dialog.StartRead();
    EXPECT_TRUE(dialog.Reading());
    ASSERT_TRUE(Settle(bus));
    EXPECT_FALSE(dialog.Reading());
    EXPECT_EQ(TypeLabel(), QStringLiteral("A"));
    EXPECT_EQ(VersionLabel(), QStringLiteral("B"));
}

// The dialog opens without waiting for the regulator: while the read is on the line it shows
// the texts it had, and fills in when the read ends; a text that does not come leaves its label.
struct HeldReadCase {
    // The name also becomes the end of the test's name, so it must be unique within the suite and
    // hold only letters and digits or the like, with no blanks.
    const char* name;
    QByteArray typeAnswer;  // empty: silent
    QByteArray versionAnswer;
    // What the label must show after the read. Where the answer is empty this is the text of the
    // earlier read, "ZV-1" or "v1".
    QString type;
    QString version;
    // GoogleTest finds this function when it prints a parameter, so a failure shows the case's
    // name and not a dump of its bytes.
    friend void PrintTo(const HeldReadCase& c, std::ostream* os) { *os << c.name; }
};

class IdentHeldRead : public IdentDialogTest, public ::testing::WithParamInterface<HeldReadCase> {};

TEST_P(IdentHeldRead, showsAtOnceAndFillsInWhenTheReadEnds) {
    // A first full read gives the labels known texts, so that a text kept through a silent answer
    // can be told from one that was never read.
    line.arrivals = {TextAnswer("ZV-1"), TextAnswer("v1")};
    ShowAndHide();
    LineGate gate;
    bool held = false;  // on the bus thread only
    const HeldReadCase c = GetParam();
    // This runs on the bus thread. It refers to the gate and the flag of this test, so the read
    // has to end before the test body does; the case is copied.
    line.respond = [&gate, &held, c](const QByteArray& request) {
        // Whatever is not a ten-byte request with command 0 counts as not the type, shorter frames
        // included, and gets the version answer.
        const bool type = request.size() == 10 && request[7] == 0;
        // The exchange returns the old value: false the first time, so that request is held, and
        // true from then on, so later requests pass. Holding each of them would block the read
        // again after the gate was opened.
        if (!std::exchange(held, true)) gate.Hold();  // the first request
        const QByteArray text = type ? c.typeAnswer : c.versionAnswer;
        // No bytes at all stand for silence. A frame with an empty text would be a valid answer
        // and would empty the label.
        return text.isEmpty() ? QByteArray() : TextAnswer(text);
    };

    dialog.show();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(dialog.Reading());
    // Only once the request is known to be held do the checks below prove anything: the old texts
    // are then on show during a read, not before it.
    ASSERT_TRUE(gate.AwaitHeld()) << "the type request is on the line";
    EXPECT_EQ(TypeLabel(), QStringLiteral("ZV-1"));
    EXPECT_EQ(VersionLabel(), QStringLiteral("v1"));
    EXPECT_TRUE(dialog.Reading());

    gate.LetGo();
    ASSERT_TRUE(WaitForResults(bus, [&] { return !dialog.Reading(); }));
    EXPECT_EQ(TypeLabel(), c.type);
    EXPECT_EQ(VersionLabel(), c.version);
    EXPECT_TRUE(dialog.isVisible());
    ExpectNothingClipped(dialog);
}

// In "typeSilent", for example, the type request gets nothing and its label stays "ZV-1", while
// the version goes from "v1" to "v2".
INSTANTIATE_TEST_SUITE_P(
    Ident, IdentHeldRead,
    ::testing::Values(HeldReadCase{"bothAnswered", "ZV-2", "v2", QStringLiteral("ZV-2"),
                                   QStringLiteral("v2")},
                      HeldReadCase{"typeSilent", "", "v2", QStringLiteral("ZV-1"), QStringLiteral("v2")},
                      HeldReadCase{"versionSilent", "ZV-2", "", QStringLiteral("ZV-2"), QStringLiteral("v1")},
                      HeldReadCase{"bothSilent", "", "", QStringLiteral("ZV-1"), QStringLiteral("v1")}),
    [](const auto& tested) { return std::string(tested.param.name); });

// The arrivals script the whole showing, repeats included. A label whose read fails is expected to
// keep its creation text, since nothing was read before.
struct OneFailsCase {
    const char* name;
    QList<QByteArray> arrivals;
    QString type;
    QString version;
    friend void PrintTo(const OneFailsCase& c, std::ostream* os) { *os << c.name; }
};

class IdentOneReadFails : public IdentDialogTest, public ::testing::WithParamInterface<OneFailsCase> {};

TEST_P(IdentOneReadFails, onlyTheSuccessfulReadChangesItsLabel) {
    line.arrivals = GetParam().arrivals;
    ShowAndHide();
    EXPECT_EQ(TypeLabel(), GetParam().type);
    EXPECT_EQ(VersionLabel(), GetParam().version);
    EXPECT_TRUE(IdentCommands(line).contains(4)) << "the version is read whatever the type read did";
}

// The number of arrivals must match the number of attempts. A damaged answer is asked for once
// more, so two bad frames use up the type read and the third arrival goes to the version; silence
// takes three empty arrivals. With one too few, "2.0" would end up in the type label. The answers
// cut short lack only their end byte.
INSTANTIATE_TEST_SUITE_P(
    Ident, IdentOneReadFails,
    ::testing::Values(
        OneFailsCase{"versionSilent", {TextAnswer("ZORVAN")}, QStringLiteral("ZORVAN"), kVersionCreation},
        OneFailsCase{
            "versionBadChecksumTwice",
            {TextAnswer("ZORVAN"), WithBadChecksum(TextAnswer("2.0")), WithBadChecksum(TextAnswer("2.0"))},
            QStringLiteral("ZORVAN"),
            kVersionCreation},
        OneFailsCase{"versionCutShort",
                     {TextAnswer("ZORVAN"), TextAnswer("2.0").chopped(1), TextAnswer("2.0").chopped(1)},
                     QStringLiteral("ZORVAN"),
                     kVersionCreation},
        // An empty arrival is a read that timed out; the request is sent again twice, each read for.
        OneFailsCase{"typeSilent",
                     {QByteArray(), QByteArray(), QByteArray(), TextAnswer("2.0")},
                     kTypeCreation,
                     QStringLiteral("2.0")},
        OneFailsCase{
            "typeBadChecksumTwice",
            {WithBadChecksum(TextAnswer("ZORVAN")), WithBadChecksum(TextAnswer("ZORVAN")), TextAnswer("2.0")},
            kTypeCreation,
            QStringLiteral("2.0")}),
    [](const auto& tested) { return std::string(tested.param.name); });

struct TextCase {
    const char* name;
    QByteArray bytes;
    QString shown;
    friend void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }
};

class IdentText : public IdentDialogTest, public ::testing::WithParamInterface<TextCase> {};

TEST_P(IdentText, labelShowsTheTextUpToItsFirstZeroByte) {
    // Old texts are put in first, so that a label which ends up empty was really emptied by the
    // new answer.
    line.arrivals = {TextAnswer("old type"), TextAnswer("old version")};
    ShowAndHide();
    // Gone for a probe, so that the texts are read again.
    line.arrivals = {QByteArray(), TextAnswer(GetParam().bytes), TextAnswer(GetParam().bytes)};
    ShowAndHide();
    EXPECT_EQ(TypeLabel(), GetParam().shown);
    EXPECT_EQ(VersionLabel(), GetParam().shown);
    // Shown as it came, never read as markup.
    const auto* type = dialog.findChild<QLabel*>(QStringLiteral("lb_zarizeni"));
    // Read as markup, "<b>x</b>" would need only the width of one bold x. The size hint must cover
    // all eight characters as written.
    EXPECT_GE(type->sizeHint().width(), type->fontMetrics().horizontalAdvance(GetParam().shown));
}

// In "stopsAtTheZero" the bytes 41 42 43 come before the first zero and give "ABC"; the three
// letters after it are dropped. A zero at the very start leaves nothing, the same as an answer
// without text.
INSTANTIATE_TEST_SUITE_P(
    Ident, IdentText,
    ::testing::Values(TextCase{"emptyEmptiesTheLabel", QByteArray(), QString()},
                      TextCase{"zeroFirstEmptiesTheLabel", QByteArray::fromHex("00414243"), QString()},
                      TextCase{"stopsAtTheZero", QByteArray::fromHex("4142430044454600"),
                               QStringLiteral("ABC")},
                      TextCase{"czechCapitals", QByteArray::fromHex("8a8dd2d9de"), QStringLiteral("ŠŤŇŮŢ")},
                      TextCase{"markupStaysText", QByteArray("<b>x</b>"), QStringLiteral("<b>x</b>")}),
    [](const auto& tested) { return std::string(tested.param.name); });

// The dialog is not shown here, so its layout must already be right when the constructor returns.
TEST_F(IdentDialogTest, creationTextsAreWhole) { ExpectNothingClipped(dialog); }

struct LongTextCase {
    const char* name;
    QByteArray bytes;
    QString shown;
    friend void PrintTo(const LongTextCase& c, std::ostream* os) { *os << c.name; }
};

class IdentLongText : public IdentDialogTest, public ::testing::WithParamInterface<LongTextCase> {};

// A text longer than the line is wrapped, inside a word too when it must be, and the dialog grows
// to hold it; a short text later gives the designed size back.
TEST_P(IdentLongText, isShownWholeOnAsManyLinesAsItNeeds) {
    // Taken before any text arrives, to compare with both the grown size and the size after a
    // short text.
    const QSize designed = dialog.size();
    line.arrivals = {TextAnswer(GetParam().bytes), TextAnswer(GetParam().bytes)};
    ShowAndHide();
    EXPECT_EQ(TypeLabel(), GetParam().shown);
    EXPECT_EQ(VersionLabel(), GetParam().shown);
    const auto* type = dialog.findChild<QLabel*>(QStringLiteral("lb_zarizeni"));
    // The whole text stands in the label itself, so no tooltip has to carry the rest.
    EXPECT_TRUE(type->toolTip().isEmpty());
    EXPECT_GT(type->height(), 2 * type->fontMetrics().height()) << "on several lines";
    EXPECT_GT(dialog.height(), designed.height());
    ExpectNothingClipped(dialog);

    line.arrivals = {QByteArray(), TextAnswer("ZV-1"),
                     TextAnswer("v1")};  // read again after a probe unanswered
    ShowAndHide();
    // The size must be exactly the first one: growing for a long text must not leave the dialog
    // larger for a short one.
    EXPECT_EQ(dialog.size(), designed);
    ExpectNothingClipped(dialog);
}

// Closed before its read has ended (OK at once): the read still fills the labels in, and the
// next showing opens at the size the texts need.
TEST_F(IdentDialogTest, aReadEndingAfterTheDialogClosedFillsItInForTheNextShowing) {
    const QSize designed = dialog.size();
    const QByteArray longText(
        "ZORVAN VEDU ekvitermni regulator, verze programu 2.14 ze dne 12.3.2024, vystup trojstavovy");
    LineGate gate;
    bool held = false;  // on the bus thread only
    // Each request gets the same long text, so both labels are expected to end up equal.
    line.respond = [&](const QByteArray&) {
        if (!std::exchange(held, true)) gate.Hold();
        return TextAnswer(longText);
    };
    dialog.show();
    // The click below needs a window that is really on the screen, so the test waits for it first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    ASSERT_TRUE(gate.AwaitHeld());
    // The gate still holds the first request at this point, which ensures that the dialog closes
    // before its read can end.
    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("tl_ok")), Qt::LeftButton);
    ASSERT_FALSE(dialog.isVisible());
    gate.LetGo();
    ASSERT_TRUE(WaitForResults(bus, [&] { return !dialog.Reading(); }));
    EXPECT_EQ(TypeLabel(), QString::fromLatin1(longText));
    EXPECT_EQ(VersionLabel(), QString::fromLatin1(longText));

    // Replaced only after the read has ended, because the bus thread calls this function while a
    // read is running.
    line.respond = nullptr;  // silent: the texts stay
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // Checked before the new read is waited for: the size must come from the texts already in the
    // labels. The read that follows is silent and must not change it again.
    EXPECT_GT(dialog.height(), designed.height());
    ExpectNothingClipped(dialog);
    const QSize grown = dialog.size();
    ASSERT_TRUE(Settle(bus));
    EXPECT_EQ(dialog.size(), grown);
    EXPECT_EQ(TypeLabel(), QString::fromLatin1(longText));
}

// Five letters and 119 bytes make 124; with the three bytes before the text the length byte is
// 127. Byte E1 is á in both code page 1250 and Unicode, so the expected text can be built from
// QChar(0xE1).
INSTANTIATE_TEST_SUITE_P(
    Ident, IdentLongText,
    ::testing::Values(
        // The longest text an answer can carry, 124 bytes, with no blank to break at.
        LongTextCase{"longestWithoutBlanks", QByteArray("Regul") + QByteArray(119, '\xe1'),
                     QStringLiteral("Regul") + QString(119, QChar(0xE1))},
        LongTextCase{"sentence",
                     "ZORVAN VEDU ekvitermni regulator, verze programu 2.14 ze dne 12.3.2024, "
                     "vystup trojstavovy, dva analogove vstupy",
                     QStringLiteral("ZORVAN VEDU ekvitermni regulator, verze programu 2.14 ze dne 12.3.2024, "
                                    "vystup trojstavovy, dva analogove vstupy")}),
    [](const auto& tested) { return std::string(tested.param.name); });

TEST(IdentDialogPicture, makersPictureFillsItsFrame) {
    ScriptedLine line;
    LineBus lineBus{line};
    IdentDialog dialog{lineBus.bus};
    const auto* icon = dialog.findChild<QLabel*>(QStringLiteral("lb_obrazek"));
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->size(), QSize(137, 97));
    // The size is compared in device-independent units, so the test also holds on a scaled screen:
    // at a ratio of 2 the pixmap has 274 by 194 pixels and still counts as 137 by 97.
    EXPECT_EQ(icon->pixmap().deviceIndependentSize().toSize(), QSize(137, 97));
}

// The dialog over a real serial device: the simulated regulator on a pseudo-terminal.
TEST(IdentDialogSimulator, readsTheRegulatorsTextsAndKeepsThemWhenItFallsSilent) {
    // Declared before the bus, so the bus is destroyed first, while the simulated device it talks
    // to still exists.
    SimulatedLine simulated;
    BusThread bus;
    std::string problem;
    ASSERT_TRUE(simulated.StartFor(bus, {}, &problem)) << problem;
    IdentDialog dialog{bus};
    const auto* type = dialog.findChild<QLabel*>(QStringLiteral("lb_zarizeni"));
    const auto* version = dialog.findChild<QLabel*>(QStringLiteral("lb_verze"));
    // Built from pointer and length, so the constant needs no terminating zero.
    const QString typeText =
        QString::fromUtf8(sim::kTypeText.data(), static_cast<qsizetype>(sim::kTypeText.size()));
    const QString versionText =
        QString::fromUtf8(sim::kVersionText.data(), static_cast<qsizetype>(sim::kVersionText.size()));

    dialog.show();
    // Hidden at once, before the read can be waited for: hiding must not cancel a read that the
    // showing has asked for.
    dialog.hide();
    ASSERT_TRUE(Settle(bus));
    EXPECT_EQ(type->text(), typeText);
    EXPECT_EQ(version->text(), versionText);
    ExpectNothingClipped(dialog);

    simulated.Bus().setFaults({.silent = true});
    // The simulator counts requests even while it stays silent. A higher count afterwards shows
    // that the dialog did ask and kept its texts for want of an answer.
    const std::uint64_t before = simulated.Bus().requestsSeen();
    dialog.show();
    dialog.hide();
    ASSERT_TRUE(Settle(bus));
    EXPECT_GT(simulated.Bus().requestsSeen(), before);
    EXPECT_EQ(type->text(), typeText);
    EXPECT_EQ(version->text(), versionText);
}

// The labels as a reader takes them in: row by row, left to right, a space between.
QString ReadAloud(const QWidget& dialog) {
    QList<const QLabel*> labels;
    // Empty labels and pictures are left out, since a reader would not meet them as words.
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        if (!label->text().isEmpty() && label->pixmap().isNull()) labels << label;
    // Labels may sit in different parents, so their corners are brought into the dialog's
    // coordinates before they are compared.
    const auto at = [&](const QLabel* label) { return label->mapTo(&dialog, QPoint(0, 0)); };
    std::sort(labels.begin(), labels.end(), [&](const QLabel* a, const QLabel* b) {
        const QPoint pa = at(a), pb = at(b);
        // Labels up to 4 pixels apart in height count as one row and go by x: y 20 and 23 are one
        // row, 20 and 25 are two. This is a consistent order for the sort as long as the labels of
        // a row lie that close together and the rows lie further apart.
        return std::abs(pa.y() - pb.y()) > 4 ? pa.y() < pb.y() : pa.x() < pb.x();
    });
    QStringList texts;
    for (const QLabel* label : labels) texts << label->text();
    return texts.join(QLatin1Char(' '));
}

// No word said twice over ("Verze Verze 1.0.1.0"), no web address split from its scheme
// ("http://   www…"), no text padded with blanks.
void ExpectReadsWell(const QWidget& dialog) {
    const QString text = ReadAloud(dialog);
    // The labels are joined by a space, so a word repeated across two neighbouring labels is found
    // as well. The closing \b keeps a word from matching the mere beginning of the next one. With
    // the Unicode option Czech letters count as word characters; without it a word would break at
    // each of them.
    EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral("\\b(\\w+)\\s+\\1\\b"),
                                                  QRegularExpression::UseUnicodePropertiesOption)))
        << text.toStdString();
    EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral("://\\s")))) << text.toStdString();
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        EXPECT_EQ(label->text(), label->text().trimmed()) << label->objectName().toStdString();
}

TEST_F(IdentDialogTest, itsTextsReadWell) {
    ExpectReadsWell(dialog);
    EXPECT_TRUE(ReadAloud(dialog).contains(QStringLiteral("Internet: www.ostrel.cz")))
        << ReadAloud(dialog).toStdString();
}

TEST(AboutBox, itsTextsReadWell) {
    AboutBox box;
    // The version label is empty until this call and would be left out of the text read aloud.
    box.ShowVersion();
    ExpectReadsWell(box);
    EXPECT_TRUE(ReadAloud(box).contains(QStringLiteral("Verze " KALVETRA_PROJECT_VERSION)));
}

QString VersionOf(const AboutBox& box) { return box.findChild<QLabel*>(QStringLiteral("lb_verze"))->text(); }

TEST(AboutBox, showsTheProgramsFileVersionFromTheCompiledInTable) {
    AboutBox box;
    EXPECT_EQ(VersionOf(box), QString()) << "the version appears only with ShowVersion";
    box.ShowVersion();
    EXPECT_EQ(VersionOf(box), QStringLiteral(KALVETRA_PROJECT_VERSION));
    // The label is compared with the entry in the version table, not with a copy of the text, so a
    // changed notice needs no change here.
    EXPECT_EQ(box.findChild<QLabel*>(QStringLiteral("lb_autor"))->text(),
              LookupVersionString(ProgramVersionStrings(), QStringLiteral("040504E2"),
                                  QStringLiteral("LegalCopyright")));
    EXPECT_EQ(box.windowTitle(), QStringLiteral("O aplikaci"));
    ExpectNothingClipped(box);
}

// The requirements are this build's: the system and processor it was made for, the Qt under it.
TEST(AboutBox, listsWhatThisBuildNeeds) {
    AboutBox box;
    const QString cpu = box.findChild<QLabel*>(QStringLiteral("lb_procesor"))->text();
    EXPECT_EQ(cpu, QStringLiteral("-CPU ") + QSysInfo::buildCpuArchitecture());
    const QString system = box.findChild<QLabel*>(QStringLiteral("lb_system"))->text();
    // Case is ignored because kernelType() gives names in lower case, such as "linux", while the
    // label may write them with a capital.
    EXPECT_TRUE(system.contains(QSysInfo::kernelType(), Qt::CaseInsensitive)) << system.toStdString();
    EXPECT_TRUE(system.contains(QStringLiteral(", Qt %1.").arg(QT_VERSION_MAJOR))) << system.toStdString();
    for (const QLabel* label : box.findChildren<QLabel*>()) {
        EXPECT_FALSE(label->text().contains(QStringLiteral("Windows 9"))) << label->text().toStdString();
        EXPECT_FALSE(label->text().contains(QStringLiteral("Pentium"))) << label->text().toStdString();
    }
    ExpectNothingClipped(box);
}

struct VersionCase {
    const char* name;
    VersionStrings strings;
    QString shown;
    friend void PrintTo(const VersionCase& c, std::ostream* os) { *os << c.name; }
};

class AboutVersion : public ::testing::TestWithParam<VersionCase> {};

TEST_P(AboutVersion, label5ShowsVersionOnlyFromTheCzechTable) {
    // The box gets the case's own tables in place of the compiled-in ones.
    AboutBox box(GetParam().strings);
    box.ShowVersion();
    EXPECT_EQ(VersionOf(box), GetParam().shown);
    box.ShowVersion();  // set afresh, never appended
    EXPECT_EQ(VersionOf(box), GetParam().shown);
}

// There is no fallback: neither a FileVersion from another language's table nor the ProductVersion
// of the Czech one may fill the label, which then stays empty.
INSTANTIATE_TEST_SUITE_P(
    About, AboutVersion,
    ::testing::Values(
        VersionCase{"czechTable", {{"040504E2", {{"FileVersion", "2.3.4.5"}}}}, QStringLiteral("2.3.4.5")},
        VersionCase{"otherLanguageTable", {{"040904B0", {{"FileVersion", "1.0.1.0"}}}}, QString()},
        VersionCase{
            "czechTableWithoutFileVersion",
            {{"040504E2", {{"ProductVersion", "1.0.1.0"}}}, {"040904B0", {{"FileVersion", "1.0.1.0"}}}},
            QString()},
        VersionCase{"noTables", {}, QString()}),
    [](const auto& tested) { return std::string(tested.param.name); });

TEST(VersionStrings, compiledInTableHoldsTheResourcesKeys) {
    const VersionStrings& strings = ProgramVersionStrings();
    const QString table = QStringLiteral("040504E2");
    ASSERT_EQ(strings.keys(), QStringList{table});
    const QMap<QString, QString> expected{
        {"CompanyName", "OSTREL v.o.s."},
        {"FileDescription", "Nastavení regulátoru ZORVAN-DIN VEDU"},
        {"FileVersion", KALVETRA_PROJECT_VERSION},
        {"ProductVersion", KALVETRA_PROJECT_VERSION},
        {"ProductName", "Kalvetra"},
        {"InternalName", ""},
        {"LegalTrademarks", ""},
        {"OriginalFilename", ""},
        {"Comments", ""},
    };
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        // Presence is checked apart from the value because a lookup that finds nothing returns an
        // empty string. A missing "Comments" entry would otherwise pass for one that is there and
        // empty.
        EXPECT_TRUE(strings[table].contains(it.key())) << it.key().toStdString();
        EXPECT_EQ(LookupVersionString(strings, table, it.key()), it.value()) << it.key().toStdString();
    }
    EXPECT_FALSE(LookupVersionString(strings, table, "LegalCopyright").isEmpty());
    EXPECT_EQ(LookupVersionString(strings, "040904B0", "FileVersion"), QString());
    EXPECT_EQ(LookupVersionString(strings, table, "NoSuchKey"), QString());
}

TEST(InfoDialogs, okClosesEachDialogWithAccepted) {
    ScriptedLine line;
    LineBus lineBus{line};
    IdentDialog ident{lineBus.bus};
    AboutBox about;
    // The list's type is spelled out because the two pointers have different types and none could
    // be deduced from them.
    for (QDialog* dialog : std::initializer_list<QDialog*>{&ident, &about}) {
        SCOPED_TRACE(dialog->objectName().toStdString());
        dialog->show();
        auto* ok = dialog->findChild<QPushButton*>(QStringLiteral("tl_ok"));
        ASSERT_TRUE(ok);
        EXPECT_TRUE(ok->isDefault());
        // The spy must exist before the click, since it records only signals sent after it was
        // made.
        QSignalSpy accepted(dialog, &QDialog::accepted);
        QTest::mouseClick(ok, Qt::LeftButton);
        EXPECT_EQ(accepted.count(), 1);
        EXPECT_EQ(dialog->result(), QDialog::Accepted);
        EXPECT_FALSE(dialog->isVisible());
    }
}

TEST(Pictures, everyPictureLoadsAsIconAndStretchesToItsSize) {
    const QStringList pictures{
        ":/kalvetra.svg",        ":/icons/ostrel.svg",       ":/icons/novy.svg",      ":/icons/ulozit.svg",
        ":/icons/tisk.svg",      ":/icons/port.svg",         ":/icons/regulator.svg", ":/icons/ukladani.svg",
        ":/icons/oaplikaci.svg", ":/icons/identifikace.svg", ":/icons/cist.svg",      ":/icons/zapis.svg",
        ":/icons/eeprom.svg",    ":/icons/aut_cteni.svg",    ":/icons/zaznam.svg",    ":/icons/otevrit.svg"};
    for (const QString& picture : pictures) {
        SCOPED_TRACE(picture.toStdString());
        // No theme is expected to have an icon of this name, so the icon has to come from the
        // picture given with it.
        const QIcon icon = MenuIcon(QStringLiteral("kalvetra-no-such-theme-icon"), picture);
        EXPECT_FALSE(icon.pixmap(16, 16).isNull());
        const QPixmap stretched = StretchedPicture(picture, QSize(81, 73));
        ASSERT_FALSE(stretched.isNull());
        EXPECT_EQ(stretched.size(), QSize(81, 73));
        // Drawn, not blank.
        const QImage image = stretched.toImage();
        // Counts the pixels that are not fully transparent. Of the 81 by 73, or 5913, more than
        // 1478 must be painted, so a picture that loads but draws next to nothing fails.
        int painted = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) painted += qAlpha(image.pixel(x, y)) > 0;
        EXPECT_GT(painted, image.width() * image.height() / 4);
    }
    // A picture that does not exist gives a null pixmap and not a blank one of the size asked for,
    // so a caller can tell the two apart.
    EXPECT_TRUE(StretchedPicture(QStringLiteral(":/icons/missing.svg"), QSize(16, 16)).isNull());
}

}  // namespace
