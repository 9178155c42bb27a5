#include "platform/system/end_signals.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <ctime>
#include <functional>
#include <ostream>
#include <string>
#include <unistd.h>

namespace {

// Longer than any case lasts while the end signals work: a process still alive then ends with
// status 0, which no case expects.
constexpr int kBoundSeconds = 60;

// Holds the calling thread as a call that does not return would; the signals it handles do not
// cut the hold short.
void Hold(int seconds)
{
    timespec end{};
    clock_gettime(CLOCK_MONOTONIC, &end);
    end.tv_sec += seconds;
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &end, nullptr) == EINTR) {
    }
}

struct EndCase {
    const char* name;
    int first;
    int second;
    std::function<bool(int)> status;
};

void PrintTo(const EndCase& c, std::ostream* out)
{
    *out << c.name;
}

// The handlers stay for the life of the process, so each case runs in a
// process of its own, started afresh rather than forked from this one.
class EndSignals : public testing::TestWithParam<EndCase> {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
    void TearDown() override { GTEST_FLAG_SET(death_test_style, style); }

private:
    std::string style = GTEST_FLAG_GET(death_test_style);
};

[[noreturn]] void SignalAndHold(const EndCase& c)
{
    if (!platform::CatchEndSignals()) {
        _exit(2);
    }
    kill(getpid(), c.first);
    kill(getpid(), c.second);
    Hold(kBoundSeconds);
    _exit(0);
}

// A second signal ends the process at once, by the second, though the main thread is held.
TEST_P(EndSignals, EndTheProcessAsTheMainThreadLetsThem)
{
    const EndCase& c = GetParam();
    EXPECT_EXIT(SignalAndHold(c), c.status, "");
}

INSTANTIATE_TEST_SUITE_P(
    Platform, EndSignals,
    testing::Values(EndCase{"HeldTermThenInt", SIGTERM, SIGINT, testing::KilledBySignal(SIGINT)},
                    EndCase{"HeldIntThenHup", SIGINT, SIGHUP, testing::KilledBySignal(SIGHUP)},
                    EndCase{"HeldHupThenTerm", SIGHUP, SIGTERM, testing::KilledBySignal(SIGTERM)}),
    [](const testing::TestParamInfo<EndCase>& info) { return std::string(info.param.name); });

}  // namespace
