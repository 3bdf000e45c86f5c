// The queue of boxes: one comes up only once the one before it is gone, in the order raised.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QTimer>

#include "OneAtATime.h"

namespace {

QList<QDialog*> Shown() {
    QList<QDialog*> shown;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible()) shown << d;
    return shown;
}

// A box raised while another stands waits; one taken away unanswered lets the next come all
// the same, and the program's end takes those still waiting.
TEST(OneAtATimeTest, aBoxTakenAwayUnansweredLetsTheNextComeAndTheEndTakesTheRest) {
    OneAtATime queue;
    auto* first = new QDialog;
    auto* second = new QDialog;
    auto* third = new QDialog;
    second->setObjectName("second");
    third->setObjectName("third");
    QList<QList<QDialog*>> screens;
    QTimer::singleShot(0, [&] {
        queue.Tell(second);
        queue.Tell(third);
        screens << Shown();
        delete first;  // gone without an answer: its exec ends
    });
    queue.Tell(first);
    screens << Shown();
    ASSERT_EQ(screens.size(), 2);
    EXPECT_EQ(screens[0].size(), 1) << "the second and third wait";
    EXPECT_EQ(screens[1], QList<QDialog*>{second}) << "the second comes once the first is gone";
    EXPECT_TRUE(queue.Open());
    std::deque<QPointer<QDialog>> waiting = queue.TakeWaiting();
    ASSERT_EQ(waiting.size(), 1u);
    EXPECT_EQ(waiting.front().data(), third);
    delete third;
    second->done(QDialog::Accepted);
    EXPECT_FALSE(queue.Open());
    QTest::qWait(1);  // the second is deleted once it has closed
}

}  // namespace
