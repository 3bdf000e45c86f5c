// The dialog seam on Qt's own boxes, offscreen: a person is played by a timer that reads what
// stands on screen and answers it, so no test waits on a box nobody closes.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include "QtDialogs.h"

namespace {

// Looks at the screen every few milliseconds: notes each box that comes up and how many stand
// at once, and answers the one standing with its first button, as a person reads and clicks.
class Person {
public:
    Person() {
        timer_.setInterval(20);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Look(); });
        timer_.start();
    }

    QStringList seen;  // the texts of the boxes, in the order they came up
    int mostAtOnce = 0;

private:
    void Look() {
        QList<QMessageBox*> open;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) open << box;
        mostAtOnce = std::max(mostAtOnce, static_cast<int>(open.size()));
        for (QMessageBox* box : open)
            if (!seen.contains(box->text())) seen << box->text();
        if (open.isEmpty()) return;
        // The one in front; one look, one click: a box that has just come up is read first.
        QMessageBox* front = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!open.contains(front)) front = open.constLast();
        if (box_ != front) {
            box_ = front;
            return;
        }
        box_ = nullptr;
        front->buttons().constFirst()->click();
    }

    QTimer timer_;
    QMessageBox* box_ = nullptr;
};

// The first read fails while the technician is asked whether to drop the changes, and more comes
// while that question waits: each shows only once the one before is closed, in the order raised.
TEST(QtDialogsTest, aQuestionAndMessagesRaisedWhileAnotherStandsComeOneAtATimeInOrder) {
    QtDialogs dialogs;
    Person person;
    MsgAnswer answer = MsgAnswer::Cancel;
    QTimer::singleShot(5, [&] {
        // Raised while the first message stands; its answer comes once it was shown and answered.
        QTimer::singleShot(5, [&] { dialogs.MessageBox("after the question", "c", MsgIcon::Error, MsgButtons::Ok); });
        answer = dialogs.MessageBox("drop the changes?", "c", MsgIcon::Question, MsgButtons::YesNo);
    });
    dialogs.MessageBox("port failed", "c", MsgIcon::Error, MsgButtons::Ok);
    // The messages raised meanwhile are shown after this one was closed.
    ASSERT_TRUE(QTest::qWaitFor([&] { return person.seen.size() == 3 && !QApplication::activeModalWidget(); }, 5000))
        << person.seen.join(", ").toStdString();
    EXPECT_EQ(person.seen, (QStringList{"port failed", "drop the changes?", "after the question"}));
    EXPECT_EQ(person.mostAtOnce, 1) << "never two boxes on screen at once";
    EXPECT_EQ(answer, MsgAnswer::Yes);
}

// A message that comes while a question stands waits for its answer, and the question's caller
// gets that answer at once.
TEST(QtDialogsTest, aMessageRaisedWhileAQuestionStandsComesAfterTheAnswer) {
    QtDialogs dialogs;
    Person person;
    QTimer::singleShot(5, [&] { dialogs.MessageBox("no connection", "c", MsgIcon::Error, MsgButtons::Ok); });
    const MsgAnswer answer = dialogs.MessageBox("close?", "c", MsgIcon::Question, MsgButtons::YesNo);
    EXPECT_EQ(answer, MsgAnswer::Yes);
    EXPECT_EQ(person.seen, QStringList{"close?"}) << "the message has not come up yet";
    ASSERT_TRUE(QTest::qWaitFor([&] { return person.seen.size() == 2 && !QApplication::activeModalWidget(); }, 5000))
        << person.seen.join(", ").toStdString();
    EXPECT_EQ(person.seen, (QStringList{"close?", "no connection"}));
    EXPECT_EQ(person.mostAtOnce, 1);
}

}  // namespace
