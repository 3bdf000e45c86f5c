#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QThread>
#include <memory>

#include "PortReopener.h"
#include "SerialChannel.h"
#include "SimulatedBus.h"

// A caller that waits as long as MsUntilNextTry() says and then checks finds the try due: each
// wait is followed by a try, never by a check that finds the try still a fraction of a
// millisecond ahead (monitor would report the same state twice, once without a try).
TEST(PortReopenerTest, aWaitAsLongAsToldIsFollowedByATry) {
    QTemporaryDir dir;
    sim::Options options;
    options.linkPath = dir.filePath("tty").toStdString();
    auto bus = std::make_unique<sim::SimulatedBus>(options);
    std::string problem;
    ASSERT_TRUE(bus->start(&problem)) << problem;
    SerialChannel channel;
    channel.Devices().SetFixedPath(dir.filePath("tty"));
    channel.SetPortIndex(1);
    channel.OpenPort(1);
    bus.reset();  // pulled: the link to the device goes with it

    const std::uint8_t request[] = {0x10, 0x00, 0x00, 0x49, 0x49, 0x16};
    std::uint32_t written = 0;
    std::uint8_t answer[8];
    std::uint32_t read = 0;
    for (int i = 0; i < 20 && !channel.DeviceLost(); ++i) {
        channel.WritePort(request, sizeof request, written);
        channel.ReadPort(answer, sizeof answer, read);
    }
    ASSERT_TRUE(channel.DeviceLost());

    PortReopener reopener(&channel, 7);
    ASSERT_EQ(reopener.Check(), PortReopener::Change::Lost);
    for (int i = 0; i < 30; ++i) {
        SCOPED_TRACE(i);
        const PortReopener::Clock::time_point tryBefore = reopener.NextTry();
        QThread::msleep(static_cast<unsigned long>(reopener.MsUntilNextTry()));
        EXPECT_EQ(reopener.Check(), PortReopener::Change::None);
        EXPECT_TRUE(reopener.Gone());
        EXPECT_GT(reopener.NextTry(), tryBefore) << "the wait ended before the try was due";
    }
}
