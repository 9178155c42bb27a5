// Tests that hang, each in its own way, or leave a process running: the guard's own test runs them
// under CTest (test_guard_test.cpp); they are no part of the suite. Each notes every process it
// starts, itself included, one process id a line, in a file named after it in the folder that
// VV_HANGING_RECORD names.
#include "fresh_process_test.h"
#include "test_bound.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace {

void Note(pid_t pid)
{
    const char* folder = std::getenv("VV_HANGING_RECORD");
    ASSERT_NE(folder, nullptr) << "VV_HANGING_RECORD names no folder";
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    const std::string path = std::string(folder) + "/" + test->test_suite_name() + "." + test->name();
    const int record = open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    const std::string line = std::to_string(pid) + "\n";
    EXPECT_EQ(write(record, line.data(), line.size()), static_cast<ssize_t>(line.size())) << path;
    close(record);
}

[[noreturn]] void WaitForEver()
{
    for (;;) {
        pause();
    }
}

// Starts a process that never ends by itself, with the work done in it first; noted.
template <class Work>
pid_t StartForever(Work work)
{
    const pid_t child = fork();
    if (child == 0) {
        work();
        WaitForEver();
    }
    Note(child);
    return child;
}

// A process that outlives its parent, which the guard, as a subreaper, takes in; noted.
void StartOrphan()
{
    StartForever([] {
        StartForever([] {});
        _exit(0);
    });
}

using HangingFresh = FreshProcessTest;

}  // namespace

// A test waiting for a child that never ends: a child with a child of its own, a child in a
// session of its own (as the tests' servers run in process groups of their own) and a process
// whose parent ended first are running too.
TEST(Hanging, WaitsForAChildThatNeverEnds)
{
    Note(getpid());
    StartForever([] { StartForever([] {}); });
    StartForever([] { setsid(); });
    StartOrphan();
    waitpid(StartForever([] {}), nullptr, 0);
}

// A death test started afresh, as a death test that must not inherit this process's services is,
// whose child never ends: its parent waits for it without a bound of its own.
TEST_F(HangingFresh, DeathTestWhoseChildNeverEnds)
{
    Note(getpid());
    EXPECT_EXIT(
        {
            Note(getpid());
            WaitForEver();
        },
        testing::ExitedWithCode(0), "");
}

// A test that passes, and an exit handler that never returns: the program's end hangs.
TEST(Hanging, ProgramEndThatNeverComes)
{
    Note(getpid());
    std::atexit([] { WaitForEver(); });
}

// Passes, leaving a process running that holds the test's output open.
TEST(Hanging, PassesLeavingAProcessRunning)
{
    Note(getpid());
    StartOrphan();
}

// Asks for a bound longer than CTest's own would let it have.
TEST(Hanging, BoundBeyondTheLongest)
{
    Note(getpid());
    SetTestBound(24 * 60 * 60);
}

// Takes five seconds, longer than the default bound it runs under, within a bound of its own.
TEST(Hanging, LongerThanTheDefaultWithinItsOwnBound)
{
    SetTestBound(30);
    Note(getpid());
    sleep(5);
}
