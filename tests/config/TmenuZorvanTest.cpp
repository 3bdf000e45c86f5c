/*
 * Drives the communication window without a user, first on a line where nobody answers and then on
 * a simulated regulator, and checks the progress bar's arithmetic by itself. FormCreate and each
 * showing of the window start a check that runs from the event loop. The tests therefore wait for
 * CheckPending to turn false before they look at messages or fields. Messages are collected by
 * FakeDialogs, so a silent success is an empty list.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <cstring>

#include "CzechLocale.h"
#include "FakeDialogs.h"
#include "Link.h"
#include "NumberFormat.h"
#include "ParameterPages.h"
#include "Progress.h"
#include "ScriptedLine.h"
#include "SerialChannel.h"
#include "SimulatedLine.h"
#include "WireBytes.h"
#include "Tmenu_zorvan.h"

namespace {

const QString kNoConnection = QStringLiteral("Nebylo navázáno spojení s regulátorem");

TEST(AdvanceProgressTest, movesForwardAndStopsAtAHundred) {
    QProgressBar bar;
    bar.setRange(0, 100);
    // Each case is start, step and expected value. 95 + 10 is 105 and must stop at 100.
    // QProgressBar ignores a value outside its range, so passing on 105 would leave the bar at 95.
    const QList<std::tuple<int, int, int>> cases{{95, 10, 100}, {100, 17, 100}, {90, 10, 100}, {0, 17, 17}, {83, 17, 100}};
    for (const auto& [from, step, to] : cases) {
        bar.setValue(from);
        AdvanceProgress(bar, step);
        EXPECT_EQ(bar.value(), to) << from << "+" << step;
    }
    // The bar still stands at 100 from the last case, and must start again from 0 for the first
    // step to give 17.
    StartProgress(bar);
    QList<int> seen;
    for (int i = 0; i < 7; ++i) {
        AdvanceProgress(bar, 17);
        seen << bar.value();
    }
    // Six steps make 102, which is cut to 100, and a seventh changes nothing.
    EXPECT_EQ(seen, (QList<int>{17, 34, 51, 68, 85, 100, 100}));
}

TEST(TmenuZorvanTest, checkRunsHiddenAtStartAndAgainAtEveryShowing) {
    CzechLocale czech;
    // The line, the image and the dialogs are declared before the link and the window, so they are
    // destroyed after them.
    ScriptedLine line;  // nobody answers
    RegulatorImage image;
    FakeDialogs dialogs;
    Link link(line, image, dialogs);
    Tmenu_zorvan window(link, dialogs);
    window.FormCreate();
    ASSERT_TRUE(window.CheckPending()) << "armed from creation";
    QTRY_VERIFY(!window.CheckPending());
    EXPECT_FALSE(window.isVisible());
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages[0].text, kNoConnection);
    EXPECT_EQ(dialogs.messages[0].caption, QStringLiteral("Komunikace"));
    EXPECT_EQ(dialogs.messages[0].icon, MsgIcon::Error);
    EXPECT_EQ(line.writes.size(), 1) << "only the probe: nothing is read after a failed check";

    // Showing the window arms the check again, so the same message comes a second time.
    window.show();
    QTRY_VERIFY(!window.CheckPending());
    EXPECT_EQ(dialogs.messages.size(), 2);
    EXPECT_EQ(dialogs.messages[1].text, kNoConnection);

    // The EEPROM command reports nothing either way and hides its bar.
    window.tl_eepromClick();
    EXPECT_EQ(dialogs.messages.size(), 2);
    EXPECT_FALSE(window.Bar().isVisible());
    QTest::mouseClick(window.findChild<QPushButton*>("tl_cancel"), Qt::LeftButton);
    EXPECT_FALSE(window.isVisible());
    // Cancelling also ends with Accepted, so the result does not tell a caller how the window was
    // left.
    EXPECT_EQ(window.result(), QDialog::Accepted);
}

// From the program's point of view: change the heating curve, write, commit to EEPROM,
// close, open again: the values read back are the new ones.
TEST(TmenuZorvanTest, writtenHeatingCurveSurvivesEepromAndReopening) {
    CzechLocale czech;
    SimulatedLine simulated;
    std::string problem;
    ASSERT_TRUE(simulated.Start({}, &problem)) << problem;
    SerialChannel& channel = simulated.channel;
    sim::SimulatedBus& bus = simulated.Bus();
    RegulatorImage image;
    FakeDialogs dialogs;
    Link link(channel, image, dialogs);
    Tmenu_zorvan window(link, dialogs);
    window.FormCreate();
    QTRY_VERIFY_WITH_TIMEOUT(!window.CheckPending(), 5000);

    // The hidden start-up check read the regulator's values into the pages.
    auto* sp0 = window.findChild<QLineEdit*>("ed_sp0");
    auto* sp20 = window.findChild<QLineEdit*>("ed_sp20");
    ASSERT_NE(sp0, nullptr);
    ASSERT_NE(sp20, nullptr);
    // The expected text is made from the simulator's bytes, so it follows whatever the simulator
    // starts with.
    EXPECT_EQ(sp0->text(), FormatFixed(BigEndianFloat(bus.tableBytes(0, 0), 0), 2));

    window.show();
    QTRY_VERIFY_WITH_TIMEOUT(!window.CheckPending(), 5000);
    // Decimal commas are typed because the Czech locale is set. 57.5 and 31.25 are exact as
    // floats, so they can be compared with == below.
    sp0->setText(QStringLiteral("57,5"));
    sp20->setText(QStringLiteral("31,25"));
    window.Pages().tl_zapisClick();
    // Writing comes first and the commit second: the EEPROM bytes compared below are a separate
    // store from the tables.
    window.tl_eepromClick();
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.value(0).text.toStdString();
    EXPECT_EQ(BigEndianFloat(bus.eepromBytes(0, 0), 0), 57.5f);
    EXPECT_EQ(BigEndianFloat(bus.eepromBytes(0, 0), 4), 31.25f);
    QTest::mouseClick(window.findChild<QPushButton*>("tl_cancel"), Qt::LeftButton);

    sp0->setText(QStringLiteral("1"));  // whatever stood there, reopening reads afresh
    window.show();
    QTRY_VERIFY_WITH_TIMEOUT(!window.CheckPending(), 5000);
    // "57,5" was typed and "57,50" is shown: the text was formatted anew from the value read back.
    EXPECT_EQ(sp0->text(), QStringLiteral("57,50"));
    EXPECT_EQ(sp20->text(), QStringLiteral("31,25"));
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

}  // namespace
