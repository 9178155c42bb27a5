// The program among the desktop's other windows and the system: the keyboard after a trip to
// full screen and back, the system's requests to end it, a script that runs without ever waiting
// for the player, and an end that the sound server or the display no longer answers.
#include "e2e/counting_game.h"
#include "e2e/game_process.h"
#include "e2e/records.h"
#include "e2e/virtual_display.h"
#include "e2e/waiting_game.h"
#include "sound_server.h"

#include <gtest/gtest.h>

#include <sys/types.h>

#include <csignal>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

namespace {

using state_bytes::Be32;

// Alt+Return twice takes the window to full screen and back; the keyboard still moves the
// message on afterwards, as it did before.
TEST(Desktop, KeysStillCountAfterFullScreenAndBack)
{
    GameFolder folder(CountingGame("最初の文章。\n"  // 0
                                   "?$count = 1\n"));  // 1
    ShowTextAtOnce(folder);
    GameProcess run(folder, "await poll 2\n"
                            "0 key Return alt\n"
                            "+0 key Return alt\n"
                            "+0 key Return\n");
    EXPECT_EQ(run.Wait(), 0);
    EXPECT_EQ(folder.Read("save/global.dat"), Count(1));
    EXPECT_EQ(folder.Read("VeskVosk.ini").find("ScreenMode=0") != std::string::npos, true);
}

// The close question, logged and declined, and then the mark "looped". A script that never waits
// handles its window's events only between its lines, and a step or an await's look never runs in
// the round of events that set it going: the touch of "round" comes a round after the answer was
// seen, the mark a round after that, so by the mark the loop has run two more lines at least.
std::string DeclineTheCloseThenMarkTheLoop(const GameFolder& folder)
{
    return "boxes " + folder.Path("boxes.txt") + "\nanswer no\n200 close\n"
           "await file " + folder.Path("boxes.txt") + "\n1 touch " + folder.Path("round") + "\n"
           "await file " + folder.Path("round") + "\n0 touch " + folder.Path("looped") + "\n";
}

class EndSignal : public testing::TestWithParam<int> {};

// A logout, a shutdown, Control+C or a closed terminal end the program as a confirmed quit does:
// no question, the wait leaves, the script stops and the read-text record is written.
TEST_P(EndSignal, EndsTheRunAsAQuitDoes)
{
    GameFolder folder(CountingGame(kWaitingScript));
    GameProcess run(folder, "boxes " + folder.Path("boxes.txt") + "\n" + WaitThenMark(folder));
    ASSERT_TRUE(WaitForContent(folder, "waiting", ""));
    run.Signal(GetParam());
    EXPECT_EQ(run.Wait(), 0);
    EXPECT_FALSE(folder.Exists("boxes.txt"));
    ExpectWhatAQuitWrites(folder);
}

INSTANTIATE_TEST_SUITE_P(Desktop, EndSignal, testing::Values(SIGTERM, SIGINT, SIGHUP));

// Two signals sent by one event.
struct SignalPair {
    const char* name;
    int first;
    int second;
};

void PrintTo(const SignalPair& pair, std::ostream* out)
{
    *out << pair.name;
}

// Whether a signal sent to the process waits for one of its threads to take it: the same signal
// sent meanwhile counts once.
bool IsPending(pid_t process, int signal)
{
    std::ifstream status("/proc/" + std::to_string(process) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("ShdPnd:", 0) == 0) {
            return (std::stoull(line.substr(7), nullptr, 16) >> (signal - 1) & 1) != 0;
        }
    }
    return false;
}

class EndSignalsTogether : public testing::TestWithParam<SignalPair> {};

// A shutdown or a logout sends SIGHUP right after SIGTERM; as a terminal closes, its shell
// forwards a SIGHUP, and the kernel sends another once the shell has gone. One request to quit,
// which ends the run as a single signal does. The second is sent once the first has been taken,
// so that two of a kind are two.
TEST_P(EndSignalsTogether, AreOneRequestToQuit)
{
    const SignalPair& pair = GetParam();
    GameFolder folder(CountingGame(kWaitingScript));
    GameProcess run(folder, WaitThenMark(folder));
    ASSERT_TRUE(WaitForContent(folder, "waiting", ""));
    run.Signal(pair.first);
    ASSERT_TRUE(WaitUntil([&] { return !IsPending(run.ProcessId(), pair.first); }));
    run.Signal(pair.second);
    EXPECT_EQ(run.Wait(), 0);
    ExpectWhatAQuitWrites(folder);
}

INSTANTIATE_TEST_SUITE_P(Desktop, EndSignalsTogether,
                         testing::Values(SignalPair{"Logout", SIGTERM, SIGHUP},
                                         SignalPair{"ClosedTerminal", SIGHUP, SIGHUP}),
                         [](const testing::TestParamInfo<SignalPair>& info) { return std::string(info.param.name); });

// A signal while the close confirmation is open: the question goes away unanswered and the
// program ends all the same.
TEST(Desktop, EndSignalClosesAnOpenQuestion)
{
    GameFolder folder(CountingGame(kWaitingScript));
    GameProcess run(folder, "boxes " + folder.Path("boxes.txt") + "\n" + WaitThenMark(folder) + "+0 close\n");
    ASSERT_TRUE(WaitForContent(folder, "boxes.txt", kQuitQuestionLine));
    run.Signal(SIGTERM);
    EXPECT_EQ(run.Wait(), 0);
    EXPECT_EQ(folder.Read("save/readed.dat"), WaitingGameRecord());
}

