// The guard every test program runs under, shown on tests that hang (hanging_tests.cpp), run by
// CTest itself as the suite's tests are: registered alike, under a default bound of a few seconds.
#include "bounded_child.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace {

// Runs the program with its arguments and the "NAME=value" settings added to this environment,
// its output (standard output and error) written to the file; given seconds to end.
ChildEnd RunProgram(double seconds, std::vector<std::string> arguments, const std::vector<std::string>& settings,
                    const std::string& output)
{
    return RunBounded(seconds, [&] {
        for (const std::string& setting : settings) {
            putenv(const_cast<char*>(setting.c_str()));
        }
        const int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(out, STDOUT_FILENO);
        dup2(out, STDERR_FILENO);
        std::vector<char*> argv;
        for (std::string& argument : arguments) {
            argv.push_back(argument.data());
        }
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        return false;
    });
}

// The process ids a hanging test noted.
std::vector<pid_t> Noted(const TempFolder& folder, const std::string& test)
{
    std::vector<pid_t> pids;
    std::ifstream record(folder.Utf8("record/" + test));
    for (pid_t pid = 0; record >> pid;) {
        pids.push_back(pid);
    }
    return pids;
}

// Whether the process has not ended yet, or has, but is not reaped yet.
bool Exists(pid_t pid)
{
    return std::filesystem::exists("/proc/" + std::to_string(pid));
}

// Whether the process runs, as a copy of the hanging tests' program (and so as none of another).
bool RunsHangingProgram(pid_t pid)
{
    std::error_code unreadable;  // an ended process's program cannot be read
    return std::filesystem::read_symlink("/proc/" + std::to_string(pid) + "/exe", unreadable) == HANGING_PROGRAM;
}

class TestGuard : public testing::Test {
protected:
    TestGuard() { std::filesystem::create_directory(folder.Utf8("record")); }

    // Runs the hanging tests whose names the expression matches under CTest, with a default bound
    // of a few seconds.
    void RunUnderCTest(const std::string& tests)
    {
        folder.WriteUtf8("CTestTestfile.cmake", "include(\"" HANGING_TESTS "\")\n");
        const std::vector<std::string> settings = {"VV_TEST_BOUND=" + std::to_string(kBoundSeconds),
                                                   "VV_HANGING_RECORD=" + folder.Utf8("record")};
        end = RunProgram(kRunSeconds, {CTEST_PATH, "--test-dir", folder.Utf8(), "--verbose", "-j4", "-R", tests},
                         settings, folder.Utf8("output"));
        output = folder.ReadUtf8("output");
    }
    // Ends whatever a test noted that still runs, so that none outlives a failed test.
    void TearDown() override
    {
        for (const auto& entry : std::filesystem::directory_iterator(folder.Utf8("record"))) {
            for (pid_t pid : Noted(folder, entry.path().filename())) {
                if (RunsHangingProgram(pid)) {
                    kill(pid, SIGKILL);
                }
            }
        }
    }

    bool Says(const std::string& text) const { return output.find(text) != std::string::npos; }

    // The line CTest printed for the test: its number, name, result and time.
    std::string Result(const std::string& test) const
    {
        std::smatch line;
        const std::regex pattern("Test +#[0-9]+: " + test + " [^\n]*");
        return std::regex_search(output, line, pattern) ? line.str() : "(no result line)";
    }

    // What CTest said of the test, and that every process the test noted has gone.
    void ExpectEnded(const std::string& test, const std::string& result) const
    {
        EXPECT_NE(Result(test).find(result), std::string::npos) << Result(test) << "\n" << output;
        const std::vector<pid_t> pids = Noted(folder, test);
        EXPECT_FALSE(pids.empty()) << test << " noted nothing";
        for (pid_t pid : pids) {
            EXPECT_FALSE(Exists(pid)) << test << " left process " << pid;
        }
    }

    static constexpr int kBoundSeconds = 3;
    static constexpr double kRunSeconds = 60;

    TempFolder folder;
    ChildEnd end = ChildEnd::Blocked;
    std::string output;
};

