#include "platform/system/program_end.h"

#include "fresh_process_test.h"
#include "platform/system/program_line.h"
#include "stalled_output.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <ostream>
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

double MonotonicSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// Longer than the end's bound.
constexpr int kSlowWriteSeconds = platform::kEndBoundSeconds + 1;

// Sleeps the calling thread for kSlowWriteSeconds, counted from now.
void SleepPastTheBound()
{
    timespec end{};
    clock_gettime(CLOCK_MONOTONIC, &end);
    end.tv_sec += kSlowWriteSeconds;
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
    const double start = MonotonicSeconds();
    EXPECT_EXIT(
        {
            platform::SetEndWriter(WriteSlowly);
            platform::BeginEnd(3);
            HoldThenSurvive();
        },
        testing::ExitedWithCode(3), std::string("^written\n[^\n]*") + kCutShort);
    // From the files written to the cut: the whole bound.
    EXPECT_GE(MonotonicSeconds() - start, kSlowWriteSeconds + platform::kEndBoundSeconds);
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

// A write of the player's files that fails, said on standard error.
void SayAFailedWrite()
{
    platform::SayLine("the read-text record cannot be written to save/readed.dat");
}

struct Said {
    const char* name;
    platform::EndWriter writer;
};

void PrintTo(const Said& said, std::ostream* out)
{
    *out << said.name;
}

class EndThatSays : public FreshProcessTest, public testing::WithParamInterface<Said> {};

// Standard error that takes nothing (a full pipe nobody reads) holds neither the write of the
// player's files, whose failures are said there, nor the bound, which says there that it cut the
// end short: the end's status comes at its bound.
TEST_P(EndThatSays, NothingHeldByStandardErrorThatTakesNothing)
{
    EXPECT_EXIT(
        {
            alarm(kHoldSeconds);
            FullPipe stalled;
            dup2(stalled.Writer(), STDERR_FILENO);
            platform::SetEndWriter(GetParam().writer);
            platform::BeginEnd(3);
            HoldThenSurvive();
        },
        testing::ExitedWithCode(3), "");
}

INSTANTIATE_TEST_SUITE_P(ProgramEnd, EndThatSays,
                         testing::Values(Said{"ItsCutShortLine", nullptr}, Said{"AFailedWrite", SayAFailedWrite}),
                         [](const testing::TestParamInfo<Said>& info) { return std::string(info.param.name); });

}  // namespace
