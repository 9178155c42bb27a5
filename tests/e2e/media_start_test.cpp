// Outside things the first movie waits for that may never answer: a media framework whose start
// never ends (a plug-in that blocks while the framework's scanner registers it holds the start),
// and a sound server that takes the connection and never answers. The game still answers its
// window, quits, gives the movie up after a while or plays it without sound, and goes on.
#include "e2e/counting_game.h"
#include "e2e/game_process.h"
#include "e2e/records.h"
#include "e2e/sample_frames.h"
#include "e2e/stand_in_scanner.h"
#include "e2e/virtual_display.h"
#include "platform/media/media_init.h"
#include "platform/media/test_movie.h"
#include "sound_server.h"
#include "socket_stand_in.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <ostream>
#include <string>
#include <vector>

namespace {

using state_bytes::Be32;

// A counting game with a movie of ten seconds, long.ogv.
gamebuilder::Game GameWithAMovie(const std::string& script)
{
    gamebuilder::Game game = CountingGame(script);
    game.Movie("long.ogv", platform::TestMovie{.frames = 250, .colour = 0x00FF00, .withSound = false});
    return game;
}

std::vector<std::string> Joined(std::vector<std::string> settings, const std::vector<std::string>& more)
{
    settings.insert(settings.end(), more.begin(), more.end());
    return settings;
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
        const std::string close = "await file " + folder.Path("go") + "\n0 close\n";
        GameProcess game(folder, quit.signal ? input : CloseAnswered(folder) + input + close, {}, scanner.Settings());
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

// How a wait for a movie is ended: the player closes the window, the system asks the game to
// end, or the X display goes away (the window system's library ends the program with status 1).
struct MovieWait {
    const char* name;
    int signal;    // 0: none
    bool display;  // on an X display of the test's own, which then goes away
    int status;
};

void PrintTo(const MovieWait& wait, std::ostream* out)
{
    *out << wait.name;
}

class WhileAMovieWaitsForTheFramework : public testing::TestWithParam<MovieWait> {};

// The first movie waits for a start that never ends: meanwhile the window answers, and a close,
// a signal or a lost display end the run there; the line after the movie never runs. Three
// seconds after a blue scene shows, the input script grabs the window's picture, from the
// window's own event handling: the movie's command blacks the picture out and lets no event in
// until the movie opens, so a black grab is one taken while the movie waits. The close follows
// the grab at the same time.
TEST_P(WhileAMovieWaitsForTheFramework, TheGameStillAnswers)
{
    const MovieWait& c = GetParam();
    VirtualDisplay display;
    if (c.display && display.Missing()) {
        GTEST_SKIP() << display.Problem();
    }
    gamebuilder::Game game = GameWithAMovie("?$count = 1\n"            // 0
                                            ".img0 scene.png\n"        // 1
                                            ".fade 0\n"                // 2  shows it at once
                                            ".wait 300\n"              // 3
                                            ".movie long.ogv click\n"  // 4
                                            "?$count = 2\n");          // 5
    game.Image("img/scene.png", fixtures::Picture(800, 600, fixtures::Colour::Rgb(0x3060C0)));
    GameFolder folder(game);
    StandInScanner scanner(folder.Path("scanner"));
    std::vector<std::string> settings = scanner.Settings();
    if (c.display) {
        ASSERT_FALSE(display.Name().empty()) << display.Problem();
        settings = Joined(settings, display.ProgramSettings(folder));
        // An exit() from the window system's library leaves the program's objects undestroyed:
        // their memory is no leak under the sanitizers.
        for (const std::string& setting : SanitizerChildSettings("VeskVosk")) {
            if (setting.rfind("ASAN_OPTIONS=", 0) == 0) {
                settings.push_back(setting + ":detect_leaks=0");
            }
        }
    }
    const std::string input = "await poll 1\n3000 grab " + folder.Path("shown.png") +
                              "\n3000 touch " + folder.Path("grabbed") + "\n";
    const bool closed = !c.signal && !c.display;
    GameProcess run(folder, closed ? CloseAnswered(folder) + input + "3000 close\n" : input, {}, settings);
    ASSERT_TRUE(WaitForContent(folder, "grabbed", "")) << run.ErrorOutput();
    const Frame shown(folder.Read("shown.png"));
    ASSERT_TRUE(shown.ok);
    // The middle of the picture: on an X display the window's picture also holds the menu bar.
    EXPECT_EQ(Black(shown, {100, 100, shown.image.GetWidth() - 200, shown.image.GetHeight() - 200}), 1.0);
    EXPECT_GT(scanner.Started(), 0u);
    if (c.signal) {
        run.Signal(c.signal);
    } else if (c.display) {
        display.End(SIGKILL);
    } else {
        EXPECT_TRUE(WaitForContent(folder, "boxes.txt", kQuitQuestionLine));
    }
    EXPECT_EQ(run.Wait(), c.status) << run.ErrorOutput();
    EXPECT_EQ(run.ErrorOutput().find("terminate called"), std::string::npos) << run.ErrorOutput();
    EXPECT_EQ(folder.Read("save/global.dat"), Count(1));
    EXPECT_EQ(folder.Read("save/readed.dat"), kReadSignature + Be32(1) + ReadEntry("_start.txt", {{0, 4}}));
}

INSTANTIATE_TEST_SUITE_P(MediaStart, WhileAMovieWaitsForTheFramework,
                         testing::Values(MovieWait{"CloseAndYes", 0, false, 0}, MovieWait{"Terminate", SIGTERM, false, 0},
                                         MovieWait{"LostDisplay", 0, true, 1}),
                         [](const testing::TestParamInfo<MovieWait>& info) { return std::string(info.param.name); });

// A start that has not ended within its bound (shortened here) gives the movie up: the game goes
// on with the next line, and one line says why.
TEST(MediaStart, MovieIsGivenUpAfterTheBoundAndTheGameGoesOn)
{
    GameFolder folder(GameWithAMovie("?$count = 1\n"            // 0
                                     ".movie long.ogv click\n"  // 1
                                     "?$count = 2\n"            // 2
                                     "次の文章。\n"));           // 3
    StandInScanner scanner(folder.Path("scanner"));
    GameProcess run(folder, "await poll 2\n0 touch " + folder.Path("past") + "\n", {},
                    Joined(scanner.Settings(), {std::string(platform::kMediaStartBoundTestVariable) + "=1000"}));
    ASSERT_TRUE(WaitForContent(folder, "past", "")) << run.ErrorOutput();
    EXPECT_EQ(folder.Read("save/global.dat"), Count(2));
    EXPECT_EQ(run.ErrorOutput(), "VeskVosk: the media framework did not start in time; the game goes on without the movie " +
                                     folder.Path("data/long.ogv") + "\n");
    run.Signal(SIGTERM);
    EXPECT_EQ(run.Wait(), 0) << run.ErrorOutput();
}

// A sound server that takes the connection and never answers: the sound output is asked once, a
// few seconds while the window answers, and both movies then play without sound, told once.
TEST(MovieSound, OutputThatNeverAnswersIsAskedOnceAndMoviesPlaySilently)
{
    if (!platform::HasMediaElement("pulsesink")) {
        GTEST_SKIP() << "no sound output for a sound server is installed";
    }
    GameFolder folder(GameWithAMovie("?$count = 1\n"
                                     ".movie long.ogv click\n"
                                     "?$count = 2\n"
                                     "間の文章。\n"
                                     ".movie long.ogv click\n"
                                     "?$count = 3\n"));
    ShowTextAtOnce(folder);
    SocketStandIn server(SocketStandIn::Answers::kNothing, RuntimeFolder().Utf8("pulse-" + std::to_string(getpid())));
    GameProcess run(folder,
                    "await poll 1\n0 touch " + folder.Path("first") + "\n+0 click 400 300\n"
                    "await poll 2\nawait poll 2\n0 key Return\n"
                    "await poll 1\n0 touch " + folder.Path("second") + "\n+0 click 400 300\n",
                    {}, {"PULSE_SERVER=unix:" + server.Path()});
    // Both movies play; by the second, the output has been asked once only.
    ASSERT_TRUE(WaitForContent(folder, "second", "")) << run.ErrorOutput();
    EXPECT_EQ(server.Connections(), 1);
    EXPECT_EQ(run.Wait(), 0) << run.ErrorOutput();
    EXPECT_EQ(folder.Read("save/global.dat"), Count(3));
    EXPECT_EQ(run.ErrorOutput(),
              "VeskVosk: the sound output did not open in time; movies play without sound until it does\n");
}

// The display lost while the first movie asks a sound server that never answers for its sound
// output, a question that is never answered: the window system's library says its last words on
// standard error as it ends the program.
TEST(MovieSound, DisplayLostWhileTheOutputIsAskedIsSaid)
{
    if (!platform::HasMediaElement("pulsesink")) {
        GTEST_SKIP() << "no sound output for a sound server is installed";
    }
    VirtualDisplay display;
    if (display.Missing()) {
        GTEST_SKIP() << display.Problem();
    }
    ASSERT_FALSE(display.Name().empty()) << display.Problem();
    GameFolder folder(GameWithAMovie("?$count = 1\n"
                                     ".movie long.ogv click\n"
                                     "?$count = 2\n"));
    SocketStandIn server(SocketStandIn::Answers::kNothing, RuntimeFolder().Utf8("pulse-" + std::to_string(getpid())));
    std::vector<std::string> settings = Joined(display.ProgramSettings(folder), {"PULSE_SERVER=unix:" + server.Path()});
    // An exit() from the window system's library leaves the program's objects undestroyed: their
    // memory is no leak under the sanitizers.
    for (const std::string& setting : SanitizerChildSettings("VeskVosk")) {
        if (setting.rfind("ASAN_OPTIONS=", 0) == 0) {
            settings.push_back(setting + ":detect_leaks=0");
        }
    }
    GameProcess run(folder, "", {}, settings);
    ASSERT_TRUE(WaitUntil([&] { return server.Connections() > 0; })) << run.ErrorOutput();
    display.End(SIGKILL);
    EXPECT_EQ(run.Wait(), 1) << run.ErrorOutput();
    EXPECT_NE(run.ErrorOutput().find("The X11 connection broke"), std::string::npos) << run.ErrorOutput();
}

// A sound server that stops answering mid-game, while a movie plays with its sound: the player
// clicks the movie away, and its stop, which waits for the server to take the sound back, holds
// the movie only up to the sound output's bound: it is given up, said once, and the game goes on.
// The server answers again then, and the next movie plays with sound to its end. The server is
// stopped once it plays the movie's sound, so that the stop is the step it holds; the unit tests
// stop it before the movie's volume, its start and its release, which it holds the same way.
TEST(MovieSound, StopThatTheServerHoldsIsGivenUp)
{
    if (!platform::HasMediaElement("pulsesink")) {
        GTEST_SKIP() << "no sound output for a sound server is installed";
    }
    SoundServer server;
    if (server.Missing()) {
        GTEST_SKIP() << server.Problem();
    }
    ASSERT_EQ(server.Problem(), "");
    gamebuilder::Game game = CountingGame("?$count = 1\n"
                                          ".movie long.ogv click\n"
                                          "?$count = 2\n"
                                          ".movie short.ogv\n"
                                          "?$count = 3\n"
                                          "次の文章。\n");
    game.Movie("long.ogv", platform::TestMovie{.frames = 250, .colour = 0x00FF00});
    game.Movie("short.ogv", platform::TestMovie{.frames = 25, .colour = 0x0000FF});
    GameFolder folder(game);
    GameProcess run(folder,
                    "await poll 1\n0 touch " + folder.Path("playing") + "\n"
                    "await file " + folder.Path("stopped") + "\n0 click 400 300\n"
                    "await poll 2\n0 touch " + folder.Path("past") + "\n",
                    {}, server.ClientSettings());
    ASSERT_TRUE(WaitForContent(folder, "playing", "")) << run.ErrorOutput();
    ASSERT_TRUE(WaitUntil([&] { return server.Plays() > 0; })) << run.ErrorOutput();
    const int plays = server.Plays();
    server.Pause();
    folder.Write("stopped", "");
    const std::string said = "VeskVosk: the sound output stopped answering; the game goes on without the movie " +
                             folder.Path("data/long.ogv") + "\n";
    const bool givenUp = WaitUntil([&] { return run.ErrorOutput() == said; });
    server.Resume();
    ASSERT_TRUE(givenUp) << run.ErrorOutput();
    ASSERT_TRUE(WaitForContent(folder, "past", "")) << run.ErrorOutput();
    EXPECT_EQ(folder.Read("save/global.dat"), Count(3));
    EXPECT_GT(server.Plays(), plays);
    EXPECT_EQ(run.ErrorOutput(), said);
    run.Signal(SIGTERM);
    EXPECT_EQ(run.Wait(), 0) << run.ErrorOutput();
}

// Sound libraries that find no device and no server say nothing of it themselves, with a
// configuration of ALSA's that has no device on any machine: SDL's ALSA output at the start (the
// game says once that it plays without sound), or, where the game has its sound device, the
// outputs the first movie's default output tries one after another (ALSA's, OpenAL's and the
// rest; not JACK's, GStreamer's or OpenAL's, as a lock of its metadata that a killed process left
// behind holds every client of the machine). The movie plays either way.
struct NoDevice {
    const char* name;
    const char* driver;  // SDL's
    const char* said;    // what standard error begins with, all in one line; "": nothing
};

void PrintTo(const NoDevice& c, std::ostream* out)
{
    *out << c.name;
}

class SoundLibrariesWithoutADevice : public testing::TestWithParam<NoDevice> {};

TEST_P(SoundLibrariesWithoutADevice, SayNothing)
{
    const NoDevice& c = GetParam();
    GameFolder folder(GameWithAMovie("?$count = 1\n"
                                     ".movie long.ogv click\n"
                                     "?$count = 2\n"
                                     "次の文章。\n"));
    GameProcess run(folder, "await poll 1\n0 click 400 300\nawait poll 2\n0 touch " + folder.Path("past") + "\n", {},
                    {std::string("SDL_AUDIODRIVER=") + c.driver, "ALSA_CONFIG_PATH=/dev/null",
                     "PULSE_SERVER=unix:" + folder.Path("no-sound-server"), "GST_PLUGIN_FEATURE_RANK=jackaudiosink:NONE",
                     "ALSOFT_DRIVERS=alsa"});
    ASSERT_TRUE(WaitForContent(folder, "past", "")) << run.ErrorOutput();
    EXPECT_EQ(folder.Read("save/global.dat"), Count(2));
    run.Signal(SIGTERM);
    EXPECT_EQ(run.Wait(), 0) << run.ErrorOutput();
    const std::string said = run.ErrorOutput();
    EXPECT_EQ(said.rfind(c.said, 0), 0u) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), *c.said ? 1 : 0) << said;
}

INSTANTIATE_TEST_SUITE_P(MovieSound, SoundLibrariesWithoutADevice,
                         testing::Values(NoDevice{"SoundDevice", "alsa", "VeskVosk: no sound device could be opened ("},
                                         NoDevice{"MovieOutput", "dummy", ""}),
                         [](const testing::TestParamInfo<NoDevice>& info) { return std::string(info.param.name); });

}  // namespace
