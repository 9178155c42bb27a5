#include "platform/system/program_line.h"

#include "fresh_process_test.h"
#include "stalled_output.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <ostream>
#include <string>

namespace {

// Longer than any case lasts: a line that holds its caller for ever ends the process by the
// alarm instead, which no case expects.
constexpr unsigned kHoldSeconds = 20;

double MonotonicMs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) * 1000 + static_cast<double>(now.tv_nsec) / 1e6;
}

struct Stall {
    const char* name;
    StalledOutput* (*make)();
};

void PrintTo(const Stall& stall, std::ostream* out)
{
    *out << stall.name;
}

// Says a line on the stalled standard error and tells how long that held the caller.
double MsToSay(const std::string& text)
{
    const double start = MonotonicMs();
    platform::SayLine(text);
    return MonotonicMs() - start;
}

// Ends with 0 when the lines hold their caller as long as they may and no longer, and reach
// standard error once it takes bytes again; says what is wrong otherwise.
[[noreturn]] void SayWhileStalled(const Stall& stall)
{
    alarm(kHoldSeconds);
    StalledOutput* stalled = stall.make();
    if (!stalled->Problem().empty()) {
        std::fprintf(stderr, "%s\n", stalled->Problem().c_str());
        _exit(2);
    }
    const int saved = dup(STDERR_FILENO);
    dup2(stalled->Writer(), STDERR_FILENO);
    const double first = MsToSay("first");
    const double second = MsToSay("second");
    stalled->Resume();
    const double third = MsToSay("third");
    const std::string got = stalled->Read();
    dup2(saved, STDERR_FILENO);
    std::string faults;
    if (first > platform::kStandardErrorWaitMs + 1000) {
        faults += "the first line held its caller " + std::to_string(first) + " ms\n";
    }
    // No waiting at all once a line was given up, whatever a loaded machine adds.
    if (second > 50) {
        faults += "the second line held its caller " + std::to_string(second) + " ms\n";
    }
    if (third > 50 || got.find(": third") == std::string::npos || got.find(": second") != std::string::npos) {
        faults += "standard error, taking bytes again, got \"" + got + "\" in " + std::to_string(third) + " ms\n";
    }
    std::fputs(faults.c_str(), stderr);
    _exit(faults.empty() ? 0 : 1);
}

class StandardErrorThatTakesNothing : public FreshProcessTest, public testing::WithParamInterface<Stall> {};

// A line said while standard error takes nothing is given up after a short wait, and later ones
// at once, until standard error takes bytes again: then the next line reaches it whole.
TEST_P(StandardErrorThatTakesNothing, HoldsNoLineLongerThanItsShortWait)
{
    EXPECT_EXIT(SayWhileStalled(GetParam()), testing::ExitedWithCode(0), "^$");
}

INSTANTIATE_TEST_SUITE_P(
    ProgramLine, StandardErrorThatTakesNothing,
    testing::Values(Stall{"FullPipe", []() -> StalledOutput* { return new FullPipe; }},
                    Stall{"PausedTerminal", []() -> StalledOutput* { return new PausedTerminal; }}),
    [](const testing::TestParamInfo<Stall>& info) { return std::string(info.param.name); });

}  // namespace
