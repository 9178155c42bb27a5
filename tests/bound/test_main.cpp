// The main of every test program: the tests run below the guard (test_guard.h), which is told
// each test's bound as it starts.
#include "bound/test_guard.h"
#include "test_bound.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// Set by the build: a test's bound unless it sets its own, the longest it may set, which CTest's
// bound on each test (its TIMEOUT, the last resort) leaves room for, and the scale every bound is
// stretched by (under the sanitizers).
constexpr int kScale = VV_TEST_BOUND_SCALE;
constexpr int kLongestSeconds = VV_LONGEST_TEST_BOUND_SECONDS;

int guard = -1;
int defaultSeconds = VV_TEST_BOUND_SECONDS * kScale;
long long testStart = 0;
std::string testName;

class BoundEachTest : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo& test) override
    {
        testStart = MonotonicMilliseconds();
        testName = std::string(test.test_suite_name()) + "." + test.name();
        TellTestGuard(guard, testStart, defaultSeconds, testName);
    }
    // What follows a test (the next one's start, or the program's end) has the default bound.
    void OnTestEnd(const testing::TestInfo&) override
    {
        TellTestGuard(guard, MonotonicMilliseconds(), defaultSeconds, "the program after " + testName);
    }
};

}  // namespace

void SetTestBound(int seconds)
{
    EXPECT_LE(seconds, kLongestSeconds) << "the longest bound a test may set";
    if (guard >= 0) {
        TellTestGuard(guard, testStart, seconds * kScale, testName);
    }
}

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    // VV_TEST_BOUND=seconds sets the default bound, unscaled; 0 runs the tests without a bound or
    // a guard, as under a debugger, whose user holds the time. A death test's fresh process has
    // no guard of its own: its parent's ends it.
    if (const char* seconds = std::getenv("VV_TEST_BOUND")) {
        defaultSeconds = std::atoi(seconds);
    }
    if (defaultSeconds > 0 && GTEST_FLAG_GET(internal_run_death_test).empty()) {
        guard = StartTestGuard(defaultSeconds);
        testing::UnitTest::GetInstance()->listeners().Append(new BoundEachTest);
    }
    return RUN_ALL_TESTS();
}
