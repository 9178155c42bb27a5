// The display going away under a running game (a logout, a server or compositor that crashes, a
// remote session that drops): the window system's library ends the program, through exit(1) on X
// and _exit(1) on Wayland, and the program ends with that status, having written what a quit
// writes, whether the media framework is still starting or has started, and whatever Qt says.
#include "e2e/counting_game.h"
#include "e2e/game_process.h"
#include "e2e/records.h"
#include "e2e/slow_disk.h"
#include "e2e/stand_in_scanner.h"
#include "e2e/display_to_lose.h"
#include "platform/media/test_movie.h"
#include "platform/system/end_signals.h"
#include "tools/gamebuilder/standard_interface.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace {

struct Moment {
    const char* name;
    bool movie;  // the game starts with a movie: the framework has started by its first frame
};

void PrintTo(const Moment& moment, std::ostream* out)
{
    *out << moment.name;
}

// Whether the media framework has written its plug-in registry into the cache folder: it does so
// at the end of its start when none was there.
bool HasRegistry(const std::string& cache)
{
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(cache) / "gstreamer-1.0";
    if (!fs::is_directory(folder)) {
        return false;
    }
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        if (entry.path().filename().string().rfind("registry.", 0) == 0) {
            return true;
        }
    }
    return false;
}

using state_bytes::Be32;

class LostDisplay : public ::testing::TestWithParam<Moment> {};

// An empty cache folder makes the framework's start build its registry. Without a movie, a
// stand-in scanner holds that start until the display has gone, so the display goes while the
// start is under way; then it hands over to the real scanner. With a movie first, the display
// goes once the movie is showing.
TEST_P(LostDisplay, EndsTheGameWithTheWindowSystemsStatusAndWhatAQuitWrites)
{
    const Moment& moment = GetParam();
    DisplayToLose display(false);
    if (display.Missing()) {
        GTEST_SKIP() << display.Problem();
    }
    ASSERT_EQ(display.Problem(), "");
    gamebuilder::Game game =
        CountingGame(moment.movie ? "?$count = 1\n.movie long.ogv click\n" : "?$count = 1\n.wait 100000\n");
    if (moment.movie) {
        game.Movie("long.ogv", platform::TestMovie{.frames = 250, .colour = 0x00FF00, .withSound = false});
    }
    GameFolder folder(game);
    StandInScanner scanner(folder.Path("scanner"));
    if (moment.movie) {
        scanner.Release();
    }
    std::vector<std::string> settings = display.ProgramSettings(folder);
    const std::vector<std::string> scanning = scanner.Settings();
    settings.insert(settings.end(), scanning.begin(), scanning.end());
    // Once the wait or the movie polls, its line has been read.
    GameProcess run(folder, "await poll 1\n0 touch " + folder.Path("shown") + "\n", {}, settings);
    ASSERT_TRUE(WaitForContent(folder, "shown", "")) << run.ErrorOutput();
    // The start has reached the scanner.
    ASSERT_TRUE(WaitUntil([&] { return scanner.Started() > 0; }));
    const bool started = HasRegistry(scanner.CacheFolder());
    display.Lose();
    scanner.Release();
    EXPECT_EQ(run.Wait(), 1) << run.ErrorOutput();
    EXPECT_EQ(run.ErrorOutput().find("terminate called"), std::string::npos) << run.ErrorOutput();
    EXPECT_EQ(folder.Read("save/global.dat"), Count(1));
    EXPECT_EQ(folder.Read("save/readed.dat"), kReadSignature + Be32(1) + ReadEntry("_start.txt", {{0, 1}}));
    // The moment the display went: the framework still starting, or started.
    EXPECT_EQ(started, moment.movie);
}

INSTANTIATE_TEST_SUITE_P(Moments, LostDisplay,
                         ::testing::Values(Moment{"WhileTheMediaFrameworkStarts", false},
                                           Moment{"OnceTheMovieShows", true}),
                         [](const ::testing::TestParamInfo<Moment>& info) { return std::string(info.param.name); });

struct Connection {
    const char* name;
    bool wayland;       // a Wayland compositor; else an X server
    const char* rules;  // QT_LOGGING_RULES; null leaves Qt's messages as they are
};

void PrintTo(const Connection& connection, std::ostream* out)
{
    *out << connection.name;
}

class LostConnection : public ::testing::TestWithParam<Connection> {};

