// The link on the simulated regulator inside the process, as where the system has no
// pseudo-terminals: the channel's every port leads to the in-process line.
#include <gtest/gtest.h>

#include "Link.h"
#include "LoopbackLine.h"
#include "SerialChannel.h"

namespace {

TEST(InProcessSimulator, theChannelOpensOnItAndTheLinkReadsAndWrites) {
    sim::LoopbackLine line({0}, {});
    SerialChannel channel;
    channel.SetInProcessLine(&line);
    channel.OpenPort(4);
    ASSERT_TRUE(channel.IsOpen());

    RegulatorImage image;
    Link link(channel, image);
    EXPECT_EQ(link.ProbeStation(), 1);
    ASSERT_EQ(link.ReadTable(0), 1);
    image.Equitherm.WaterAt0 = 61.5f;
    link.ClearAckStatus();
    ASSERT_EQ(link.WriteTable(0), 1);

    RegulatorImage fresh;
    Link reader(channel, fresh);
    ASSERT_EQ(reader.ReadTable(0), 1);
    EXPECT_EQ(fresh.Equitherm.WaterAt0, 61.5f);
    ASSERT_EQ(reader.ReadIdentText(0), 1);
    EXPECT_EQ(reader.TypeText()[0], 'Z');
}

TEST(InProcessSimulator, aClosedPortSendsNothing) {
    sim::LoopbackLine line({0}, {});
    SerialChannel channel;
    channel.SetInProcessLine(&line);
    channel.OpenPort(1);
    EXPECT_TRUE(channel.ClosePort());
    EXPECT_FALSE(channel.IsOpen());

    RegulatorImage image;
    Link link(channel, image);
    EXPECT_EQ(link.ReadTable(0), 0);
    EXPECT_EQ(line.bus().requestsSeen(), 0u);
}

}  // namespace
