// A media framework whose start never ends: a plug-in that blocks while the framework's scanner
// registers it holds the start. The game still quits, and starts again.
#include "e2e/counting_game.h"
#include "e2e/game_process.h"
#include "e2e/records.h"
#include "e2e/stand_in_scanner.h"

#include <gtest/gtest.h>

#include <csignal>
#include <ostream>
#include <string>

namespace {

using state_bytes::Be32;

// How the player or the system ends the game: the close button and "yes", or a signal.
struct Quit {
    const char* name;
    int signal;  // 0: the close button
};

void PrintTo(const Quit& quit, std::ostream* out)
{
    *out << quit.name;
}

// The input script's part of a quit by the close button: the question's log and its answer, to
// come first, and the close, to come last, once the test writes the mark "go".
std::string CloseAnswered(const GameFolder& folder)
{
    return "boxes " + folder.Path("boxes.txt") + "\nanswer yes\n";
}
std::string CloseWhenGo(const GameFolder& folder)
{
    return "await file " + folder.Path("go") + "\n0 close\n";
}

class QuitWhileTheFrameworkStarts : public testing::TestWithParam<Quit> {};

// A game without movies, quit while the media framework's start never ends: the run ends as any
// quit ends it, with what a quit writes, and the next start plays (the run before no longer
// holds the claim that lets one copy run).
TEST_P(QuitWhileTheFrameworkStarts, EndsTheRunAndTheNextStartPlays)
{
    const Quit& quit = GetParam();
    GameFolder folder(CountingGame("?$count = $count + 1\n"  // 0
                                   ".wait 100000\n"));       // 1
    StandInScanner scanner(folder.Path("scanner"));
    for (int32_t run = 1; run <= 2; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        std::filesystem::remove(folder.Path("go"));
        std::filesystem::remove(folder.Path("boxes.txt"));
        const std::string waiting = "waiting" + std::to_string(run);
        const std::string input = "await poll 1\nawait poll 1\n0 touch " + folder.Path(waiting) + "\n";
        GameProcess game(folder, quit.signal ? input : CloseAnswered(folder) + input + CloseWhenGo(folder), {},
                         scanner.Settings());
        ASSERT_TRUE(WaitForContent(folder, waiting, "")) << game.ErrorOutput();
        ASSERT_TRUE(WaitUntil([&] { return scanner.Started() >= static_cast<size_t>(run); }));
        if (quit.signal) {
            game.Signal(quit.signal);
        } else {
            folder.Write("go", "");
        }
        EXPECT_EQ(game.Wait(), 0) << game.ErrorOutput();
        EXPECT_EQ(game.ErrorOutput(), "");
        EXPECT_EQ(folder.Read("save/global.dat"), Count(run));
        EXPECT_EQ(folder.Read("save/readed.dat"), kReadSignature + Be32(1) + ReadEntry("_start.txt", {{0, 1}}));
        if (!quit.signal) {
            EXPECT_EQ(folder.Read("boxes.txt"), kQuitQuestionLine);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(MediaStart, QuitWhileTheFrameworkStarts,
                         testing::Values(Quit{"CloseAndYes", 0}, Quit{"Terminate", SIGTERM}, Quit{"Interrupt", SIGINT}),
                         [](const testing::TestParamInfo<Quit>& info) { return std::string(info.param.name); });

}  // namespace
