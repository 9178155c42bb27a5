/*
 * Checks cTimer against a ManualClock that the fixture hooks in as the platform clock before each
 * test and unhooks after it, so Set and Advance alone decide what the timer reads.
 */
#include "foundation/timer.h"

#include "platform/media/clock.h"

#include <gtest/gtest.h>

namespace {

class TimerTest : public ::testing::Test {
protected:
    void SetUp() override { platform::SetClockHook(&clock); }
    void TearDown() override { platform::SetClockHook(nullptr); }
    platform::ManualClock clock;
};

TEST_F(TimerTest, ElapsedIsTakenModuloTheCounterWrap)
{
    struct Case {
        uint32_t start;
        uint32_t now;
        uint32_t elapsed;
    };
    // Elapsed is now minus start in 32-bit unsigned arithmetic: from 0xFFFFFFF0 to 0x10 is 16
    // steps to the wrap and 16 after it, giving 32.
    const Case cases[] = {
        {0, 0, 0},
        {1000, 1062, 62},
        {0xFFFFFFF0u, 0x00000010u, 32},
        {0xFFFFFFFFu, 0, 1},
        {5, 4, 0xFFFFFFFFu},  // a clock set back reads as the longest wait, never as negative
    };
    for (const Case& c : cases) {
        clock.Set(c.start);
        cTimer timer;
        clock.Set(c.now);
        EXPECT_EQ(timer.GetElapsed(), c.elapsed) << "start " << c.start << " now " << c.now;
    }
}

TEST_F(TimerTest, RestartReturnsTheNewStart)
{
    clock.Set(100);
    cTimer timer;
    clock.Set(250);
    EXPECT_EQ(timer.GetElapsed(), 150u);
    EXPECT_EQ(timer.Restart(), 250u);
    EXPECT_EQ(timer.GetElapsed(), 0u);
    clock.Advance(7);
    EXPECT_EQ(timer.GetElapsed(), 7u);
}

}  // namespace
