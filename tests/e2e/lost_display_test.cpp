// The display going away under a running game (a logout, a server or compositor that crashes, a
// remote session that drops): the window system's library ends the program, through exit(1) on X
// and _exit(1) on Wayland, and the program ends with that status, having written what a quit
// writes, whether the media framework is still starting or has started, and whatever Qt says.
#include "e2e/counting_game.h"
#include "e2e/game_process.h"
#include "e2e/records.h"
#include "e2e/stand_in_scanner.h"
#include "e2e/virtual_display.h"
#include "platform/media/test_movie.h"
#include "wayland_display.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <optional>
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
    VirtualDisplay display;
    if (display.Missing()) {
        GTEST_SKIP() << display.Problem();
    }
    ASSERT_FALSE(display.Name().empty()) << display.Problem();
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
    // An exit() from the window system's library leaves the program's objects undestroyed: their
    // memory is no leak under the sanitizers.
    for (const std::string& setting : SanitizerChildSettings("VeskVosk")) {
        if (setting.rfind("ASAN_OPTIONS=", 0) == 0) {
            settings.push_back(setting + ":detect_leaks=0");
        }
    }
    // Once the wait or the movie polls, its line has been read.
    GameProcess run(folder, "await poll 1\n0 touch " + folder.Path("shown") + "\n", {}, settings);
    ASSERT_TRUE(WaitForContent(folder, "shown", "")) << run.ErrorOutput();
    // The start has reached the scanner.
    ASSERT_TRUE(WaitUntil([&] { return scanner.Started() > 0; }));
    const bool started = HasRegistry(scanner.CacheFolder());
    display.End(SIGKILL);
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
    std::optional<VirtualDisplay> x;
    std::optional<WaylandDisplay> compositor;
    if (connection.wayland) {
        compositor.emplace();
        if (compositor->Missing()) {
            GTEST_SKIP() << compositor->Problem();
        }
        ASSERT_EQ(compositor->Problem(), "");
    } else {
        x.emplace();
        if (x->Missing()) {
            GTEST_SKIP() << x->Problem();
        }
        ASSERT_FALSE(x->Name().empty()) << x->Problem();
    }
    GameFolder folder(CountingGame("?$count = 1\n.wait 100000\n"));
    std::vector<std::string> settings = connection.wayland ? compositor->ProgramSettings() : x->ProgramSettings(folder);
    if (connection.rules) {
        settings.push_back(std::string("QT_LOGGING_RULES=") + connection.rules);
    }
    for (const std::string& setting : SanitizerChildSettings("VeskVosk")) {
        if (setting.rfind("ASAN_OPTIONS=", 0) == 0) {
            settings.push_back(setting + ":detect_leaks=0");
        }
    }
    GameProcess run(folder, "await poll 1\n0 touch " + folder.Path("shown") + "\n", {}, settings);
    ASSERT_TRUE(WaitForContent(folder, "shown", "")) << run.ErrorOutput();
    if (connection.wayland) {
        compositor->Kill();
    } else {
        x->End(SIGKILL);
    }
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

}  // namespace