// The X server or the Wayland compositor goes while the game waits (a crash, a logout): the game
// ends with status 1 having written what a quit writes, whatever the logging rules let Qt say.
TEST_P(LostConnection, EndsTheGameWithStatusOneAndWhatAQuitWrites)
{
    const Connection& connection = GetParam();
    DisplayToLose display(connection.wayland);
    if (display.Missing()) {
        GTEST_SKIP() << display.Problem();
    }
    ASSERT_EQ(display.Problem(), "");
    GameFolder folder(CountingGame("?$count = 1\n.wait 100000\n"));
    std::vector<std::string> settings = display.ProgramSettings(folder);
    if (connection.rules) {
        settings.push_back(std::string("QT_LOGGING_RULES=") + connection.rules);
    }
    GameProcess run(folder, "await poll 1\n0 touch " + folder.Path("shown") + "\n", {}, settings);
    ASSERT_TRUE(WaitForContent(folder, "shown", "")) << run.ErrorOutput();
    display.Lose();
    EXPECT_EQ(run.Wait(), 1) << run.ErrorOutput();
    EXPECT_EQ(folder.Read("save/global.dat"), Count(1));
    EXPECT_EQ(folder.Read("save/readed.dat"), kReadSignature + Be32(1) + ReadEntry("_start.txt", {{0, 1}}));
    if (connection.rules) {
        EXPECT_EQ(run.ErrorOutput().find("connection broke"), std::string::npos) << run.ErrorOutput();
    }
}

INSTANTIATE_TEST_SUITE_P(Platforms, LostConnection,
                         ::testing::Values(Connection{"Wayland", true, nullptr},
                                           Connection{"WaylandWithWarningsHidden", true, "*.warning=false"},
                                           Connection{"XWithWarningsHidden", false, "default.warning=false"}),
                         [](const ::testing::TestParamInfo<Connection>& info) { return std::string(info.param.name); });

class LostDuringASave : public ::testing::TestWithParam<Connection> {};

// The display goes while a quick save is under way, its flush held by a slow disk for longer than
// the window system is given to have the end begun: the save is finished, then the end writes what
// a quit writes, and the game ends with status 1, Qt's words on the broken connection said once.
TEST_P(LostDuringASave, FinishesTheSaveThenWritesWhatAQuitWrites)
{
    const Connection& connection = GetParam();
    DisplayToLose display(connection.wayland);
    if (display.Missing()) {
        GTEST_SKIP() << display.Problem();
    }
    ASSERT_EQ(display.Problem(), "");
    // A chapter's title, which a save needs.
    gamebuilder::Game game = CountingGame(".chapter 第一章\n"  // 0
                                          "?$count = 1\n"      // 1
                                          "一つ目の文。\n"      // 2 quick-saved
                                          "?$count = 2\n");    // 3
    gamebuilder::AddStandardInterface(game);
    GameFolder folder(game);
    std::vector<std::string> settings = display.ProgramSettings(folder);
    const std::vector<std::string> slow = SlowDiskSettings(folder, platform::kEndSignalGraceSeconds + 3);
    settings.insert(settings.end(), slow.begin(), slow.end());
    GameProcess run(folder,
                    "await poll 2\n0 touch " + folder.Path("waiting") + "\nawait file " + folder.Path("slow") +
                        "\n+0 key F4\n",
                    {}, settings);
    ASSERT_TRUE(WaitForContent(folder, "waiting", "")) << run.ErrorOutput();
    folder.Write("slow", "");
    ASSERT_TRUE(WaitForContent(folder, "slow.held", "")) << run.ErrorOutput();
    display.Lose();
    EXPECT_EQ(run.Wait(), 1) << run.ErrorOutput();
    const std::string slot = folder.Read("save/quick1.sav");
    EXPECT_GT(slot.size(), kSlotSignature.size() + kThumbnailBytes);
    EXPECT_EQ(slot.substr(0, kSlotSignature.size()), kSlotSignature);
    EXPECT_EQ(folder.Read("save/global.dat"), Count(1));
    EXPECT_EQ(folder.Read("save/readed.dat"), kReadSignature + Be32(1) + ReadEntry("_start.txt", {{0, 3}}));
    EXPECT_EQ(SaveFilesPutInPlace(folder),
              (std::map<std::string, int>{{"global.dat", 1}, {"quick1.sav", 1}, {"readed.dat", 1}}));
    const std::string said = run.ErrorOutput();
    const size_t broke = said.find(display.BrokeWords());
    EXPECT_NE(broke, std::string::npos) << said;
    EXPECT_EQ(said.find(display.BrokeWords(), broke + 1), std::string::npos) << said;
}

INSTANTIATE_TEST_SUITE_P(Platforms, LostDuringASave,
                         ::testing::Values(Connection{"X", false, nullptr}, Connection{"Wayland", true, nullptr}),
                         [](const ::testing::TestParamInfo<Connection>& info) { return std::string(info.param.name); });

}  // namespace
