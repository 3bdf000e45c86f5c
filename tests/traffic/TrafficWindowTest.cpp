/*
 * Tests the window that lists the telegrams passing on the line and counts them in a statistics
 * table. Most tests send real reads through the bus: Read asks for tables, the scripted line hands
 * each request to Answer, and the resulting lines are checked in the window. The tests of the
 * delayed showing and of the line limit skip the bus and put entries in with Add. A test changes
 * the station's behaviour by swapping line.respond between reads, and sets the file name for a
 * save in dialogs before the click.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QFile>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include "FakeDialogs.h"
#include "FileSizeLimit.h"
#include "LineBus.h"
#include "MarkingTranslator.h"
#include "ScriptedLine.h"
#include "TestFrames.h"
#include "TrafficDecoder.h"
#include "TrafficWindow.h"

namespace {

const QByteArray kTable0Payload = QByteArray::fromHex("42A0000041A00000");

// A station that answers every read of table 0 or 16 with zeros of the right size, and is
// silent to anything else.
QByteArray Answer(const QByteArray& request) {
    // In the request 68 07 07 68 00 00 6C 01 00 08 00 75 16, byte 4 is the destination, byte 5 the
    // source, byte 6 the function code and byte 9 the number of bytes wanted. The reply swaps the
    // two addresses and carries that many zeros, here 8. The casts to unsigned keep a byte above
    // 7F from turning negative.
    if (request.size() == 13 && static_cast<std::uint8_t>(request[6]) == 0x6C)
        return Sd2(std::uint8_t(request[5]), std::uint8_t(request[4]), 0x08,
                   QByteArray(static_cast<std::uint8_t>(request[9]), '\0'));
    // An empty reply stands for silence, so the read runs into its time-out.
    return {};
}

class TrafficWindowTest : public ::testing::Test {
protected:
    // The window must be visible, because a hidden one leaves its statistics table untouched.
    TrafficWindowTest() {
        line.respond = Answer;
        window.show();
    }

    // Waits until the bus has settled, so a test can check the lines straight after the call. A
    // failed ASSERT leaves only this helper, not the test that called it.
    void Read(const QList<int>& tables) {
        lb.bus.ReadTables(tables, nullptr, {});
        ASSERT_TRUE(Settle(lb.bus));
    }

    // The order of these members matters: the bus takes the line, and the window takes the bus and
    // the dialogs. Destruction runs backwards, so the window goes before what it refers to.
    ScriptedLine line;
    LineBus lb{line};
    FakeDialogs dialogs;
    TrafficWindow window{lb.bus, dialogs};
};

TEST_F(TrafficWindowTest, linesAppearInOrderWithNamesAndVerdicts) {
    Read({0, 16});
    const QStringList shown = window.ShownLines();
    // Two reads give a request and an answer each. The check is an ASSERT because the lines are
    // indexed below.
    ASSERT_EQ(shown.size(), 4) << shown.join('\n').toStdString();
    EXPECT_TRUE(shown[0].contains(
        QString::fromUtf8("-> SD2 DA 0 SA 0 FC 6C odeslání a žádost o data: čtení, tabulka 0 "
                          "Ekviterm | 68 07 07 68 00 00 6C 01 00 08 00 75 16")));
    // Length 0B is 11: two addresses, the function code and the 8 zeros from Answer.
    EXPECT_TRUE(shown[1].contains(QString::fromUtf8("| 68 0B 0B 68 00 00 08")));
    EXPECT_TRUE(shown[1].contains(QString::fromUtf8("<- odpověď za ")));
    EXPECT_TRUE(shown[2].contains(QString::fromUtf8("tabulka 16 Aktuální naměřená teplota")));
    EXPECT_TRUE(shown[3].contains(QString::fromUtf8("<- odpověď za ")));
    EXPECT_TRUE(shown[3].contains(QString::fromUtf8("18 B dat | 68 ")));
    // Both tables fall under the same kind of request, so they share one row.
    ASSERT_EQ(window.str_statistika->rowCount(), 1);
    EXPECT_EQ(window.str_statistika->item(0, 0)->text(), QString::fromUtf8("čtení tabulky"));
    EXPECT_EQ(window.str_statistika->item(0, 1)->text(), "2");
    EXPECT_EQ(window.str_statistika->item(0, 2)->text(), "2");
}

// Out of sight the window shows nothing; shown again it has every line and count it missed, and
// follows the end as it did.
TEST_F(TrafficWindowTest, aHiddenWindowShowsNothingAndIsCompleteWhenShownAgain) {
    Read({0});
    window.Flush();
    window.hide();
    Read({16, 0});
    // Flushing while hidden shows that the count stays at 1 because the window is out of sight,
    // not because its timer has yet to fire.
    window.Flush();
    EXPECT_EQ(window.str_statistika->item(0, 1)->text(), "1") << "the hidden table is not touched";
    window.show();
    QApplication::processEvents();
    EXPECT_EQ(window.str_statistika->item(0, 1)->text(), "3");
    const QStringList shown = window.ShownLines();
    // Three reads make six lines, with the requests at even indexes: 2 is table 16 and 4 is the
    // second read of table 0.
    ASSERT_EQ(shown.size(), 6);
    EXPECT_TRUE(shown[2].contains("tabulka 16"));
    EXPECT_TRUE(shown[4].contains("tabulka 0"));
    const QScrollBar* bar = window.str_provoz->verticalScrollBar();
    EXPECT_EQ(bar->value(), bar->maximum()) << "the view follows the end";
}

TEST_F(TrafficWindowTest, pauseHoldsLinesBackUntilResumedAndStatisticsGoOn) {
    Read({0});
    QTest::mouseClick(window.tl_pauza, Qt::LeftButton);
    EXPECT_TRUE(window.Paused());
    Read({16, 0});
    // Only the two lines from before the pause; the four from the later reads come in once it
    // ends.
    EXPECT_EQ(window.ShownLines().size(), 2) << "held back while paused";
    EXPECT_EQ(window.str_statistika->item(0, 1)->text(), "3") << "the statistics still count";
    QTest::mouseClick(window.tl_pauza, Qt::LeftButton);
    const QStringList shown = window.ShownLines();
    ASSERT_EQ(shown.size(), 6);
    EXPECT_TRUE(shown[2].contains("tabulka 16"));
    EXPECT_TRUE(shown[4].contains("tabulka 0"));
}

TEST_F(TrafficWindowTest, errorsOnlyFilterKeepsTheBadVerdictsAndAllBringsEverythingBack) {
    Read({0});
    line.respond = nullptr;  // the station falls silent
    Read({0});
    // Two lines from the good read and six from the silent one: three sendings, each followed by a
    // line saying no answer came.
    ASSERT_EQ(window.ShownLines().size(), 8);
    window.cb_filtr->setCurrentIndex(1);
    const QStringList errors = window.ShownLines();
    // The three time-outs and the two repeated sendings. The first sending of the failed read is
    // not an error in itself and is filtered out.
    ASSERT_EQ(errors.size(), 5) << errors.join('\n').toStdString();
    EXPECT_TRUE(errors[0].contains(QString::fromUtf8("<- bez odpovědi po ")));
    EXPECT_TRUE(errors[1].contains(QString::fromUtf8("-> opakováno | ")));
    // New lines pass the same filter.
    line.respond = Answer;
    Read({0});
    // The good read adds two lines that the filter hides; they are kept and bring the total to 10
    // once it is lifted.
    EXPECT_EQ(window.ShownLines().size(), 5);
    window.cb_filtr->setCurrentIndex(0);
    EXPECT_EQ(window.ShownLines().size(), 10);
    ASSERT_EQ(window.str_statistika->rowCount(), 1);
    // Counted per read, not per sending: three waits ran out, yet this is one time-out.
    EXPECT_EQ(window.str_statistika->item(0, 3)->text(), "1") << "one read timed out";
    EXPECT_EQ(window.str_statistika->item(0, 6)->text(), "2") << "sent again twice";
    QTest::mouseClick(window.tl_nulovat, Qt::LeftButton);
    EXPECT_EQ(window.str_statistika->rowCount(), 0);
    EXPECT_EQ(window.ShownLines().size(), 10) << "resetting the statistics leaves the lines";
    QTest::mouseClick(window.tl_smazat, Qt::LeftButton);
    EXPECT_TRUE(window.ShownLines().isEmpty());
    // An empty view could also come from a filter, so the kept lines are checked too.
    EXPECT_EQ(window.KeptLines(), 0);
}

TEST_F(TrafficWindowTest, saveWritesTheShownLinesAsUtf8) {
    Read({0, 16});
    QTemporaryDir dir;
    const QString path = dir.filePath(QString::fromUtf8("provoz čtení.txt"));
    dialogs.exportNames = {path};
    const QDate today = QDate::currentDate();
    QTest::mouseClick(window.tl_ulozit, Qt::LeftButton);
    // A text file, named in small letters as typed or with ".txt" added.
    EXPECT_EQ(dialogs.exportFilters, QList<QString>{QString::fromUtf8("Textový soubor [*.txt] (*.txt)")});
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // Each line led by its date, then the line as the window shows it.
    const QStringList lines = QString::fromUtf8(bytes).split('\n', Qt::SkipEmptyParts);
    const QStringList shown = window.ShownLines();
    ASSERT_EQ(lines.size(), shown.size());
    for (int i = 0; i < lines.size(); ++i) {
        const QString date = lines[i].section(' ', 0, 0);
        // Either date passes, so the test holds even if midnight falls between the click and this
        // check.
        EXPECT_TRUE(date == today.toString(Qt::ISODate) || date == QDate::currentDate().toString(Qt::ISODate))
            << lines[i].toStdString();
        EXPECT_EQ(lines[i].section(' ', 1), shown[i]);
    }
    EXPECT_TRUE(bytes.endsWith('\n'));
    // The literal is split after \x99 because a hex escape takes in every hex digit that follows,
    // and the "e" of "en" is one.
    EXPECT_TRUE(
        bytes.contains("Aktu\xC3\xA1ln\xC3\xAD nam\xC4\x9B\xC5\x99"
                       "en\xC3\xA1 teplota"))
        << "UTF-8 bytes";
    EXPECT_TRUE(dialogs.messages.isEmpty());

    dialogs.exportNames = {dir.filePath("no/such/folder/x.txt")};
    QTest::mouseClick(window.tl_ulozit, Qt::LeftButton);
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages[0].caption, "Provoz na lince");

    // Over the earlier file on a full disk: it stays whole and the system's reason is said.
    const QByteArray earlier = bytes;
    // Adds 400 lines to the earlier 4, so the new file must outgrow the limit set below and the
    // save breaks off partway.
    for (int i = 0; i < 200; ++i) Read({16});
    dialogs.exportNames = {path};
    {
        const FileSizeLimit fullDisk(earlier.size() + 100);
        QTest::mouseClick(window.tl_ulozit, Qt::LeftButton);
    }
    ASSERT_EQ(dialogs.messages.size(), 2);
    EXPECT_TRUE(dialogs.messages[1].text.contains(path)) << dialogs.messages[1].text.toStdString();
    EXPECT_FALSE(dialogs.messages[1].text.contains(QStringLiteral("Neznámá chyba")));
    QFile kept(path);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), earlier);
}

// Lines reach the view by themselves a moment after they arrive, however fast they come.
TEST_F(TrafficWindowTest, newLinesReachTheViewWithinTheShowingInterval) {
    QAbstractItemModel* shown = window.str_provoz->model();
    // Brings the view up to date first, so the row count taken next is a firm starting point.
    window.Flush();
    const int before = shown->rowCount();
    TrafficEntry entry;
    entry.text = QStringLiteral("a line");
    for (int i = 0; i < 5; ++i) window.Add({entry});
    EXPECT_EQ(shown->rowCount(), before) << "not painted line by line";
    // Runs the event loop while it waits, which lets the window's timer fire.
    QTRY_COMPARE_WITH_TIMEOUT(shown->rowCount(), before + 5, 4 * TrafficWindow::kShowIntervalMs);
}

// A line told apart from the others by its time.
TrafficEntry Numbered(int i) {
    // Odd numbers are time-outs and even ones are sent lines, so the errors filter keeps every
    // second entry. The text is formatted last, from the fields set before it.
    TrafficEntry e;
    e.time = QTime::fromMSecsSinceStartOfDay(i * 7);
    e.sent = i % 2 == 0;
    e.verdict = i % 2 ? Verdict::TimeOut : Verdict::None;
    e.first = 500;
    e.text = TrafficDecoder::Format(e);
    return e;
}

TEST_F(TrafficWindowTest, keepsTheLastHundredThousandLinesAndFollowsTheEndUnlessScrolledUp) {
    const int total = TrafficWindow::kMaxLines + 5;
    QList<TrafficEntry> batch;
    for (int i = 0; i < total; ++i) {
        batch.append(Numbered(i));
        if (batch.size() == 1000) {
            window.Add(batch);
            batch.clear();
        }
    }
    window.Add(batch);
    EXPECT_EQ(window.KeptLines(), TrafficWindow::kMaxLines);
    QStringList shown = window.ShownLines();
    ASSERT_EQ(shown.size(), TrafficWindow::kMaxLines);
    // Five more than the limit went in, so entries 0 to 4 dropped out at the front.
    EXPECT_EQ(shown.first(), Numbered(5).text);
    EXPECT_EQ(shown.last(), Numbered(total - 1).text);
    QScrollBar* bar = window.str_provoz->verticalScrollBar();
    EXPECT_EQ(bar->value(), bar->maximum()) << "follows the end";

    bar->setValue(bar->maximum() / 2);
    const int scrolled = bar->value();
    const QString topLine = window.str_provoz->indexAt(QPoint(4, 4)).data().toString();
    ASSERT_FALSE(topLine.isEmpty());
    window.Add({Numbered(total)});
    window.Flush();  // as the showing timer does
    // The bar counts in rows: with the oldest row gone, the same top line sits one row lower in
    // number.
    EXPECT_EQ(bar->value(), scrolled - 1) << "the user scrolled up: one line went out at the front";
    EXPECT_EQ(window.str_provoz->indexAt(QPoint(4, 4)).data().toString(), topLine)
        << "the lines in view stay";
    bar->setValue(bar->maximum());
    window.Add({Numbered(total + 1)});
    window.Flush();
    EXPECT_EQ(bar->value(), bar->maximum());

    window.cb_filtr->setCurrentIndex(1);  // the odd ones are errors
    shown = window.ShownLines();
    EXPECT_EQ(shown.size(), TrafficWindow::kMaxLines / 2);
    // Seven more than the limit have now been added, 0 to total + 1, so the oldest one kept is 7,
    // which is odd and passes the filter.
    EXPECT_EQ(shown.first(), Numbered(7).text);
}

// The window's own texts, the statistics' names and the decoded telegram lines speak the
// program's language; the saved file keeps the lines in Czech.
TEST(TrafficWindowLanguage, theWindowSpeaksTheProgramsLanguageAndTheFileStaysCzech) {
    // Created before the window, so that its texts are already marked with their context when it
    // is built. The fixture would build the window too early, hence a plain TEST.
    const MarkingTranslator marking;
    ScriptedLine line;
    line.respond = Answer;
    LineBus lb{line};
    FakeDialogs dialogs;
    TrafficWindow window{lb.bus, dialogs};
    window.show();  // a window out of sight shows no statistics
    EXPECT_EQ(window.windowTitle(), QString::fromUtf8("[TrafficWindow] Provoz na lince"));
    EXPECT_EQ(window.tl_pauza->text(), QString::fromUtf8("[TrafficWindow] &Pozastavit"));
    EXPECT_EQ(window.cb_filtr->itemText(1), QString::fromUtf8("[TrafficWindow] jen chyby"));
    EXPECT_EQ(window.str_statistika->horizontalHeaderItem(1)->text(),
              QString::fromUtf8("[LinkStatistics]\npočet"));
    lb.bus.ReadTables({0}, nullptr, {});
    ASSERT_TRUE(Settle(lb.bus));
    const QStringList shown = window.ShownLines();
    ASSERT_EQ(shown.size(), 2);
    for (const char* part : {"[TrafficDecoder] odeslání a žádost o data", "[TrafficDecoder] čtení",
                             "[SettingsTable] Ekviterm", "| 68 07 07 68 00 00 6C 01 00 08 00 75 16"})
        EXPECT_TRUE(shown[0].contains(QString::fromUtf8(part))) << part << " in " << shown[0].toStdString();
    EXPECT_TRUE(shown[1].contains(QString::fromUtf8("<- [TrafficDecoder] odpověď za ")))
        << shown[1].toStdString();
    EXPECT_EQ(window.str_statistika->item(0, 0)->text(), QString::fromUtf8("[LinkStatistics] čtení tabulky"));

    const QStringList saved = window.SavedLines();
    ASSERT_EQ(saved.size(), 2);
    EXPECT_TRUE(
        saved[0].contains(QString::fromUtf8("-> SD2 DA 0 SA 0 FC 6C odeslání a žádost o data: čtení, "
                                            "tabulka 0 Ekviterm | 68 07 07 68")))
        << saved[0].toStdString();
    // Each translated text starts with a bracketed context, so a file without any bracket holds no
    // translated part.
    EXPECT_FALSE(saved.join('\n').contains('['));
}

}  // namespace
