#include "platform/system/watched_program.h"
#include "platform/windows/app.h"

#include "process_stat.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

using namespace platform;

// Programs the tests write: shell scripts in a folder of their own, which tell their process id
// in the file "pid". Their end is heard of through a process descriptor, which a system without
// pidfd_open cannot give: the tests skip there.
class WatchedProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!CanWatchPrograms()) {
            GTEST_SKIP() << "this system cannot tell a program's end without waiting (pidfd_open is missing or refused)";
        }
    }

    std::string Program(const std::string& body) const
    {
        folder.WriteUtf8("program", "#!/bin/sh\necho $$ > '" + folder.Utf8("pid") + "'\n" + body + "\n");
        std::filesystem::permissions(folder.Utf8("program"), std::filesystem::perms::owner_all);
        return folder.Utf8("program");
    }

    // Lets the application's events run until the end has been heard of, or the bound has passed.
    static bool HearEnd(const int& heard)
    {
        for (int round = 0; round < 6000 && heard == 0; ++round) {
            ProcessWindowEvents(false);
            usleep(5000);
        }
        return heard != 0;
    }

    // Whether the process the program ran as is gone, reaped and all (a zombie still has its
    // entry).
    bool Reaped() const
    {
        const std::string pid = folder.ReadUtf8("pid");
        return !pid.empty() && !std::filesystem::exists("/proc/" + pid.substr(0, pid.find('\n')));
    }

    TempFolder folder;
};

TEST_F(WatchedProgram, EndIsHeardFromTheEventLoopWithWhetherItFailed)
{
    struct Case {
        const char* body;
        bool failed;
    };
    const Case cases[] = {{"exit 0", false}, {"exit 3", true}, {"exit 1", true}, {"kill -KILL $$", true}};
    for (const Case& c : cases) {
        int heard = 0;
        bool failed = false;
        ASSERT_TRUE(StartWatchedProgram(Program(c.body), "x", [&heard, &failed](bool f) {
            ++heard;
            failed = f;
        })) << c.body;
        // Never from inside the call: only the event loop hears of the end.
        EXPECT_EQ(heard, 0) << c.body;
        ASSERT_TRUE(HearEnd(heard)) << c.body;
        EXPECT_EQ(failed, c.failed) << c.body;
        EXPECT_TRUE(Reaped()) << c.body;
        for (int round = 0; round < 10; ++round) {
            ProcessWindowEvents(false);
        }
        EXPECT_EQ(heard, 1) << c.body;
    }
}

// The caller goes on while the program runs; the argument arrives as one, whatever it holds.
TEST_F(WatchedProgram, CallerDoesNotWaitAndTheArgumentArrivesWhole)
{
    const std::string argument = "file:///a b/'c' \"d\" $(touch x);|&*\\";
    const std::string program = Program("printf '%s' \"$1\" > '" + folder.Utf8("argument") + "'\nwhile [ ! -e '" +
                                        folder.Utf8("go") + "' ]; do sleep 0.01; done");
    int heard = 0;
    ASSERT_TRUE(StartWatchedProgram(program, argument, [&heard](bool failed) { heard = failed ? -1 : 1; }));
    for (int round = 0; round < 6000 && folder.ReadUtf8("argument") != argument; ++round) {
        ProcessWindowEvents(false);
        usleep(5000);
    }
    EXPECT_EQ(folder.ReadUtf8("argument"), argument);
    EXPECT_FALSE(std::filesystem::exists(folder.Utf8("x")));
    for (int round = 0; round < 20; ++round) {
        ProcessWindowEvents(false);
        usleep(5000);
    }
    EXPECT_EQ(heard, 0);
    folder.WriteUtf8("go", "");
    ASSERT_TRUE(HearEnd(heard));
    EXPECT_EQ(heard, 1);
    EXPECT_TRUE(Reaped());
}

// The program leads a session of its own, so that what ends this program's session or process
// group (a hang-up or Ctrl+C in its terminal, a launcher ending the group) does not end it or a
// browser it runs; it is still this program's child, whose end is heard of.
TEST_F(WatchedProgram, ProgramRunsInASessionOfItsOwnAndItsEndIsStillHeard)
{
    int heard = 0;
    bool failed = false;
    ASSERT_TRUE(StartWatchedProgram(Program("cat /proc/$$/stat > '" + folder.Utf8("stat") + "'\nexit 3"), "x",
                                    [&heard, &failed](bool f) {
                                        ++heard;
                                        failed = f;
                                    }));
    ASSERT_TRUE(HearEnd(heard));
    EXPECT_TRUE(failed);
    EXPECT_TRUE(Reaped());
    const long session = SessionInStat(folder.ReadUtf8("stat"));
    EXPECT_EQ(session, std::stol(folder.ReadUtf8("pid"))) << folder.ReadUtf8("stat");
    EXPECT_NE(session, static_cast<long>(getsid(0))) << folder.ReadUtf8("stat");
}

// Refused at its start, which needs no process descriptor: the same on every system.
TEST(WatchedProgramStart, ProgramThatCannotStartIsRefused)
{
    TempFolder folder;
    bool heard = false;
    EXPECT_FALSE(StartWatchedProgram(folder.Utf8("missing"), "x", [&heard](bool) { heard = true; }));
    folder.WriteUtf8("plain", "not a program");
    EXPECT_FALSE(StartWatchedProgram(folder.Utf8("plain"), "x", [&heard](bool) { heard = true; }));
    for (int round = 0; round < 10; ++round) {
        ProcessWindowEvents(false);
    }
    EXPECT_FALSE(heard);
}

}  // namespace
