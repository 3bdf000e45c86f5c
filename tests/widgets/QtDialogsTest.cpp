// The dialog seam on Qt's own boxes, offscreen: a person is played by a timer that reads what
// stands on screen and answers it, so no test waits on a box nobody closes.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QListWidget>
#include <QMessageBox>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include "BoxReader.h"
#include "QtDialogs.h"

namespace {

// The first read fails while the technician is asked whether to drop the changes, and more comes
// while that question waits: each shows only once the one before is closed, in the order raised.
TEST(QtDialogsTest, aQuestionAndMessagesRaisedWhileAnotherStandsComeOneAtATimeInOrder) {
    QtDialogs dialogs;
    BoxReader person;
    MsgAnswer answer = MsgAnswer::Cancel;
    QTimer::singleShot(5, [&] {
        // Raised while the first message stands; its answer comes once it was shown and answered.
        QTimer::singleShot(
            5, [&] { dialogs.MessageBox("after the question", "c", MsgIcon::Error, MsgButtons::Ok); });
        answer = dialogs.MessageBox("drop the changes?", "c", MsgIcon::Question, MsgButtons::YesNo);
    });
    dialogs.MessageBox("port failed", "c", MsgIcon::Error, MsgButtons::Ok);
    // The messages raised meanwhile are shown after this one was closed.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return person.seen.size() == 3 && !QApplication::activeModalWidget(); }, 5000))
        << person.seen.join(", ").toStdString();
    EXPECT_EQ(person.seen, (QStringList{"port failed", "drop the changes?", "after the question"}));
    EXPECT_EQ(person.mostAtOnce, 1) << "never two boxes on screen at once";
    EXPECT_EQ(answer, MsgAnswer::Yes);
}

// A message that comes while a question stands waits for its answer, and the question's caller
// gets that answer at once.
TEST(QtDialogsTest, aMessageRaisedWhileAQuestionStandsComesAfterTheAnswer) {
    QtDialogs dialogs;
    BoxReader person;
    QTimer::singleShot(5, [&] { dialogs.MessageBox("no connection", "c", MsgIcon::Error, MsgButtons::Ok); });
    const MsgAnswer answer = dialogs.MessageBox("close?", "c", MsgIcon::Question, MsgButtons::YesNo);
    EXPECT_EQ(answer, MsgAnswer::Yes);
    EXPECT_EQ(person.seen, QStringList{"close?"}) << "the message has not come up yet";
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return person.seen.size() == 2 && !QApplication::activeModalWidget(); }, 5000))
        << person.seen.join(", ").toStdString();
    EXPECT_EQ(person.seen, (QStringList{"close?", "no connection"}));
    EXPECT_EQ(person.mostAtOnce, 1);
}

// What a box of a long list showed when it came up.
struct ListSeen {
    QString title;
    QRect frame;
    int rows = 0;
    bool scrolls = false;
    QString firstRow;
};

// The box standing in front, as it shows.
ListSeen Seen() {
    ListSeen seen;
    auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!box) return seen;
    seen.title = box->windowTitle();
    seen.frame = box->frameGeometry();
    if (auto* list = box->findChild<QListWidget*>(); list && list->count() > 0) {
        seen.rows = list->count();
        seen.scrolls = list->verticalScrollBar()->maximum() > 0;
        seen.firstRow = list->item(0)->text();
    }
    return seen;
}

// Clicks the button of the box in front; any other closes it, so no test waits on it.
void Click(const QString& text) {
    auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!box) return;
    for (QAbstractButton* b : box->findChildren<QAbstractButton*>()) {
        if (b->text() != text) continue;
        b->click();
        return;
    }
    ADD_FAILURE() << "no button " << text.toStdString();
    box->reject();
}

// 85 differences on a small screen: one box within the screen, its list scrolling, its count in
// the title; a question of many lines is asked in the same box and answered as asked.
TEST(QtDialogsTest, aLongListComesInABoxThatFitsTheScreenAndScrolls) {
    QtDialogs dialogs;
    QStringList items;
    for (int i = 1; i <= 85; ++i)
        items << QStringLiteral("Karta – položka %1: soubor 61,50 °C, regulátor 80,00 °C").arg(i);
    ListSeen shown;
    QTimer::singleShot(20, [&] {
        shown = Seen();
        Click("&OK");
    });
    EXPECT_EQ(dialogs.ShowList("Rozdíly (85):", items, "Porovnat s regulátorem", MsgIcon::Information,
                               MsgButtons::Ok),
              MsgAnswer::Ok);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(shown.title, QStringLiteral("Porovnat s regulátorem (85)"));
    EXPECT_EQ(shown.rows, 85);
    EXPECT_TRUE(shown.scrolls);
    EXPECT_LE(shown.frame.height(), screen.height());
    EXPECT_LE(shown.frame.width(), screen.width());

    // A question whose text is taller than the screen: the lines in the list, Yes and No below.
    QTimer::singleShot(20, [&] {
        shown = Seen();
        Click("&Ne");
    });
    EXPECT_EQ(dialogs.MessageBox(items.join('\n') + ". Přesto zapsat?", "Komunikace", MsgIcon::Question,
                                 MsgButtons::YesNo),
              MsgAnswer::No);
    EXPECT_EQ(shown.title, QStringLiteral("Komunikace (85)"));
    EXPECT_EQ(shown.firstRow, items[0]);
    EXPECT_LE(shown.frame.height(), screen.height());
}

}  // namespace
