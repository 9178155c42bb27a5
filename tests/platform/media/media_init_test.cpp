#include "platform/media/media_init.h"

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

// The framework starts once per process, so each case runs in a process of its own, started
// afresh rather than forked from this one (where the framework may be up already). Ending
// through std::exit runs the exit processing, which a worker left unjoined would abort.
class MediaFrameworkAheadTest : public ::testing::Test {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
    void TearDown() override { GTEST_FLAG_SET(death_test_style, style); }

private:
    std::string style = GTEST_FLAG_GET(death_test_style);
};

std::atomic<int> gStarts{0};
std::atomic<bool> gStartBegun{false};
std::atomic<bool> gStartEnded{false};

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

// Whatever ends the process through exit() and whenever, the process ends with that status, never
// in the middle of the framework's start: a handler of the exit processing set before the worker
// runs after the worker has been dealt with, and finds the start ended. A start that calls exit()
// itself cannot be waited for.
struct ExitCase {
    const char* name;
    platform::MediaFrameworkStart start;
    const std::atomic<bool>* awaited;  // before the main thread calls exit(1); none: it never does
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
            if (c.awaited) {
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
                         ::testing::Values(ExitCase{"WhileTheWorkerStarts", SlowStart, &gStartBegun, 1},
                                           ExitCase{"AfterTheWorkersStart", SlowStart, &gStartEnded, 1},
                                           ExitCase{"FromWithinTheStart", ExitingStart, nullptr, 4}),
                         [](const ::testing::TestParamInfo<ExitCase>& info) { return std::string(info.param.name); });

}  // namespace
