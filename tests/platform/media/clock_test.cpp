#include "platform/media/clock.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

TEST(Clock, InstalledHookAnswersAndSleepAdvancesIt)
{
    platform::ManualClock manual(0xFFFFFFF0u);
    platform::SetClockHook(&manual);
    EXPECT_EQ(platform::TimeGetTime(), 0xFFFFFFF0u);
    platform::Sleep(0x20);
    EXPECT_EQ(platform::TimeGetTime(), 0x10u);  // wrapped past 0xFFFFFFFF
    manual.Set(1234);
    EXPECT_EQ(platform::TimeGetTime(), 1234u);

    // A hook serves every thread, not only the one that installed it.
    uint32_t seen = 0;
    std::thread([&seen] { seen = platform::TimeGetTime(); }).join();
    EXPECT_EQ(seen, 1234u);
    platform::SetClockHook(nullptr);
}

TEST(Clock, SystemClockSleepsAtLeastTheTimeAsked)
{
    platform::SetClockHook(nullptr);
    uint32_t before = platform::TimeGetTime();
    platform::Sleep(3);
    uint32_t elapsed = platform::TimeGetTime() - before;
    EXPECT_GE(elapsed, 3u);
    EXPECT_LT(elapsed, 60000u);  // a reading that went backwards would wrap to a huge count
}

}  // namespace
