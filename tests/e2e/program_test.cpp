// The program from start-up to shut-down: the start script, the run loop ending with the script
// or at an error, the records written at the end, the configuration read twice.
#include "e2e/game_process.h"
#include "e2e/records.h"
#include "platform/media/test_movie.h"
#include "platform/system/single_instance.h"
#include "sanitizer.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using state_bytes::Be32;
using state_bytes::IntNode;

// A game whose script names are declared: global variables count (1) and other (2), global
// file flags for the scripts _start (3) and sub (4).
gamebuilder::Game DeclaredGame()
{
    gamebuilder::Game game;
    game.config.Set("UserFlags", "G1", "count").Set("UserFlags", "G2", "other");
    game.config.Set("FileFlags", "G3", "_start").Set("FileFlags", "G4", "sub");
    return game;
}

// Every flow the script can take without the player: a call into another file that returns at
// its end, a true condition with its block, an else skipped, a label call and its return, and
// EXIT. Lines are numbered from 0 as the record counts them.
TEST(Program, RunsAScriptToItsEndAndLeavesItsRecords)
{
    gamebuilder::Game game = DeclaredGame();
    game.Script("_start.txt",
                "; nobody plays\n"             // 0
                "?$count = 2\n"                // 1
                ".CALL sub.txt\n"              // 2  sub.txt adds 1
                ".IF $count == 3\n"            // 3
                "{\n"                          // 4
                "?$count = $count * 10\n"      // 5
                "}\n"                          // 6
                ".ELSE\n"                      // 7  skips line 8; lines 0-7 are one run
                "?$count = 99\n"               // 8
                ".CALL #twice\n"               // 9
                ".EXIT\n"                      // 10
                "#twice\n"                     // 11
                "?$count = $count + 1\n"       // 12
                ".RETURN\n");                  // 13 back to 10; 9-13 become one run at EXIT
    game.Script("sub.txt", "?$count = $count + 1\n");
    GameFolder folder(game);
    GameProcess run(folder);
    EXPECT_EQ(run.Wait(), 0);

    // UG001 = ((2 + 1) * 10) + 1; both script files seen. Keys in byte order.
    EXPECT_EQ(folder.Read("save/global.dat"),
              kGlobalSignature + IntNode({{"FG003", 1}, {"FG004", 1}, {"UG001", 31}, {"UG002", 0}}));
    // Names in ASCII-case-folded order: "SUB.TXT" before "_START.TXT".
    EXPECT_EQ(folder.Read("save/readed.dat"),
              kReadSignature + Be32(2) +                 // two files
                  ReadEntry("sub.txt", {{0, 0}}) +       // its one line
                  ReadEntry("_start.txt", {{0, 7}, {9, 13}}));
}

TEST(Program, ScriptErrorEndsTheRunCleanly)
{
    gamebuilder::Game game = DeclaredGame();
    game.Script("_start.txt",
                "?$count = 1\n"
                ".nosuchword\n"
                "?$count = 2\n");
    GameFolder folder(game);
    GameProcess run(folder);
    EXPECT_EQ(run.Wait(), 0);
    EXPECT_EQ(folder.Read("save/global.dat"),
              kGlobalSignature + IntNode({{"FG003", 1}, {"FG004", 0}, {"UG001", 1}, {"UG002", 0}}));
    // The failing line was delivered, and the run stops there.
    EXPECT_EQ(folder.Read("save/readed.dat"), kReadSignature + Be32(1) + ReadEntry("_start.txt", {{0, 1}}));
    EXPECT_EQ(run.ErrorOutput(), "VeskVosk: script error in _start.txt, line 2: unknown command: .nosuchword\n");
}

// Standard error that cannot take the error's line: a pipe whose reader has gone (a launcher
// that closed it), or a log at the size the process may write. Telling the error fails, and the
// run still ends with its records written.
TEST(Program, ScriptErrorThatCannotBeToldStillLeavesTheRecords)
{
    gamebuilder::Game game = DeclaredGame();
    game.Script("_start.txt",
                "?$count = 1\n"
                ".nosuchword\n");
    constexpr size_t kLimitBytes = 512;  // one block of the shell's ulimit -f
    for (bool pipeToNowhere : {true, false}) {
        SCOPED_TRACE(pipeToNowhere ? "closed pipe" : "full log");
        GameFolder folder(game);
        int ends[2] = {-1, -1};
        std::vector<std::string> wrapper;
        if (pipeToNowhere) {
            ASSERT_EQ(pipe(ends), 0);
            close(ends[0]);
        } else {
            folder.Write("full.log", std::string(kLimitBytes, '.'));
            ends[1] = open(folder.Path("full.log").c_str(), O_WRONLY | O_APPEND);
            ASSERT_GE(ends[1], 0);
            wrapper = {"sh", "-c", "ulimit -f 1 && exec \"$0\""};
        }
        GameProcess run(folder, {}, wrapper, {}, ends[1]);
        close(ends[1]);
        EXPECT_EQ(run.Wait(), 0);
        EXPECT_EQ(folder.Read("save/global.dat"),
                  kGlobalSignature + IntNode({{"FG003", 1}, {"FG004", 0}, {"UG001", 1}, {"UG002", 0}}));
        EXPECT_EQ(folder.Read("save/readed.dat"), kReadSignature + Be32(1) + ReadEntry("_start.txt", {{0, 1}}));
    }
}

