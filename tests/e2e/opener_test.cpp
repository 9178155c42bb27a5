// The desktop's opener as the real program meets it on an X display: the help page and the
// maker's page are handed to it, and where it ends in failure the player hears of it as where
// there is no opener at all.
#include "address_bytes.h"
#include "e2e/game_process.h"
#include "e2e/virtual_display.h"
#include "platform/system/watched_program.h"
#include "process_stat.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace {

// A game that waits far longer than any test runs.
gamebuilder::Game WaitingGame()
{
    gamebuilder::Game game;
    game.Script("_start.txt", ".wait 100000\n");
    return game;
}

std::string Question(const char8_t* text)
{
    return "Vesk! Vosk!\t" + std::string(reinterpret_cast<const char*>(text)) + "\n";
}

// A stand-in for the desktop's opener in the game folder's "opener" folder, put first on the
// program's search path: it notes its process id and its line in /proc ("stat"), says what a
// real one says when it cannot open anything, writes the address it was given to "asked" and ends
// with the status.
std::string StandInOpener(const GameFolder& folder, int status)
{
    folder.Write("opener/xdg-open", "#!/bin/sh\necho $$ > '" + folder.Path("pid") + "'\ncat /proc/$$/stat > '" +
                                        folder.Path("stat") + "'\n" +
                                        (status != 0 ? "echo \"xdg-open: no method available for opening '$1'\" >&2\n" : "") +
                                        "printf '%s' \"$1\" > '" + folder.Path("asked.part") + "'\nmv '" +
                                        folder.Path("asked.part") + "' '" + folder.Path("asked") + "'\nexit " +
                                        std::to_string(status) + "\n");
    std::filesystem::permissions(folder.Path("opener/xdg-open"), std::filesystem::perms::owner_all);
    return "PATH=" + folder.Path("opener") + ":" + std::getenv("PATH");
}

// Polls, within the run's bound, until the opener has been asked to open the address.
bool WaitForAddress(const GameFolder& folder, const std::string& address)
{
    return WaitUntil([&] { return Unescaped(folder.Read("asked")) == address; });
}

// Whether the process has gone altogether, within the run's bound: its parent has learned of its
// end (an unreaped process keeps its entry).
bool WaitUntilReaped(const GameFolder& folder)
{
    const std::string pid = folder.Read("pid").substr(0, folder.Read("pid").find('\n'));
    return WaitUntil([&] { return !std::filesystem::exists("/proc/" + pid); });
}

struct Case {
    const char* key;
    const char* page;      // as the terminal names it
    const char8_t* box;
    int status;            // of the opener
};

void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.key << ", the opener ending with " << c.status;
}

class Opener : public ::testing::TestWithParam<Case> {};

// The key on the waiting game: the opener gets the page's address. Where it fails, the player is
// told in a box and the terminal names the page; where it works, nothing is said, also once the
// program has reaped it; either way it ran in a session of its own. The window's close then ends
// the run as always. Where the system cannot tell a program's end (this process asks as the
// program does, under the same kernel and filter), the program hands the page to Qt, which
// starts the same opener unwatched: one that works is still asked and nothing is said; one that
// fails goes unheard, and its case skips.
TEST_P(Opener, FailureIsToldToThePlayerAndOnStandardError)
{
    const Case& c = GetParam();
    const bool fails = c.status != 0;
    const bool watched = platform::CanWatchPrograms();
    if (fails && !watched) {
        GTEST_SKIP() << "this system cannot tell a program's end without waiting (pidfd_open is missing or "
                        "refused): the opener's failure is not heard of";
    }
    VirtualDisplay display;
    if (display.Missing()) {
        GTEST_SKIP() << display.Problem();
    }
    ASSERT_FALSE(display.Name().empty()) << display.Problem();
    GameFolder folder(WaitingGame());
    // The player's F6 is the home-page command.
    folder.Write("VeskVosk.ini", "[OPRRATE]\r\nCommandF06=24\r\n");
    const std::string boxes = folder.Path("boxes.txt");
    std::vector<std::string> settings = display.ProgramSettings(folder);
    settings.push_back(StandInOpener(folder, c.status));
    GameProcess run(folder,
                    "boxes " + boxes + "\n" + (fails ? "answer ok\n" : "") + "answer yes\nawait poll 1\n0 key " + c.key +
                        "\nawait file " + folder.Path("go") + "\n0 close\n",
                    {}, settings);
    const bool help = std::string(c.key) == "F1";
    const std::string page = help ? folder.Path("Help/index.htm") : "https://example.com/";
    ASSERT_TRUE(WaitForAddress(folder, help ? "file://" + page : page)) << folder.Read("asked");
    // In a session of its own: what ends the game's session or process group leaves the opener
    // and the browser it runs. A session whose leader is outside this process namespace, as the
    // game's may be in a container, reads 0.
    const long gameSession = getsid(run.ProcessId());
    ASSERT_GE(gameSession, 0);
    const long openerSession = SessionInStat(folder.Read("stat"));
    EXPECT_GT(openerSession, 0) << folder.Read("stat");
    EXPECT_NE(openerSession, gameSession) << folder.Read("stat");
    const std::string line = "VeskVosk: the desktop has no program to open the " + std::string(c.page) + " " + page + "\n";
    const std::string box = Question(c.box);
    if (fails) {
        ASSERT_TRUE(WaitForContent(folder, "boxes.txt", box)) << "no box; standard error:\n" << run.ErrorOutput();
        EXPECT_NE(run.ErrorOutput().find(line), std::string::npos) << run.ErrorOutput();
        EXPECT_NE(run.ErrorOutput().find("xdg-open: no method available"), std::string::npos) << run.ErrorOutput();
    } else if (watched) {
        ASSERT_TRUE(WaitUntilReaped(folder));
    }
    folder.Write("go", "");
    EXPECT_EQ(run.Wait(), 0);
    EXPECT_EQ(folder.Read("boxes.txt"), (fails ? box : "") + Question(u8"終了しますか？"));
    EXPECT_EQ(run.ErrorOutput().find("the desktop has no program") != std::string::npos, fails) << run.ErrorOutput();
}

INSTANTIATE_TEST_SUITE_P(Pages, Opener,
                         ::testing::Values(Case{"F1", "help page", u8"ヘルプを開くプログラムが見つかりません。", 3},
                                           Case{"F1", "help page", u8"ヘルプを開くプログラムが見つかりません。", 0},
                                           Case{"F6", "home page", u8"ホームページを開くプログラムが見つかりません。", 3},
                                           Case{"F6", "home page", u8"ホームページを開くプログラムが見つかりません。", 0}),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.key) + (info.param.status != 0 ? "Fails" : "Opens");
                         });

}  // namespace
