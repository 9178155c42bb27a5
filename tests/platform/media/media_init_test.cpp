#include "platform/media/media_init.h"

#include <gst/gst.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>

namespace {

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

// Asked on the main thread while the worker is in the middle of the start: the framework counts
// as initialised before it has checked its plug-in registry, the longer part of the start, so
// asking as soon as it does finds the worker still busy. The answer waits for the worker's.
TEST_F(MediaFrameworkAheadTest, AskingWhileTheWorkerStartsItGivesTheWorkersAnswer)
{
    EXPECT_EXIT(
        {
            platform::StartMediaFrameworkAhead();
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
            while (!gst_is_initialized()) {
                if (std::chrono::steady_clock::now() > deadline) {
                    std::exit(2);
                }
            }
            const bool asked = platform::StartMediaFramework();
            platform::AwaitMediaFramework();
            std::exit(asked && platform::StartMediaFramework() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// A program that ends before the worker is done waits for it: the framework is then up, and
// the process ends cleanly.
TEST_F(MediaFrameworkAheadTest, AwaitingEndsAfterTheWorkersStart)
{
    EXPECT_EXIT(
        {
            platform::StartMediaFrameworkAhead();
            platform::AwaitMediaFramework();
            std::exit(gst_is_initialized() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
