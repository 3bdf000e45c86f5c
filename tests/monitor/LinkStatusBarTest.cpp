// The status bar on its own, over the bus thread on a scripted line: what it names and what it
// says of the reads.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>

#include "CzechLocale.h"
#include "ElidedLabel.h"
#include "LineBus.h"
#include "LinkStatusBar.h"
#include "QtPrinters.h"
#include "ScriptedLine.h"
#include "TestFrames.h"

namespace {

class LinkStatusBarTest : public ::testing::Test {
protected:
    LinkStatusBarTest() { SetSilent(false); }

    QString State() { return bar.Texts().at(3); }
    static QTime At(int second) { return QTime(10, 15, 0).addSecs(second); }
    // Between jobs only: the line is the bus thread's while one runs.
    void SetSilent(bool silent) {
        if (silent)
            line.respond = nullptr;
        else
            line.respond = [](const QByteArray&) { return Table16Answer(45.26f, -3.0f, 40.04f, -5.0f); };
    }
    // A read of table 16 by someone other than the main window, and the bar shown at second.
    void ReadAt(int second) {
        bus.ReadTables({16}, nullptr, {});
        ASSERT_TRUE(Settle(bus));
        bar.Show(At(second));
    }

    CzechLocale czech;
    ScriptedLine line;
    LineBus lineBus{line};
    BusThread& bus = lineBus.bus;
    LinkStatusBar bar{bus};
};

// "spojeno" only after an answer since the port was opened; the transactions left unanswered are
// counted from the first until the next answer, whichever job asked them.
TEST_F(LinkStatusBarTest, theStateFollowsTheAnswersOfEveryJob) {
    ASSERT_TRUE(Settle(bus));
    bar.Show(At(0));
    EXPECT_EQ(State(), QStringLiteral("port otevřen, regulátor neodpovídá")) << "nothing answered yet";
    SetSilent(true);
    ReadAt(1);
    EXPECT_EQ(State(), QStringLiteral("port otevřen, regulátor neodpovídá"));

    SetSilent(false);
    ReadAt(2);
    EXPECT_EQ(State(), QStringLiteral("spojeno, naposledy přečteno 10:15:02"));

    SetSilent(true);
    ReadAt(3);
    bus.ProbeDevice(nullptr, {});
    ASSERT_TRUE(Settle(bus));
    bar.Show(At(4));
    ReadAt(5);
    EXPECT_EQ(State(), QStringLiteral("bez odpovědi od 10:15:03, neúspěšných čtení: 3"));

    SetSilent(false);
    ReadAt(6);
    EXPECT_EQ(State(), QStringLiteral("spojeno, naposledy přečteno 10:15:06"));
    SetSilent(true);
    ReadAt(7);
    EXPECT_EQ(State(), QStringLiteral("bez odpovědi od 10:15:07, neúspěšných čtení: 1"));
}

// Each answer is news, also when the state stays "spojeno": the time is that of the newest.
TEST_F(LinkStatusBarTest, everyAnswerMovesTheTimeOfTheLastOne) {
    ReadAt(1);
    ReadAt(9);
    EXPECT_EQ(State(), QStringLiteral("spojeno, naposledy přečteno 10:15:09"));
    bar.Show(At(12));
    EXPECT_EQ(State(), QStringLiteral("spojeno, naposledy přečteno 10:15:09")) << "no answer came since";
}

// A search and the overview of stations ask other addresses: their silence is not the regulator's,
// and the answers of other stations are not its answers either.
TEST_F(LinkStatusBarTest, otherStationsDoNotSpeakForTheRegulator) {
    ReadAt(1);
    SetSilent(true);
    bus.Probe(5, nullptr, {});
    bus.ReadStation(6, nullptr, {});
    bus.ProbeQuickly(7, 20, nullptr, {});
    ASSERT_TRUE(Settle(bus));
    bar.Show(At(2));
    EXPECT_EQ(State(), QStringLiteral("spojeno, naposledy přečteno 10:15:01"));

    bus.OpenPort(1);  // the port opened again: nothing has answered on it since
    ASSERT_TRUE(Settle(bus));
    SetSilent(false);
    bus.ReadStation(6, nullptr, {});
    ASSERT_TRUE(Settle(bus));
    bar.Show(At(3));
    EXPECT_EQ(State(), QStringLiteral("port otevřen, regulátor neodpovídá"));
}

// A refusal is the regulator's answer; a read sent to every station gets none and proves nothing.
TEST_F(LinkStatusBarTest, aRefusalIsAnAnswerAndABroadcastIsNone) {
    line.respond = [](const QByteArray&) { return Ack(0, 0, 2); };
    bus.StoreEeprom(nullptr, {});
    ASSERT_TRUE(Settle(bus));
    bar.Show(At(1));
    EXPECT_EQ(State(), QStringLiteral("spojeno, naposledy přečteno 10:15:01"));

    bus.OpenPort(1);
    bus.SetDestAddress(127);
    ASSERT_TRUE(Settle(bus));
    SetSilent(true);
    ReadAt(2);
    EXPECT_EQ(State(), QStringLiteral("port otevřen, regulátor neodpovídá"));
}

// What the bar shows changes with the bus thread's settings only when it is shown again.
TEST_F(LinkStatusBarTest, namesThePortItsRateAndTheAddressAsLastShown) {
    bus.SetDestAddress(7);
    bus.ChangeBaudRate(4800);
    ASSERT_TRUE(Settle(bus));
    EXPECT_NE(bar.Texts().at(2), QStringLiteral("adresa 7"));
    bar.Show(At(0));
    EXPECT_EQ(bar.Texts().mid(0, 3), (QStringList{"COM1", "4800 Bd", "adresa 7"}));
    EXPECT_EQ(bar.PortName(), QStringLiteral("COM1"));
    EXPECT_EQ(bar.Texts().at(4), QString()) << "no reconnection yet";

    bus.SetPortIndex(0);
    ASSERT_TRUE(Settle(bus));
    bar.Show(At(0));
    EXPECT_EQ(bar.Texts().at(0), QStringLiteral("žádný port"));
    EXPECT_EQ(bar.PortName(), QStringLiteral("žádný port"));
}

// A stable name is long: the bar shows its last part, the tooltip and the title all of it.
TEST_F(LinkStatusBarTest, aPortChosenByItsPathShowsItsLastPart) {
    const QString path = QStringLiteral("/dev/serial/by-id/usb-FTDI_FT232R_A9XYZ-if00-port0");
    bus.OpenPath(path);
    ASSERT_TRUE(Settle(bus));
    bar.Show(At(0));
    EXPECT_EQ(bar.Texts().at(0), QStringLiteral("usb-FTDI_FT232R_A9XYZ-if00-port0"));
    EXPECT_TRUE(bar.findChild<QLabel*>("lb_port")->toolTip().startsWith(path));
    EXPECT_EQ(bar.PortName(), path);
}

// At the main window's designed width the fields stand side by side in full; narrower, they give
// up width, cut short, and never lie over one another.
TEST_F(LinkStatusBarTest, theFieldsShareTheWidthWithoutOverlapping) {
    bus.ChangeBaudRate(115200);
    bus.SetDestAddress(126);
    ASSERT_TRUE(Settle(bus));
    ReadAt(1);
    SetSilent(true);
    for (int second : {2, 3, 4}) ReadAt(second);
    const QList<ElidedLabel*> fields = bar.findChildren<ElidedLabel*>();
    ASSERT_EQ(fields.size(), 6);
    for (const int width : {651, 320}) {
        SCOPED_TRACE(width);
        bar.resize(width, bar.sizeHint().height());
        bar.show();
        QApplication::processEvents();
        EXPECT_LE(bar.minimumSizeHint().width(), width);
        bool cut = false;
        // Where each field lies in the bar, whatever holds it.
        const auto place = [this](const QWidget* w) { return QRect(w->mapTo(&bar, QPoint()), w->size()); };
        for (const ElidedLabel* field : fields) {
            if (!field->isVisible()) continue;
            EXPECT_TRUE(bar.rect().contains(place(field))) << field->objectName().toStdString();
            for (const ElidedLabel* other : fields) {
                if (other == field || !other->isVisible()) continue;
                EXPECT_FALSE(place(field).intersects(place(other)))
                    << field->objectName().toStdString() << " over " << other->objectName().toStdString();
            }
            if (field->ShownText() != field->text()) {
                cut = true;
                EXPECT_TRUE(field->ShownText().endsWith(QChar(0x2026))) << field->ShownText().toStdString();
            }
        }
        EXPECT_EQ(cut, width < 651) << "cut short only when the bar is narrow";
    }
}

}  // namespace
