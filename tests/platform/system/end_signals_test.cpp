#include "platform/system/end_signals.h"
#include "platform/system/program_end.h"
#include "platform/windows/message_loop.h"

#include "fresh_process_test.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <ctime>
#include <functional>
#include <ostream>
#include <string>
#include <unistd.h>

namespace {

// Longer than any case lasts while the end signals and the end's bound work: a process still alive
// then ends with kSurvived, which no case expects.
constexpr int kBoundSeconds = 60;
constexpr int kSurvived = 7;

// Later than kEndSignalsTogetherMs after the first signal, and well before the main thread's time
// to take it up, or the end's bound, is over.
constexpr int kLaterSeconds = 2;
static_assert(1000 * kLaterSeconds > platform::kEndSignalsTogetherMs &&
              kLaterSeconds < platform::kEndSignalGraceSeconds && kLaterSeconds < platform::kEndBoundSeconds);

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

constexpr int kQuitStatus = 4;

struct EndCase {
    const char* name;
    int first;
    int second;  // 0: none
    // Whether the second comes with the first, as one event sends them, or kLaterSeconds after
    // the first or after the main thread took the first up.
    bool together;
    // Whether the main thread runs its message loop, and so takes the first signal up, which
    // begins the end; the end's steps then take longer than its bound.
    bool acts;
    // Whether an end (a confirmed quit) began before the first signal, with status kQuitStatus.
    bool endFirst;
    std::function<bool(int)> status;
};

void PrintTo(const EndCase& c, std::ostream* out)
{
    *out << c.name;
}

// The handlers and their watchdogs stay for the life of the process, so each case runs in a
// process of its own.
class EndSignals : public FreshProcessTest, public testing::WithParamInterface<EndCase> {};

// The signals, the first taken up by the message loop when the case acts on it. A signal the main
// thread sends its process reaches the main thread's handler before kill returns, so a second of
// the same kind is not merged into the first. No case's process ends by itself within the bound.
[[noreturn]] void SignalAndHold(const EndCase& c)
{
    if (!platform::CatchEndSignals()) {
        _exit(2);
    }
    if (c.endFirst) {
        platform::BeginEnd(kQuitStatus);
    }
    kill(getpid(), c.first);
    if (c.second != 0 && c.together) {
        kill(getpid(), c.second);
    }
    if (c.acts) {
        platform::Message message;
        while (platform::GetMessage(message)) {
            platform::DispatchMessage(message);
        }
    }
    if (c.second != 0 && !c.together) {
        Hold(kLaterSeconds);
        kill(getpid(), c.second);
    }
    Hold(kBoundSeconds);
    _exit(kSurvived);
}

// A main thread held when the first signal comes ends the process by that signal once its time to
// take it up is over; a signal that came with the first changes nothing, and one that comes later
// ends the process at once, by that signal, whether or not the main thread took the first up. A
// main thread that took it up began the end, which is over within its bound, with status 0. A
// first signal during an end already begun is part of it, held main thread or not: the end's
// bound and status stand, unless a later signal ends the process at once.
TEST_P(EndSignals, EndTheProcessAsTheMainThreadLetsThem)
{
    const EndCase& c = GetParam();
    EXPECT_EXIT(SignalAndHold(c), c.status, "");
}

INSTANTIATE_TEST_SUITE_P(
    Platform, EndSignals,
    testing::Values(EndCase{"HeldTerm", SIGTERM, 0, false, false, false, testing::KilledBySignal(SIGTERM)},
                    EndCase{"HeldInt", SIGINT, 0, false, false, false, testing::KilledBySignal(SIGINT)},
                    EndCase{"HeldHup", SIGHUP, 0, false, false, false, testing::KilledBySignal(SIGHUP)},
                    EndCase{"HeldTermWithHup", SIGTERM, SIGHUP, true, false, false, testing::KilledBySignal(SIGTERM)},
                    EndCase{"HeldTermThenInt", SIGTERM, SIGINT, false, false, false, testing::KilledBySignal(SIGINT)},
                    EndCase{"HeldIntThenHup", SIGINT, SIGHUP, false, false, false, testing::KilledBySignal(SIGHUP)},
                    EndCase{"HeldHupThenTerm", SIGHUP, SIGTERM, false, false, false, testing::KilledBySignal(SIGTERM)},
                    EndCase{"ActedOnTerm", SIGTERM, 0, false, true, false, testing::ExitedWithCode(0)},
                    EndCase{"ActedOnTermWithHup", SIGTERM, SIGHUP, true, true, false, testing::ExitedWithCode(0)},
                    EndCase{"ActedOnHupWithHup", SIGHUP, SIGHUP, true, true, false, testing::ExitedWithCode(0)},
                    EndCase{"ActedOnTermThenHup", SIGTERM, SIGHUP, false, true, false, testing::KilledBySignal(SIGHUP)},
                    EndCase{"HeldTermDuringAnEnd", SIGTERM, 0, false, false, true, testing::ExitedWithCode(kQuitStatus)},
                    EndCase{"HeldHupDuringAnEnd", SIGHUP, 0, false, false, true, testing::ExitedWithCode(kQuitStatus)},
                    EndCase{"ActedOnTermDuringAnEnd", SIGTERM, 0, false, true, true, testing::ExitedWithCode(kQuitStatus)},
                    EndCase{"HeldTermThenIntDuringAnEnd", SIGTERM, SIGINT, false, false, true,
                            testing::KilledBySignal(SIGINT)}),
    [](const testing::TestParamInfo<EndCase>& info) { return std::string(info.param.name); });

}  // namespace
