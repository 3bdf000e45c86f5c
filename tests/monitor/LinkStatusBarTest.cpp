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

namespace {

class LinkStatusBarTest : public ::testing::Test {
protected:
    QString State() { return bar.Texts().at(3); }
    static QTime At(int second) { return QTime(10, 15, 0).addSecs(second); }

    CzechLocale czech;
    ScriptedLine line;
    LineBus lineBus{line};
    BusThread& bus = lineBus.bus;
    LinkStatusBar bar{bus};
};

// The failures are counted from the first one on, and a good read ends the count: the next
// failure is the first again.
TEST_F(LinkStatusBarTest, failedReadsAreCountedFromTheFirstUntilAGoodOne) {
    EXPECT_EQ(State(), QString()) << "nothing is claimed before a read";
    bar.ReadSucceeded(At(1));
    bar.Show();
    EXPECT_EQ(State(), QStringLiteral("spojeno, naposledy přečteno 10:15:01"));

    for (int second : {2, 3, 4}) bar.ReadFailed(At(second));
    bar.Show();
    EXPECT_EQ(State(), QStringLiteral("bez odpovědi od 10:15:02, neúspěšných čtení: 3"));

    bar.ReadSucceeded(At(5));
    bar.ReadFailed(At(6));
    bar.Show();
    EXPECT_EQ(State(), QStringLiteral("bez odpovědi od 10:15:06, neúspěšných čtení: 1"));
    bar.ReadSucceeded(At(7));
    bar.Show();
    EXPECT_EQ(State(), QStringLiteral("spojeno, naposledy přečteno 10:15:07"));
}

// What the bar shows changes with the bus thread's settings only when it is shown again.
TEST_F(LinkStatusBarTest, namesThePortItsRateAndTheAddressAsLastShown) {
    bus.SetDestAddress(7);
    bus.ChangeBaudRate(4800);
    ASSERT_TRUE(Settle(bus));
    EXPECT_NE(bar.Texts().at(2), QStringLiteral("adresa 7"));
    bar.Show();
    EXPECT_EQ(bar.Texts().mid(0, 3), (QStringList{"COM1", "4800 Bd", "adresa 7"}));
    EXPECT_EQ(bar.PortName(), QStringLiteral("COM1"));
    EXPECT_EQ(bar.Texts().at(4), QString()) << "no reconnection yet";

    bus.SetPortIndex(0);
    ASSERT_TRUE(Settle(bus));
    bar.Show();
    EXPECT_EQ(bar.Texts().at(0), QStringLiteral("žádný port"));
    EXPECT_EQ(bar.PortName(), QStringLiteral("žádný port"));
}

// A stable name is long: the bar shows its last part, the tooltip and the title all of it.
TEST_F(LinkStatusBarTest, aPortChosenByItsPathShowsItsLastPart) {
    const QString path = QStringLiteral("/dev/serial/by-id/usb-FTDI_FT232R_A9XYZ-if00-port0");
    bus.OpenPath(path);
    ASSERT_TRUE(Settle(bus));
    bar.Show();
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
    for (int second : {2, 3, 4}) bar.ReadFailed(At(second));
    bar.Show();
    const QList<ElidedLabel*> fields = bar.findChildren<ElidedLabel*>();
    ASSERT_EQ(fields.size(), 5);
    for (const int width : {651, 320}) {
        SCOPED_TRACE(width);
        bar.resize(width, bar.sizeHint().height());
        bar.show();
        QApplication::processEvents();
        EXPECT_LE(bar.minimumSizeHint().width(), width);
        bool cut = false;
        for (const ElidedLabel* field : fields) {
            if (!field->isVisible()) continue;
            EXPECT_TRUE(bar.rect().contains(field->geometry())) << field->objectName().toStdString();
            for (const ElidedLabel* other : fields) {
                if (other == field || !other->isVisible()) continue;
                EXPECT_FALSE(field->geometry().intersects(other->geometry()))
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
