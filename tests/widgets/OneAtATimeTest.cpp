// Messages one at a time: one raised while another stands open waits for it, in order.
#include <gtest/gtest.h>

#include <QStringList>
#include <stdexcept>

#include "OneAtATime.h"

namespace {

// A message that stands open while raise runs, as a modal box runs timers and replies.
struct Screen {
    OneAtATime queue;
    QStringList shown;
    int open = 0;
    int mostOpen = 0;

    void Raise(const QString& text, const std::function<void()>& whileOpen = {}) {
        queue.Show([this, text, whileOpen] {
            ++open;
            mostOpen = std::max(mostOpen, open);
            shown << text;
            if (whileOpen) whileOpen();
            --open;
        });
    }
};

TEST(OneAtATimeTest, aMessageRaisedWhileAnotherStandsOpenComesAfterItInOrder) {
    Screen screen;
    // The port's failure stands open; the connection check fails meanwhile, twice.
    screen.Raise("port", [&] {
        screen.Raise("check", [&] { screen.Raise("after check"); });
        screen.Raise("second");
        EXPECT_EQ(screen.shown, QStringList{"port"}) << "nothing more while the first is open";
    });
    EXPECT_EQ(screen.shown, (QStringList{"port", "check", "second", "after check"}));
    EXPECT_EQ(screen.mostOpen, 1) << "never two at once";
    EXPECT_FALSE(screen.queue.Open());

    screen.Raise("later");
    EXPECT_EQ(screen.shown.last(), "later") << "shown at once when none is open";
}

TEST(OneAtATimeTest, aMessageThatFailsLeavesTheQueueUsable) {
    OneAtATime queue;
    EXPECT_THROW(queue.Show([] { throw std::runtime_error("no display"); }), std::runtime_error);
    EXPECT_FALSE(queue.Open());
    bool shown = false;
    queue.Show([&] { shown = true; });
    EXPECT_TRUE(shown);
}

}  // namespace
