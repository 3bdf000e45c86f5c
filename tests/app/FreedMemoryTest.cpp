// What the allocator holds free goes back to the system every so many readings.
#include <gtest/gtest.h>

#include <QFile>
#include <memory>
#include <vector>

#include "FreedMemory.h"

namespace {
double ResidentMB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').first().toDouble() / 1024;
    return -1;
}
}  // namespace

TEST(FreedMemory, isGivenBackAtEveryTurnOfTheReadings) {
    int givenBack = 0;
    FreedMemory memory([&] { ++givenBack; });
    for (int reading = 1; reading < FreedMemory::kEveryReadings; ++reading) memory.ReadingShown();
    EXPECT_EQ(givenBack, 0);
    memory.ReadingShown();
    EXPECT_EQ(givenBack, 1);
    for (int reading = 0; reading < FreedMemory::kEveryReadings; ++reading) memory.ReadingShown();
    EXPECT_EQ(givenBack, 2);
}

// glibc's allocator only; a sanitizer brings its own.
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
// Small blocks freed below one still held stay in the heap, resident, until they are given back.
TEST(FreedMemory, holesInTheHeapLeaveTheResidentMemory) {
    constexpr int kBlocks = 300000;  // some 40 MB of 128-byte blocks
    std::vector<std::unique_ptr<char[]>> blocks(kBlocks);
    for (auto& block : blocks) {
        block = std::make_unique<char[]>(128);
        block[0] = 1;
    }
    const auto pin = std::make_unique<char[]>(128);  // above them: the heap's top stays in use
    pin[0] = 1;
    for (auto& block : blocks) block.reset();
    const double before = ResidentMB();
    FreedMemory::GiveBack();
    const double after = ResidentMB();
    EXPECT_GT(before - after, 20) << before << " MB before, " << after << " MB after";
}
#endif
