#include <gtest/gtest.h>

#include <QStringList>

#include "CommandCheck.h"
#include "CommandQueue.h"

namespace {
// The built-in catalogue's settings.
const CommandCheck kCheck;

// The queue with the answers it gave, each as "address key payload: result (message)".
struct AnsweredQueue {
    QStringList answers;
    CommandQueue queue{[this](const CommandQueue::Command& c, const QString& result, const QString& message) {
        answers << QStringLiteral("%1 %2 %3: %4 (%5)")
                       .arg(c.address)
                       .arg(c.key, QString::fromUtf8(c.payload), result, message);
    }};

    void Add(int address, const char* key, const char* payload) {
        queue.Add({address, QLatin1String(key), payload, kCheck.Find(QLatin1String(key)),
                   QByteArray(payload).toFloat()});
    }
    // What is taken until the queue is empty, as "address key payload".
    QStringList TakeAll() {
        QStringList taken;
        while (const std::optional<CommandQueue::Command> c = queue.Take())
            taken << QStringLiteral("%1 %2 %3").arg(c->address).arg(c->key, QString::fromUtf8(c->payload));
        return taken;
    }
};

const QString kSuperseded =
    QStringLiteral(": superseded (a newer command for the setting came before this one was carried out)");
}  // namespace

// A newer command for a setting takes the older one's place in the line; the older one is
// answered at once. The same key at another station is another setting.
TEST(CommandQueueTest, aNewerCommandForASettingTakesThePlaceOfTheOneWaitingAndSaysSo) {
    AnsweredQueue q;
    q.Add(0, "water_at_0", "50");
    q.Add(0, "shift_mon_1", "-2");
    q.Add(5, "water_at_0", "51");
    EXPECT_TRUE(q.answers.isEmpty());

    q.Add(0, "water_at_0", "52");
    q.Add(0, "water_at_0", "53");
    EXPECT_EQ(q.answers, QStringList({"0 water_at_0 50" + kSuperseded, "0 water_at_0 52" + kSuperseded}));

    const QStringList taken = q.TakeAll();
    EXPECT_EQ(taken, QStringList({"0 water_at_0 53", "0 shift_mon_1 -2", "5 water_at_0 51"}));
    EXPECT_TRUE(q.queue.Empty());
    EXPECT_FALSE(q.queue.Take().has_value());
    EXPECT_EQ(q.answers.size(), 2) << "a command taken is answered by whoever carries it out";

    // Once taken, a command for the same setting waits anew: the one under way is not superseded.
    q.Add(0, "water_at_0", "54");
    EXPECT_EQ(q.answers.size(), 2);
    EXPECT_EQ(q.TakeAll(), QStringList({"0 water_at_0 54"}));
}

TEST(CommandQueueTest, everyCommandStillWaitingWhenTheBridgeStopsIsAnsweredOnce) {
    AnsweredQueue q;
    q.Add(0, "water_at_0", "50");
    q.Add(3, "shift_sun_4", "1.5");
    q.queue.DropAll();
    const QString notExecuted = QStringLiteral(": not executed (the bridge stopped before carrying it out)");
    EXPECT_EQ(q.answers, QStringList({"0 water_at_0 50" + notExecuted, "3 shift_sun_4 1.5" + notExecuted}));
    EXPECT_TRUE(q.queue.Empty());
    q.queue.DropAll();
    EXPECT_EQ(q.answers.size(), 2);
}

// What was checked travels with the command to whoever carries it out.
TEST(CommandQueueTest, aCommandKeepsItsSettingAndValue) {
    AnsweredQueue q;
    q.Add(7, "shift_tue_2", "-7.5");
    const std::optional<CommandQueue::Command> c = q.queue.Take();
    ASSERT_TRUE(c.has_value());
    EXPECT_EQ(c->address, 7);
    EXPECT_EQ(c->setting, kCheck.Find(QStringLiteral("shift_tue_2")));
    EXPECT_EQ(c->value, -7.5f);
    EXPECT_EQ(c->payload, "-7.5");
}