TEST_F(TestGuard, HangingTestsFailAtTheirBoundNamedWithNothingLeftAndTheRestRuns)
{
    RunUnderCTest("Hanging(Fresh)?\\.(WaitsFor|DeathTest|ProgramEnd|BoundBeyond|Longer)");
    // Some tests failed; the run ended.
    EXPECT_EQ(end, ChildEnd::False) << output;
    // Ended by the guard, not by CTest's own bound, which says "Timeout".
    ExpectEnded("Hanging.WaitsForAChildThatNeverEnds", "***Failed");
    EXPECT_TRUE(Says("[  TIMEOUT ] Hanging.WaitsForAChildThatNeverEnds was not done within its bound of 3 seconds"))
        << output;
    ExpectEnded("HangingFresh.DeathTestWhoseChildNeverEnds", "***Failed");
    EXPECT_TRUE(Says("[  TIMEOUT ] HangingFresh.DeathTestWhoseChildNeverEnds was not done")) << output;
    ExpectEnded("Hanging.ProgramEndThatNeverComes", "***Failed");
    EXPECT_TRUE(Says("[  TIMEOUT ] the program after Hanging.ProgramEndThatNeverComes was not done")) << output;
    // A bound longer than CTest's own is refused.
    ExpectEnded("Hanging.BoundBeyondTheLongest", "***Failed");
    EXPECT_TRUE(Says("the longest bound a test may set")) << output;
    // The rest of the run runs, a test longer than the default bound within its own.
    ExpectEnded("Hanging.LongerThanTheDefaultWithinItsOwnBound", "Passed");
}

// A process a passing test leaves running would hold the test's output, and CTest with it.
TEST_F(TestGuard, WhatAPassingTestLeavesRunningIsEnded)
{
    RunUnderCTest("Hanging\\.Passes");
    EXPECT_EQ(end, ChildEnd::True) << output;
    ExpectEnded("Hanging.PassesLeavingAProcessRunning", "Passed");
    EXPECT_TRUE(Says("left processes running, which were ended")) << output;
}

// Without a bound, as under a debugger, the tests run as they are, with no guard to end what a
// test leaves running.
TEST(TestGuardOff, NoBoundIsNoGuard)
{
    TempFolder folder;
    std::filesystem::create_directory(folder.Utf8("record"));
    EXPECT_EQ(RunProgram(30, {HANGING_PROGRAM, "--gtest_filter=Hanging.PassesLeavingAProcessRunning"},
                         {"VV_TEST_BOUND=0", "VV_HANGING_RECORD=" + folder.Utf8("record")}, folder.Utf8("output")),
              ChildEnd::True)
        << folder.ReadUtf8("output");
    // The test's process, and the two it started: the one that ended at once, and the one left.
    std::vector<pid_t> running = Noted(folder, "Hanging.PassesLeavingAProcessRunning");
    EXPECT_EQ(running.size(), 3u) << folder.ReadUtf8("output");
    std::erase_if(running, [](pid_t pid) { return !RunsHangingProgram(pid); });
    ASSERT_EQ(running.size(), 1u);
    kill(running.front(), SIGKILL);
}

// CTest's own bound, the last resort, is set on every test of the build.
TEST(TestGuardLastResort, EveryTestOfTheBuildHasCTestsBound)
{
    TempFolder folder;
    ASSERT_EQ(
        RunProgram(60, {CTEST_PATH, "--test-dir", BUILD_TESTS, "--show-only=json-v1"}, {}, folder.Utf8("tests.json")),
        ChildEnd::True);
    // Each test's entry begins with its command, and names the test before its properties.
    const std::string listing = folder.ReadUtf8("tests.json");
    const std::regex name("\"name\" : \"([^\"]*)\"");
    std::vector<std::string> unbounded;
    size_t tests = 0;
    for (size_t at = listing.find("\"command\" :"); at != std::string::npos; ++tests) {
        const size_t next = listing.find("\"command\" :", at + 1);
        const std::string entry = listing.substr(at, next == std::string::npos ? std::string::npos : next - at);
        std::smatch test;
        if (entry.find("\"name\" : \"TIMEOUT\"") == std::string::npos && std::regex_search(entry, test, name)) {
            unbounded.push_back(test[1]);
        }
        at = next;
    }
    EXPECT_GT(tests, 1000u);
    EXPECT_TRUE(unbounded.empty()) << unbounded.size() << " tests without a bound, the first " << unbounded.front();
}

}  // namespace
