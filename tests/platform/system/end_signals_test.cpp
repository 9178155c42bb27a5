#include "platform/system/end_signals.h"
#include "platform/windows/message_loop.h"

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
    // Whether the main thread runs its message loop, and so acts on the first signal; its
    // shut-down then takes longer than the main thread is given to act.
    bool acts;
    int second;  // 0: none
    std::function<bool(int)> status;
};

void PrintTo(const EndCase& c, std::ostream* out)
{
    *out << c.name;
}

// The handlers and their watchdog stay for the life of the process, so each case runs in a
// process of its own, started afresh rather than forked from this one.
class EndSignals : public testing::TestWithParam<EndCase> {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
    void TearDown() override { GTEST_FLAG_SET(death_test_style, style); }

private:
    std::string style = GTEST_FLAG_GET(death_test_style);
};

// The first signal, taken up by the message loop when the case acts on it, then the second. A
// process that acted on the first and has no second ends by itself; the others never do within
// the bound.
[[noreturn]] void SignalAndHold(const EndCase& c)
{
    if (!platform::CatchEndSignals()) {
        _exit(2);
    }
    kill(getpid(), c.first);
    if (c.acts) {
        platform::Message message;
        while (platform::GetMessage(message)) {
            platform::DispatchMessage(message);
        }
        Hold(2 * platform::kEndSignalGraceSeconds);
    }
    if (c.second != 0) {
        kill(getpid(), c.second);
    } else if (c.acts) {
        _exit(0);
    }
    Hold(kBoundSeconds);
    _exit(0);
}

// A main thread held when the first signal comes ends the process by that signal once its time to
// act is over; a second signal ends it at once, by the second, whether or not the main thread
// acted on the first. A main thread that acted ends as it chooses, however long that takes.
TEST_P(EndSignals, EndTheProcessAsTheMainThreadLetsThem)
{
    const EndCase& c = GetParam();
    EXPECT_EXIT(SignalAndHold(c), c.status, "");
}

INSTANTIATE_TEST_SUITE_P(
    Platform, EndSignals,
    testing::Values(EndCase{"HeldTerm", SIGTERM, false, 0, testing::KilledBySignal(SIGTERM)},
                    EndCase{"HeldInt", SIGINT, false, 0, testing::KilledBySignal(SIGINT)},
                    EndCase{"HeldHup", SIGHUP, false, 0, testing::KilledBySignal(SIGHUP)},
                    EndCase{"HeldTermThenInt", SIGTERM, false, SIGINT, testing::KilledBySignal(SIGINT)},
                    EndCase{"HeldIntThenHup", SIGINT, false, SIGHUP, testing::KilledBySignal(SIGHUP)},
                    EndCase{"HeldHupThenTerm", SIGHUP, false, SIGTERM, testing::KilledBySignal(SIGTERM)},
                    EndCase{"ActedOnTerm", SIGTERM, true, 0, testing::ExitedWithCode(0)},
                    EndCase{"ActedOnTermThenHup", SIGTERM, true, SIGHUP, testing::KilledBySignal(SIGHUP)}),
    [](const testing::TestParamInfo<EndCase>& info) { return std::string(info.param.name); });

}  // namespace
