/*
 * Runs the thread timers against a manual clock. Each test sets timers with a callback, moves the
 * clock with Advance or Set, then calls RunDueTimers to fire whatever is due. The fixture installs
 * the clock hook before each test and removes it after.
 */
#include "platform/media/clock.h"
#include "platform/windows/thread_timer.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using namespace platform;

// Firings per timer id; operator[] gives 0 for a timer that never ran.
std::map<TimerId, int> calls;
TimerId killedByItself = 0;

void Count(TimerId timer)
{
    ++calls[timer];
}

void KillItself(TimerId timer)
{
    ++calls[timer];
    KillTimer(timer);
    // Set only after KillTimer returns, so a match shows the callback carried on past killing its
    // own timer.
    killedByItself = timer;
}

class ThreadTimer : public ::testing::Test {
protected:
    void SetUp() override
    {
        calls.clear();
        SetClockHook(&clock);
    }
    void TearDown() override { SetClockHook(nullptr); }
    ManualClock clock{1000};
};

TEST_F(ThreadTimer, EachTimerRunsWhenItsIntervalHasPassed)
{
    TimerId fast = SetTimer(30, &Count);
    TimerId slow = SetTimer(3000, &Count);
    ASSERT_NE(fast, 0u);
    ASSERT_NE(slow, fast);
    clock.Advance(29);
    RunDueTimers();
    EXPECT_EQ(calls[fast], 0);
    clock.Advance(1);
    RunDueTimers();
    RunDueTimers();  // once per interval, however often it is asked
    EXPECT_EQ(calls[fast], 1);
    clock.Advance(30);
    RunDueTimers();
    EXPECT_EQ(calls[fast], 2);
    EXPECT_EQ(calls[slow], 0);
    // Elapsed time is now 29 + 1 + 30 + 2940 = 3000 ms: fast runs once more rather than once per
    // missed interval, and slow reaches its 3000.
    clock.Advance(2940);
    RunDueTimers();
    EXPECT_EQ(calls[fast], 3);
    EXPECT_EQ(calls[slow], 1);
    EXPECT_TRUE(KillTimer(fast));
    EXPECT_TRUE(KillTimer(slow));
    EXPECT_FALSE(KillTimer(fast));
    clock.Advance(5000);
    RunDueTimers();
    EXPECT_EQ(calls[fast], 3);
}

TEST_F(ThreadTimer, TimerMayKillItselfFromItsCallback)
{
    TimerId timer = SetTimer(10, &KillItself);
    clock.Advance(10);
    RunDueTimers();
    EXPECT_EQ(killedByItself, timer);
    clock.Advance(10);
    RunDueTimers();
    EXPECT_EQ(calls[timer], 1);
}

TEST_F(ThreadTimer, TimerCountsAcrossTheClocksWrap)
{
    // Starts 16 ms before the 32-bit clock wraps; 0x0E is 14 ms past the wrap, 30 in all.
    clock.Set(0xFFFFFFF0u);
    TimerId timer = SetTimer(30, &Count);
    clock.Set(0x0000000Eu);  // 30 ms later
    RunDueTimers();
    EXPECT_EQ(calls[timer], 1);
    KillTimer(timer);
}

TEST_F(ThreadTimer, NoCallbackNoTimer)
{
    EXPECT_EQ(SetTimer(10, nullptr), 0u);
}

}  // namespace