TEST(Program, MissingStartScriptShutsDownAtOnce)
{
    gamebuilder::Game game;
    game.Script("other.txt", "\n");
    GameFolder folder(game);
    GameProcess run(folder);
    EXPECT_EQ(run.Wait(), 0);
    EXPECT_EQ(folder.Read("save/readed.dat"), kReadSignature + Be32(0));
    EXPECT_EQ(run.ErrorOutput(), "VeskVosk: cannot start: script file \"_start.txt\" not found or unreadable\n");
}

struct ScriptFault {
    const char* script;
    const char8_t* told;  // after "VeskVosk: script error in ", as UTF-8
};

class ScriptFaultIsTold : public testing::TestWithParam<ScriptFault> {};

// Each fault that ends the run names its file, its line (counted from 1) and what went wrong,
// in one line on standard error; the program still ends as the script's end does.
TEST_P(ScriptFaultIsTold, OnStandardError)
{
    gamebuilder::Game game;
    game.Script("_start.txt", GetParam().script);
    game.Script("sub.txt", "; nothing\n.JUMP #nowhere\n");
    game.Script("名前.txt", ".img20 x.png\n");
    GameFolder folder(game);
    GameProcess run(folder);
    EXPECT_EQ(run.Wait(), 0);
    EXPECT_EQ(run.ErrorOutput(),
              "VeskVosk: script error in " + std::string(reinterpret_cast<const char*>(GetParam().told)) + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Program, ScriptFaultIsTold,
    testing::Values(
        ScriptFault{"; one\n.CALL missing.txt\n",
                    u8"_start.txt, line 2: script file \"missing.txt\" not found or unreadable: .CALL missing.txt"},
        ScriptFault{".CALL sub.txt\n", u8"sub.txt, line 2: label \"#nowhere\" not found: .JUMP #nowhere"},
        ScriptFault{".IF 0\n{\n; never closed\n",
                    u8"_start.txt, line 1: block without its closing \"}\": .IF 0"},
        ScriptFault{".CALL 名前.txt\n", u8"名前.txt, line 1: could not be carried out: .img20 x.png"}));

// Before its configuration names the save folder the program knows nothing of its game, so it
// looks into no save folder: not beside the built program it was linked from, whose folder
// would be read before main() ran.
TEST(Program, LooksIntoNoSaveFolderButItsGames)
{
    if (kSanitized) {
        GTEST_SKIP() << "the leak checker cannot run in a program the system call tracer follows";
    }
    gamebuilder::Game game;
    game.Script("_start.txt", "; nothing\n");
    GameFolder folder(game);
    const std::string trace = folder.Path("trace.txt");
    GameProcess run(folder, {}, {"strace", "-f", "-qq", "-e", "trace=%file", "-o", trace});
    EXPECT_EQ(run.Wait(), 0);
    const std::string log = folder.Read("trace.txt");
    if (log.find("execve(") == std::string::npos) {
        GTEST_SKIP() << "the system call tracer cannot follow a program here";
    }
    const std::string builtFolder = std::filesystem::path(VESKVOSK_PATH).parent_path().string();
    EXPECT_EQ(log.find("\"" + builtFolder + "/save"), std::string::npos);
    EXPECT_NE(log.find("\"" + folder.Path("save/readed.dat")), std::string::npos);
}

// A machine whose sound library finds no device: the game plays on silently, its movie too, and
// one line says so in place of the sound libraries' own complaints.
TEST(Program, WithoutASoundDeviceSaysSoOnce)
{
    gamebuilder::Game game;
    game.Movie("long.ogv", platform::TestMovie{.frames = 250, .colour = 0x00FF00, .withSound = true});
    game.Script("_start.txt", ".movie long.ogv click\n");
    GameFolder folder(game);
    // A sound library configuration that names no device at all.
    folder.Write("alsa.conf", "\n");
    // The picture is written only while the movie plays; the click then ends it.
    GameProcess run(folder, "await poll 1\n500 grab " + folder.Path("movie.png") + "\n+0 click 400 300\n", {},
                    {"SDL_AUDIODRIVER=alsa", "ALSA_CONFIG_PATH=" + folder.Path("alsa.conf")});
    EXPECT_EQ(run.Wait(), 0);
    EXPECT_TRUE(folder.Exists("movie.png"));
    const std::string told = run.ErrorOutput();
    EXPECT_EQ(told.rfind("VeskVosk: no sound device could be opened (", 0), 0u) << told;
    EXPECT_EQ(told.find('\n'), told.size() - 1) << told;
    EXPECT_NE(told.find("); the game plays without sound\n"), std::string::npos) << told;
}

// The configured start script serves the return to the title only.
TEST(Program, FirstStartRunsTheLiteralStartScript)
{
    gamebuilder::Game game = DeclaredGame();
    game.config.Set("System", "StartupScript", "title.txt");
    game.Script("_start.txt", "?$count = 1\n");
    game.Script("title.txt", "?$other = 1\n");
    GameFolder folder(game);
    GameProcess run(folder);
    EXPECT_EQ(run.Wait(), 0);
    EXPECT_EQ(folder.Read("save/global.dat"),
              kGlobalSignature + IntNode({{"FG003", 1}, {"FG004", 0}, {"UG001", 1}, {"UG002", 0}}));
}

// Before the window opens only the system pack is mounted; the declarations in a later pack of
// higher priority count once every pack is.
TEST(Program, ConfigurationFromAnyPackCountsAfterStartUp)
{
    gamebuilder::Game game = DeclaredGame();
    const std::string productId = "e2e-late-" + std::to_string(getpid());
    game.config.Set("System", "ProductID", productId);
    game.configPack = "late.dat";
    game.Pack("late.dat", 5);
    game.Text("system/config.ini", "[System]\nProductID=" + productId + "\n").In("system.dat");
    game.Script("_start.txt", "?$count = 7\n");
    GameFolder folder(game);
    GameProcess run(folder);
    EXPECT_EQ(run.Wait(), 0);
    EXPECT_EQ(folder.Read("save/global.dat"),
              kGlobalSignature + IntNode({{"FG003", 1}, {"FG004", 0}, {"UG001", 7}, {"UG002", 0}}));
}

// A run killed while it wrote left its temporaries in the save folder and beside the settings
// file; the next start removes them and nothing else. A staged copy beside the program belongs
// to an update the update program finishes, and stays.
TEST(Program, LeftoversOfAKilledRunGoAtTheNextStart)
{
    gamebuilder::Game game;
    game.Script("_start.txt", "; nothing\n");
    GameFolder folder(game);
    folder.Write("save/.vvstage0123456789abcdef.tmp", "half a quick save");
    folder.Write("save/.vvfedcba9876543210.tmp", "half a slot");
    folder.Write("save/quick1.sav", "kept");
    folder.Write(".vv00112233445566ff.tmp", "half the settings");
    folder.Write(".vvstage00112233445566ff.tmp", "an update's data file");
    GameProcess run(folder);
    EXPECT_EQ(run.Wait(), 0);
    EXPECT_FALSE(folder.Exists("save/.vvstage0123456789abcdef.tmp"));
    EXPECT_FALSE(folder.Exists("save/.vvfedcba9876543210.tmp"));
    EXPECT_EQ(folder.Read("save/quick1.sav"), "kept");
    EXPECT_FALSE(folder.Exists(".vv00112233445566ff.tmp"));
    EXPECT_TRUE(folder.Exists(".vvstage00112233445566ff.tmp"));
}

// The socket a later copy asks to bring the window forward goes with the program, also when the
// run ends with its script, where the window outlives the run.
TEST(Program, EndOfTheScriptTakesTheSingleCopySocketWithIt)
{
    gamebuilder::Game game;
    game.config.Set("System", "ProductID", "VVSOCKETTEST");
    game.Script("_start.txt", "読まれる文章。\n");
    GameFolder folder(game);
    ShowTextAtOnce(folder);
    const std::string socket =
        RuntimeFolder().Utf8() + "/" + platform::InstanceName("VVSOCKETTEST", RuntimeFolder().Utf8());
    GameProcess run(folder, "await file " + folder.Path("go") + "\n+0 key Return\n");
    ASSERT_TRUE(WaitUntil([&] { return std::filesystem::exists(socket) || !run.IsRunning(); }));
    ASSERT_TRUE(std::filesystem::exists(socket));
    folder.Write("go", "");
    EXPECT_EQ(run.Wait(), 0);
    EXPECT_FALSE(std::filesystem::exists(socket));
}

// The record read at start-up takes the new runs in; entries of files not opened stay as read.
TEST(Program, ReadRecordOfEarlierRunsIsMerged)
{
    gamebuilder::Game game;
    game.Script("_start.txt", "; one\n; two\n");
    GameFolder folder(game);
    folder.Write("save/readed.dat", kReadSignature + Be32(2) + ReadEntry("old.txt", {{6, 5}}) +
                                        ReadEntry("_start.txt", {{2, 4}}));
    GameProcess run(folder);
    EXPECT_EQ(run.Wait(), 0);
    EXPECT_EQ(folder.Read("save/readed.dat"),
              kReadSignature + Be32(2) + ReadEntry("old.txt", {{6, 5}}) + ReadEntry("_start.txt", {{0, 4}}));
}

}  // namespace
