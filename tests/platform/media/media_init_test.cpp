#include "platform/media/media_init.h"

#include "fresh_process_test.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <ostream>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;

// The framework starts once per process, so each case runs in a process of its own. Ending
// through std::exit runs the exit processing, which a worker left unjoined would abort. A child
// that hangs is ended by an alarm instead of holding the suite.
class MediaFrameworkAheadTest : public FreshProcessTest {
protected:
    static constexpr unsigned kChildSeconds = 60;
};

std::atomic<int> gStarts{0};
std::atomic<bool> gStartBegun{false};
std::atomic<bool> gStartEnded{false};
std::atomic<bool> gStartReleased{false};

// A start that takes a while, counts its runs and fails, which the framework's own start does not.
bool SlowStart()
{
    ++gStarts;
    gStartBegun = true;
    std::this_thread::sleep_for(300ms);
    gStartEnded = true;
    return false;
}

// A start that ends the process from within, as a library may.
bool ExitingStart()
{
    gStartBegun = true;
    std::exit(4);
}

// A start that never ends, as one held by a plug-in that blocks.
bool EndlessStart()
{
    gStartBegun = true;
    for (;;) {
        std::this_thread::sleep_for(1h);
    }
}

// A start that succeeds once the test lets it go.
bool HeldStart()
{
    gStartBegun = true;
    while (!gStartReleased) {
        std::this_thread::sleep_for(1ms);
    }
    gStartEnded = true;
    return true;
}

void WaitFor(const std::atomic<bool>& flag)
{
    while (!flag) {
        std::this_thread::sleep_for(1ms);
    }
}

// Asked on the main thread while the worker is in the middle of the start: the answer is the
// worker's, given once that start has ended, and the framework is started once.
TEST_F(MediaFrameworkAheadTest, AskingWhileTheWorkerStartsWaitsForTheWorkersAnswer)
{
    EXPECT_EXIT(
        {
            platform::SetMediaFrameworkStartForTest(SlowStart);
            platform::StartMediaFrameworkAhead();
            WaitFor(gStartBegun);
            const bool asked = platform::StartMediaFramework();
            const bool endedFirst = gStartEnded;
            platform::AwaitMediaFramework();
            const bool askedAgain = platform::StartMediaFramework();
            std::exit((asked ? 1 : 0) | (endedFirst ? 0 : 2) | (askedAgain ? 4 : 0) | (gStarts == 1 ? 0 : 8));
        },
        ::testing::ExitedWithCode(0), "");
}

// A program that ends before the worker is done waits for it.
TEST_F(MediaFrameworkAheadTest, AwaitingEndsAfterTheWorkersStart)
{
    EXPECT_EXIT(
        {
            platform::SetMediaFrameworkStartForTest(SlowStart);
            platform::StartMediaFrameworkAhead();
            platform::AwaitMediaFramework();
            std::exit(gStartEnded ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// A program's end lets go of a start that never ends, after a few seconds, and ends.
TEST_F(MediaFrameworkAheadTest, AwaitingLetsAStartThatNeverEndsGo)
{
    EXPECT_EXIT(
        {
            alarm(kChildSeconds);
            platform::SetMediaFrameworkStartForTest(EndlessStart);
            platform::StartMediaFrameworkAhead();
            WaitFor(gStartBegun);
            platform::AwaitMediaFramework();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

// Whoever needs the framework waits in short steps, and learns from the start that has gone on
// for longer than its bound (shortened here) that it may never end; it still counts once it
// ends. With no start begun ahead, the first wait begins it on a worker.
TEST_F(MediaFrameworkAheadTest, WaitingTellsAnOverdueStartUntilItEnds)
{
    EXPECT_EXIT(
        {
            alarm(kChildSeconds);
            setenv(platform::kMediaStartBoundTestVariable, "200", 1);
            platform::SetMediaFrameworkStartForTest(HeldStart);
            using platform::MediaFrameworkState;
            const MediaFrameworkState first = platform::WaitForMediaFramework(0);
            WaitFor(gStartBegun);
            MediaFrameworkState state = first;
            while (state == MediaFrameworkState::Starting) {
                state = platform::WaitForMediaFramework(10);
            }
            const MediaFrameworkState late = state;
            gStartReleased = true;
            while (state == MediaFrameworkState::Overdue) {
                state = platform::WaitForMediaFramework(10);
            }
            std::exit((first == MediaFrameworkState::Starting ? 0 : 1) | (late == MediaFrameworkState::Overdue ? 0 : 2) |
                      (state == MediaFrameworkState::Started ? 0 : 4) | (gStartEnded ? 0 : 8));
        },
        ::testing::ExitedWithCode(0), "");
}

// Whatever ends the process through exit() and whenever, the process ends with that status. A
// start that ends within a few seconds is waited for: a handler of the exit processing set before
// the worker runs after the worker has been dealt with, and finds the start ended. A start that
// never ends is let go, and one that calls exit() itself cannot be waited for.
struct ExitCase {
    const char* name;
    platform::MediaFrameworkStart start;
    const std::atomic<bool>* awaited;  // before the main thread calls exit(1); none: it never does
    bool startEndsFirst;               // the start has ended by the handler set before the worker
    int status;
};

void PrintTo(const ExitCase& c, std::ostream* out)
{
    *out << c.name;
}

class MediaFrameworkExitTest : public MediaFrameworkAheadTest, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(MediaFrameworkExitTest, ExitKeepsItsStatus)
{
    const ExitCase& c = GetParam();
    EXPECT_EXIT(
        {
            alarm(kChildSeconds);
            if (c.startEndsFirst) {
                std::atexit([] {
                    if (!gStartEnded) {
                        _exit(3);
                    }
                });
            }
            platform::SetMediaFrameworkStartForTest(c.start);
            platform::StartMediaFrameworkAhead();
            if (!c.awaited) {
                for (;;) {
                    pause();
                }
            }
            WaitFor(*c.awaited);
            std::exit(1);
        },
        ::testing::ExitedWithCode(c.status), "");
}

INSTANTIATE_TEST_SUITE_P(Moments, MediaFrameworkExitTest,
                         ::testing::Values(ExitCase{"WhileTheWorkerStarts", SlowStart, &gStartBegun, true, 1},
                                           ExitCase{"AfterTheWorkersStart", SlowStart, &gStartEnded, true, 1},
                                           ExitCase{"DuringAStartThatNeverEnds", EndlessStart, &gStartBegun, false, 1},
                                           ExitCase{"FromWithinTheStart", ExitingStart, nullptr, false, 4}),
                         [](const ::testing::TestParamInfo<ExitCase>& info) { return std::string(info.param.name); });

}  // namespace