// A script that loops without ever waiting: the window still asks the close question (declined
// here, so the loop goes on) and still ends at the system's request; the loop's lines all ran.
TEST(Desktop, ScriptThatNeverWaitsStillAnswers)
{
    gamebuilder::Game game;
    game.config.Set("UserFlags", "L1", "n");
    game.Script("_start.txt", "#loop\n"           // 0
                              "?n = n + 1\n"      // 1
                              ".JUMP #loop\n");   // 2
    GameFolder folder(game);
    GameProcess run(folder, DeclineTheCloseThenMarkTheLoop(folder));
    ASSERT_TRUE(WaitForContent(folder, "boxes.txt", kQuitQuestionLine)) << folder.Read("boxes.txt");
    ASSERT_TRUE(WaitForContent(folder, "looped", ""));
    EXPECT_TRUE(run.IsRunning());
    run.Signal(SIGTERM);
    EXPECT_EQ(run.Wait(), 0);
    EXPECT_EQ(folder.Read("save/readed.dat"), kReadSignature + Be32(1) + ReadEntry("_start.txt", {{0, 2}}));
}

// A script counting in a global without ever waiting has no frame to write it in: the end the
// system asks for still writes what it counted.
TEST(Desktop, EndSignalWritesTheGlobalsOfAScriptThatNeverWaits)
{
    GameFolder folder(CountingGame("#loop\n"
                                   "?$count = $count + 1\n"
                                   ".JUMP #loop\n"));
    GameProcess run(folder, DeclineTheCloseThenMarkTheLoop(folder));
    ASSERT_TRUE(WaitForContent(folder, "looped", ""));
    run.Signal(SIGTERM);
    EXPECT_EQ(run.Wait(), 0);
    // Signature, one int entry "UG001", then its value.
    const std::string global = folder.Read("save/global.dat");
    constexpr size_t kValueAt = 8 + 4 + 1 + 5;
    ASSERT_EQ(global.size(), Count(0).size());
    EXPECT_EQ(global.substr(0, kValueAt), Count(0).substr(0, kValueAt));
    int64_t count = 0;
    for (size_t i = kValueAt; i < kValueAt + 4; ++i) {
        count = count << 8 | static_cast<uint8_t>(global[i]);
    }
    EXPECT_GT(count, 0);
}

// How the player or the system ends the game: the close button and "yes", or a signal.
struct Quit {
    const char* name;
    int signal;  // 0: the close button
};

void PrintTo(const Quit& quit, std::ostream* out)
{
    *out << quit.name;
}

class StalledSoundServer : public testing::TestWithParam<Quit> {};

// The sound server stops answering while the game's sound device plays through it, and closing
// the device then waits for ever for the device's thread, which waits for the server. The files
// are written before, and the end is over within its bound, which says that it cut the end.
TEST_P(StalledSoundServer, TheEndStillComesWithTheFilesWritten)
{
    const Quit& quit = GetParam();
    SoundServer server;
    if (server.Missing()) {
        GTEST_SKIP() << server.Problem();
    }
    ASSERT_EQ(server.Problem(), "");
    GameFolder folder(CountingGame(kWaitingScript));
    std::vector<std::string> settings = server.ClientSettings();
    settings.push_back("SDL_AUDIODRIVER=pulseaudio");
    const std::string close = CloseAnswered(folder) + WaitThenMark(folder) +
                              "await file " + folder.Path("go") + "\n0 close\n";
    GameProcess run(folder, quit.signal ? WaitThenMark(folder) : close, {}, settings);
    ASSERT_TRUE(WaitForContent(folder, "waiting", "")) << run.ErrorOutput();
    server.Pause();
    if (quit.signal) {
        run.Signal(quit.signal);
    } else {
        folder.Write("go", "");
    }
    EXPECT_EQ(run.Wait(), 0) << run.ErrorOutput();
    ExpectWhatAQuitWrites(folder);
    // The sound device was had: nothing else was said.
    EXPECT_EQ(run.ErrorOutput(), kEndCutShortLine);
}

INSTANTIATE_TEST_SUITE_P(Desktop, StalledSoundServer,
                         testing::Values(Quit{"CloseAndYes", 0}, Quit{"Terminate", SIGTERM}),
                         [](const testing::TestParamInfo<Quit>& info) { return std::string(info.param.name); });

// The X server stops answering right after a logout's SIGTERM: the window system's end waits for
// replies that never come. A script that never waits asks the display nothing between its lines,
// so the signal is taken up; the files are written then, and the end is over within its bound,
// which says that it cut the end.
TEST(Desktop, EndSignalWithADisplayThatStopsAnswering)
{
    VirtualDisplay display;
    if (display.Missing()) {
        GTEST_SKIP() << display.Problem();
    }
    ASSERT_FALSE(display.Name().empty()) << display.Problem();
    gamebuilder::Game game = CountingGame("?$count = 1\n"     // 0
                                          "#loop\n"           // 1
                                          "?n = n + 1\n"      // 2
                                          ".JUMP #loop\n");   // 3
    game.config.Set("UserFlags", "L1", "n");
    GameFolder folder(game);
    GameProcess run(folder, DeclineTheCloseThenMarkTheLoop(folder), {}, display.ProgramSettings(folder));
    ASSERT_TRUE(WaitForContent(folder, "looped", "")) << run.ErrorOutput();
    run.Signal(SIGTERM);
    display.Pause();
    EXPECT_EQ(run.Wait(), 0) << run.ErrorOutput();
    EXPECT_EQ(folder.Read("save/global.dat"), Count(1));
    EXPECT_EQ(folder.Read("save/readed.dat"), kReadSignature + Be32(1) + ReadEntry("_start.txt", {{0, 3}}));
    EXPECT_EQ(run.ErrorOutput(), kEndCutShortLine);
}

}  // namespace
