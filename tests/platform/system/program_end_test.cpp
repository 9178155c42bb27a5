#include "platform/system/program_end.h"

#include "fresh_process_test.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <string>
#include <unistd.h>

namespace {

// Far longer than the end's bound: a process still alive then ends with kSurvived, which no case
// expects.
constexpr int kHoldSeconds = 60;
constexpr int kSurvived = 7;

// Holds the calling thread as an end step that never returns would.
[[noreturn]] void HoldThenSurvive()
{
    timespec end{};
    clock_gettime(CLOCK_MONOTONIC, &end);
    end.tv_sec += kHoldSeconds;
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &end, nullptr) == EINTR) {
    }
    _exit(kSurvived);
}

void SayWritten()
{
    std::fputs("written\n", stderr);
}

// Sleeps the calling thread until a second past the end's bound, counted from now.
void SleepPastTheBound()
{
    timespec end{};
    clock_gettime(CLOCK_MONOTONIC, &end);
    end.tv_sec += platform::kEndBoundSeconds + 1;
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &end, nullptr) == EINTR) {
    }
}

// A writer as slow as a disk that takes longer than the bound to flush.
void WriteSlowly()
{
    SleepPastTheBound();
    SayWritten();
}

// The line the bound says as it cuts the end short, after what was said before.
const char* const kCutShort = "the end did not finish within 6 seconds of writing the player's files .*; it is cut "
                              "short\n$";

// The bound and the writer live as long as the process, so each case runs in one of its own.
class ProgramEnd : public FreshProcessTest {};

// The first end writes once and sets the status: a later one, with another status, changes
// nothing, and a step held for ever does not hold the process, which says that it cut it.
TEST_F(ProgramEnd, FirstEndWritesOnceThenEndsWithItsStatusAtTheBound)
{
    EXPECT_EXIT(
        {
            platform::SetEndWriter(SayWritten);
            const bool before = platform::HasEndBegun();
            platform::BeginEnd(3);
            platform::BeginEnd(5);
            if (before || !platform::HasEndBegun()) {
                _exit(kSurvived);
            }
            HoldThenSurvive();
        },
        testing::ExitedWithCode(3), std::string("^written\n[^\n]*") + kCutShort);
}

// The bound counts from when the player's files are written, however long that takes, and a
// write under way when it is over is waited for.
TEST_F(ProgramEnd, BoundWaitsForThePlayersFiles)
{
    EXPECT_EXIT(
        {
            platform::SetEndWriter(WriteSlowly);
            platform::BeginEnd(3);
            HoldThenSurvive();
        },
        testing::ExitedWithCode(3), std::string("^written\n[^\n]*") + kCutShort);
    EXPECT_EXIT(
        {
            platform::BeginEnd(3);
            {
                const platform::EndWriteHold hold;
                SleepPastTheBound();
                SayWritten();
            }
            HoldThenSurvive();
        },
        testing::ExitedWithCode(3), std::string("^written\n[^\n]*") + kCutShort);
}

}  // namespace
