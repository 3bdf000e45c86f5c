// "Historie změn": each record named as its page names it, in columns that show it whole.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QScreen>
#include <QTreeWidget>

#include "ChangeHistory.h"
#include "CzechLocale.h"

namespace {

// Each record gets the same time and the same long port path; the callers vary just the table, the
// field and the two values.
JournalRecord Record(int table, const char* field, double oldValue, double newValue) {
    JournalRecord r;
    r.time = QDateTime(QDate(2027, 1, 4), QTime(5, 40), Qt::LocalTime);
    r.source = QStringLiteral("gui");
    r.who = QStringLiteral("technik");
    r.port = QStringLiteral("/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A1B2C3-if00-port0");
    r.table = table;
    r.field = QString::fromLatin1(field);
    r.oldValue = oldValue;
    r.newValue = newValue;
    r.verified = true;
    return r;
}

class ChangeHistoryTest : public ::testing::Test {
protected:
    // Declared before the window, so it is constructed first and destroyed last.
    CzechLocale czech;
    ChangeHistory history;
};

TEST_F(ChangeHistoryTest, theClockIsNamedAsItsPageNamesIt) {
    // Both records bear the same time, so the one given last is expected on top.
    history.SetRecords({Record(15, "Hour", 7, 8), Record(15, "Month", 1, 12)});
    const QTreeWidget* list = history.List();
    ASSERT_EQ(list->topLevelItemCount(), 2);
    // Newest first.
    EXPECT_EQ(list->topLevelItem(0)->text(1), QStringLiteral("Čas"));
    EXPECT_EQ(list->topLevelItem(0)->text(2), QStringLiteral("Měsíc"));
    EXPECT_EQ(list->topLevelItem(0)->text(3), QStringLiteral("Leden"));
    EXPECT_EQ(list->topLevelItem(0)->text(4), QStringLiteral("Prosinec"));
    EXPECT_EQ(list->topLevelItem(1)->text(2), QStringLiteral("Hodiny"));
    // The filter text is the page and the field's label joined by a dash, which leaves one of the
    // two clock records.
    history.SetFilter(QStringLiteral("Čas – Hodiny"));
    ASSERT_EQ(history.Shown().size(), 1);
    EXPECT_EQ(history.Shown()[0].field, QStringLiteral("Hour"));
}

// Every column as wide as its widest text, all of them in sight on the smallest screen; the port,
// a device path as long as it may be, gives way and is whole in its tooltip.
TEST_F(ChangeHistoryTest, everyColumnShowsItsTextsWhole) {
    history.SetRecords({Record(10, "Shift[2]", -7.5, 5), Record(0, "WaterAt0", 80, 61.5),
                        Record(4, "ServoRunTime", 100, 120)});
    // The window is shown and its events processed first, because the section and viewport sizes
    // are compared below.
    history.show();
    QCoreApplication::processEvents();
    const QTreeWidget* list = history.List();
    const QFontMetrics metrics(list->font());
    const QHeaderView* header = list->header();
    // The port is the last column, and the width loop stops before it.
    const int port = list->columnCount() - 1;
    for (int column = 0; column < port; ++column) {
        // The heading is measured in the header's own font, which may differ from the font of the
        // rows.
        const int heading = QFontMetrics(header->font()).horizontalAdvance(list->headerItem()->text(column));
        EXPECT_GE(header->sectionSize(column), heading) << "heading of column " << column;
        for (int row = 0; row < list->topLevelItemCount(); ++row) {
            const QString text = list->topLevelItem(row)->text(column);
            EXPECT_GE(header->sectionSize(column), metrics.horizontalAdvance(text))
                << text.toStdString() << " in column " << column;
        }
    }
    // The sections together fit the viewport, so there is nothing to scroll to sideways. The next
    // check uses the frame geometry, which counts the window's border and title bar too.
    EXPECT_LE(header->length(), list->viewport()->width()) << "no column out of sight";
    EXPECT_LE(history.frameGeometry().width(), history.screen()->availableGeometry().width());
    EXPECT_TRUE(
        list->topLevelItem(0)->toolTip(port).startsWith(QStringLiteral("/dev/serial/by-id/usb-FTDI")));
}

}  // namespace
