// The X display going away under a running game (a logout, a server that crashes, a remote
// session that drops): the window system's library ends the program through exit(1), and the
// program ends with that status, whether the media framework is still starting or has started.
#include "e2e/game_process.h"
#include "e2e/virtual_display.h"
#include "platform/media/test_movie.h"

#include <gtest/gtest.h>

#include <filesystem>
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

class LostDisplay : public ::testing::TestWithParam<Moment> {};

// An empty cache folder makes the framework's start build its registry (a second or more), so the
// display goes while the worker is still at it; with a movie first, once the movie is showing.
TEST_P(LostDisplay, EndsTheGameWithTheWindowSystemsStatus)
{
    const Moment& moment = GetParam();
    VirtualDisplay display;
    if (display.Missing()) {
        GTEST_SKIP() << display.Problem();
    }
    ASSERT_FALSE(display.Name().empty()) << display.Problem();
    gamebuilder::Game game;
    if (moment.movie) {
        game.Movie("long.ogv", platform::TestMovie{.frames = 250, .colour = 0x00FF00, .withSound = false});
        game.Script("_start.txt", ".movie long.ogv click\n");
    } else {
        game.Script("_start.txt", ".wait 100000\n");
    }
    GameFolder folder(game);
    const std::string cache = folder.Path("cache");
    std::filesystem::create_directories(cache);
    std::vector<std::string> settings = display.ProgramSettings(folder);
    settings.push_back("XDG_CACHE_HOME=" + cache);
    // An exit() from the window system's library leaves the program's objects undestroyed: their
    // memory is no leak under the sanitizers.
    for (const std::string& setting : SanitizerChildSettings("VeskVosk")) {
        if (setting.rfind("ASAN_OPTIONS=", 0) == 0) {
            settings.push_back(setting + ":detect_leaks=0");
        }
    }
    GameProcess run(folder, (moment.movie ? "await poll 1\n" : "") + std::string("0 touch ") + folder.Path("shown") + "\n",
                    {}, settings);
    ASSERT_TRUE(WaitForContent(folder, "shown", "")) << run.ErrorOutput();
    const bool started = HasRegistry(cache);
    display.End(SIGKILL);
    EXPECT_EQ(run.Wait(), 1) << run.ErrorOutput();
    EXPECT_EQ(run.ErrorOutput().find("terminate called"), std::string::npos) << run.ErrorOutput();
    // The moment the display went: the framework still starting, or started.
    EXPECT_EQ(started, moment.movie);
    // A process ended in the middle of the start would have left no registry.
    EXPECT_TRUE(HasRegistry(cache));
}

INSTANTIATE_TEST_SUITE_P(Moments, LostDisplay,
                         ::testing::Values(Moment{"WhileTheMediaFrameworkStarts", false},
                                           Moment{"OnceTheMovieShows", true}),
                         [](const ::testing::TestParamInfo<Moment>& info) { return std::string(info.param.name); });

}  // namespace
