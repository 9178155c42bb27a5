#include "platform/media/movie_player.h"

#include "environment_variable.h"
#include "fresh_process_test.h"
#include "platform/media/media_init.h"
#include "platform/media/test_movie.h"
#include "platform/system/answer_on_thread.h"
#include "platform/system/quiet_errors.h"
#include "shift_jis_names.h"
#include "sound_server.h"
#include "socket_stand_in.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>
#include <thread>

namespace {

using namespace platform;

// Enough polls of 10 ms for a movie of under half a second, with a wide margin for a busy
// machine; a movie that never ends fails instead of hanging.
constexpr int kMaxPolls = 3000;

class MoviePlayerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        MoviePlayer::SetAudioSinkName("fakesink");
        folder = std::make_unique<TempFolder>();
        TestMovie red;  // ten red pictures of 64 x 48 with a tone
        TestMovie toneOnly;
        toneOnly.frames = 0;
        toneOnly.soundMs = 300;
        // Twenty drawn pictures: the left half red, then green from the eleventh on; the right
        // half blue throughout.
        TestMovie drawn{.frames = 20, .withSound = false, .draw = [](int32_t picture, uint8_t* pixels) {
                            for (int32_t y = 0; y < 48; ++y) {
                                for (int32_t x = 0; x < 64; ++x) {
                                    uint8_t* p = pixels + (y * 64 + x) * 4;
                                    p[0] = x < 32 && picture < 10 ? 255 : 0;
                                    p[1] = x < 32 && picture >= 10 ? 255 : 0;
                                    p[2] = x < 32 ? 0 : 255;
                                }
                            }
                        }};
        if (!WriteTestMovie(red, folder->Utf8("red.ogv"), writeError) ||
            !WriteTestMovie(toneOnly, folder->Utf8("tone.ogg"), writeError) ||
            !WriteTestMovie(drawn, folder->Utf8("drawn.ogv"), writeError)) {
            return;
        }
        std::ofstream(folder->Utf8("text.ogv")) << "not a movie at all\n";
        mkfifo(folder->Utf8("pipe.ogv").c_str(), 0600);
        std::ofstream(folder->Utf8("empty.ogv"));
        written = true;
    }
    static void TearDownTestSuite() { folder.reset(); }

    void SetUp() override
    {
        if (!written) {
            GTEST_SKIP() << "no test movie can be made here: " << writeError;
        }
    }

    // Polls until the movie ends; the number of polls it took, or kMaxPolls.
    static int PlayToEnd(MoviePlayer& player, std::vector<Frame>* frames = nullptr)
    {
        int polls = 0;
        while (polls < kMaxPolls && player.WaitWhilePlaying(10)) {
            Frame frame;
            if (frames && player.TakeNewFrame(frame)) {
                frames->push_back(frame);
            }
            ++polls;
        }
        return polls;
    }

    static inline std::unique_ptr<TempFolder> folder;
    static inline bool written = false;
    static inline std::string writeError;
};

TEST_F(MoviePlayerTest, GeneratedMoviePlaysToItsEndWithScaledPictures)
{
    MoviePlayer player;
    // 33 x 25: rows of 99 bytes, padded inside the decoder's pictures.
    ASSERT_TRUE(player.Open(folder->Engine("red.ogv"), 33, 25));
    EXPECT_TRUE(player.WaitWhilePlaying(10)) << "an open movie counts as playing until it ends";
    ASSERT_TRUE(player.Play());
    std::vector<Frame> frames;
    EXPECT_LT(PlayToEnd(player, &frames), kMaxPolls);
    EXPECT_FALSE(player.WaitWhilePlaying(10));
    EXPECT_TRUE(player.IsOpen());

    ASSERT_FALSE(frames.empty());
    for (size_t i = 0; i < frames.size(); ++i) {
        const Frame& frame = frames[i];
        ASSERT_EQ(frame.width, 33) << "frame " << i;
        ASSERT_EQ(frame.height, 25) << "frame " << i;
        ASSERT_EQ(frame.pixels.size(), 33u * 25u * 3u) << "frame " << i;
        // Blue-green-red, first and last pixel of the picture; the encoder is lossy, so red
        // within a margin.
        for (size_t at : {size_t{0}, frame.pixels.size() - 3}) {
            EXPECT_LT(frame.pixels[at], 60) << "frame " << i << " byte " << at;
            EXPECT_LT(frame.pixels[at + 1], 60) << "frame " << i << " byte " << at;
            EXPECT_GT(frame.pixels[at + 2], 190) << "frame " << i << " byte " << at;
        }
    }
}

// A game folder named in Shift-JIS bytes, not UTF-8, whatever their trail bytes: its movie is
// opened by those bytes, and so is a movie named in them, as a script names it.
TEST_F(MoviePlayerTest, MovieInAFolderNamedInShiftJisPlays)
{
    for (const ShiftJisName& name : kShiftJisNames) {
        const std::string sjis = name.bytes;
        std::filesystem::create_directories(folder->Utf8(sjis));
        std::filesystem::copy_file(folder->Utf8("red.ogv"), folder->Utf8(sjis + "/" + sjis + ".ogv"));
        std::string movie;
        ASSERT_TRUE(ToEnginePath(folder->Utf8(sjis), movie));
        MoviePlayer player;
        ASSERT_TRUE(player.Open(movie + "\\" + sjis + ".ogv", 32, 24)) << name.label;
        ASSERT_TRUE(player.Play());
        std::vector<Frame> frames;
        EXPECT_LT(PlayToEnd(player, &frames), kMaxPolls) << name.label;
        EXPECT_FALSE(frames.empty()) << name.label;
    }
}

TEST_F(MoviePlayerTest, DrawnPicturesPlayInTheirOrder)
{
    MoviePlayer player;
    ASSERT_TRUE(player.Open(folder->Engine("drawn.ogv"), 0, 0));
    ASSERT_TRUE(player.Play());
    std::vector<Frame> frames;
    EXPECT_LT(PlayToEnd(player, &frames), kMaxPolls);
    // Blue-green-red at a point of each half; the encoder is lossy, so within a margin.
    auto strong = [](const Frame& frame, int32_t x, int channel) {
        const uint8_t* p = frame.pixels.data() + (size_t(24) * size_t(frame.width) + size_t(x)) * 3;
        return p[channel] > 190 && p[(channel + 1) % 3] < 60 && p[(channel + 2) % 3] < 60;
    };
    int red = 0, green = 0;
    for (const Frame& frame : frames) {
        ASSERT_EQ(frame.width, 64);
        EXPECT_TRUE(strong(frame, 48, 0)) << "the right half is blue";
        if (strong(frame, 16, 2)) {
            EXPECT_EQ(green, 0) << "red pictures come first";
            ++red;
        }
        green += strong(frame, 16, 1) ? 1 : 0;
    }
    EXPECT_GT(red, 0);
    EXPECT_GT(green, 0);
}

TEST_F(MoviePlayerTest, PicturesKeepTheirOwnSizeWhenNoneIsAsked)
{
    MoviePlayer player;
    ASSERT_TRUE(player.Open(folder->Engine("red.ogv"), 0, 0));
    ASSERT_TRUE(player.Play());
    Frame frame;
    for (int polls = 0; polls < kMaxPolls && !player.TakeNewFrame(frame) && player.WaitWhilePlaying(10); ++polls) {
    }
    EXPECT_EQ(frame.width, 64);
    EXPECT_EQ(frame.height, 48);
}

TEST_F(MoviePlayerTest, SoundOnlyFilePlaysToItsEndWithoutPictures)
{
    MoviePlayer player;
    ASSERT_TRUE(player.Open(folder->Engine("tone.ogg"), 32, 24));
    player.SetVolumeMillibels(-600);
    ASSERT_TRUE(player.Play());
    std::vector<Frame> frames;
    EXPECT_LT(PlayToEnd(player, &frames), kMaxPolls);
    EXPECT_TRUE(frames.empty());
}

TEST_F(MoviePlayerTest, StopEndsPlayingAndPlayStartsOver)
{
    MoviePlayer player;
    ASSERT_TRUE(player.Open(folder->Engine("red.ogv"), 32, 24));
    ASSERT_TRUE(player.Play());
    player.Stop();
    EXPECT_FALSE(player.WaitWhilePlaying(10));
    Frame frame;
    EXPECT_FALSE(player.TakeNewFrame(frame));
    EXPECT_TRUE(player.IsOpen());

    ASSERT_TRUE(player.Play());
    EXPECT_TRUE(player.WaitWhilePlaying(10));
    std::vector<Frame> frames;
    EXPECT_LT(PlayToEnd(player, &frames), kMaxPolls);
    EXPECT_FALSE(frames.empty()) << "the second run shows pictures again";
}

TEST_F(MoviePlayerTest, UnplayableFilesFailToOpen)
{
    const struct {
        const char* name;
        std::string path;
    } cases[] = {
        {"missing file", folder->Engine("missing.ogv")},
        {"text file", folder->Engine("text.ogv")},
        {"empty file", folder->Engine("empty.ogv")},
        {"pipe", folder->Engine("pipe.ogv")},
        {"folder", folder->Engine()},
        {"empty path", ""},
    };
    for (const auto& c : cases) {
        MoviePlayer player;
        EXPECT_FALSE(player.Open(c.path, 32, 24)) << c.name;
        EXPECT_FALSE(player.IsOpen()) << c.name;
        EXPECT_FALSE(player.Play()) << c.name;
        EXPECT_FALSE(player.WaitWhilePlaying(10)) << c.name;
    }
}

TEST_F(MoviePlayerTest, FailedOpenClosesTheMovieBefore)
{
    MoviePlayer player;
    ASSERT_TRUE(player.Open(folder->Engine("red.ogv"), 32, 24));
    EXPECT_FALSE(player.Open(folder->Engine("missing.ogv"), 32, 24));
    EXPECT_FALSE(player.IsOpen());
    EXPECT_FALSE(player.WaitWhilePlaying(10));
}

// Opening while something it needs does not answer. The media framework starts once per process
// and the sound output is chosen once, so each case runs in a process of its own. A child that
// hangs is ended by an alarm instead of holding the suite.
class MoviePlayerWaitTest : public FreshProcessTest {
protected:
    static constexpr unsigned kChildSeconds = 90;
};

// Standard error that holds a text a number of times.
class ToldTimes : public ::testing::MatcherInterface<const std::string&> {
public:
    ToldTimes(std::string text, int times) : text(std::move(text)), times(times) {}
    bool MatchAndExplain(const std::string& told, ::testing::MatchResultListener*) const override
    {
        int found = 0;
        for (size_t at = told.find(text); at != std::string::npos; at = told.find(text, at + 1)) {
            ++found;
        }
        return found == times;
    }
    void DescribeTo(std::ostream* out) const override { *out << "tells \"" << text << "\" " << times << " time(s)"; }

private:
    std::string text;
    int times;
};

::testing::Matcher<const std::string&> Told(const std::string& text, int times)
{
    return ::testing::MakeMatcher(new ToldTimes(text, times));
}

const std::string kFrameworkLate = "the media framework did not start in time; the game goes on without the movie ";
const std::string kSoundLate = "the sound output did not open in time; movies play without sound until it does";
const std::string kOpenLate = "the movie did not open in time; the game goes on without the movie ";
const std::string kOutputStopped = "the sound output stopped answering; the game goes on without the movie ";
const std::string kEndLate = "the movie did not end in time; the game goes on without the movie ";

std::atomic<bool> gStartReleased{false};
MediaFrameworkStart gRealStart = nullptr;
std::atomic<int> gKeptWaiting{0};

// The framework's own start, once the test lets it go.
bool HeldStart()
{
    while (!gStartReleased) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return gRealStart();
}

bool KeepWaiting()
{
    ++gKeptWaiting;
    return true;
}

bool StopWaiting()
{
    ++gKeptWaiting;
    return false;
}

// The threads of this process that ask a question of their own.
int QuestionThreads()
{
    int threads = 0;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        threads += std::getline(comm, name) && name == kQuestionThreadName ? 1 : 0;
    }
    return threads;
}

// The server the sound output is asked to connect to.
const SocketStandIn* gServer = nullptr;

// Gives up once the sound output has connected to the server, which keeps it waiting.
bool StopWaitingOnceTheOutputWaits()
{
    ++gKeptWaiting;
    return gServer->Connections() == 0;
}

// The sound output that connects to a sound server, which a server that never answers holds.
constexpr const char* kServerOutput = "pulsesink";

struct HeldStartCase {
    const char* name;
    MoviePlayer::KeepWaiting keepWaiting;
    int toldLate;  // times the late start is told
};

void PrintTo(const HeldStartCase& c, std::ostream* out)
{
    *out << c.name;
}

class MoviePlayerHeldStartTest : public MoviePlayerWaitTest, public ::testing::WithParamInterface<HeldStartCase> {};

// While the framework's start is held, opening lets the program answer; it gives up when the
// program stops waiting, or once the start has gone on for longer than its bound (shortened
// here), and says so. A movie opened once the start has ended plays.
TEST_P(MoviePlayerHeldStartTest, OpeningAnswersMeanwhileAndLaterMoviesPlay)
{
    const HeldStartCase& c = GetParam();
    EXPECT_EXIT(
        {
            alarm(kChildSeconds);
            const int result = [&c] {
                EnvironmentVariable bound(kMediaStartBoundTestVariable, "300");
                gRealStart = SetMediaFrameworkStartForTest(HeldStart);
                MoviePlayer::SetAudioSinkName("fakesink");
                TempFolder folder;
                folder.WriteUtf8("waiting.ogv", "opened before the framework has started");
                MoviePlayer player;
                const bool opened = player.Open(folder.Engine("waiting.ogv"), 32, 24, c.keepWaiting);
                const bool answered = gKeptWaiting > 0;
                gStartReleased = true;
                std::string error;
                const bool written = WriteTestMovie(TestMovie{}, folder.Utf8("red.ogv"), error);
                const bool later = written && player.Open(folder.Engine("red.ogv"), 32, 24, KeepWaiting);
                return (opened ? 1 : 0) | (answered ? 0 : 2) | (later ? 0 : 4);
            }();
            std::exit(result);
        },
        ::testing::ExitedWithCode(0), Told(kFrameworkLate, c.toldLate));
}

INSTANTIATE_TEST_SUITE_P(Moments, MoviePlayerHeldStartTest,
                         ::testing::Values(HeldStartCase{"StartOverdue", KeepWaiting, 1},
                                           HeldStartCase{"ProgramEnding", StopWaiting, 0}),
                         [](const ::testing::TestParamInfo<HeldStartCase>& info) {
                             return std::string(info.param.name);
                         });

// Beside a sound server that takes the connection and never answers.
class MoviePlayerSilentServerTest : public MoviePlayerWaitTest {
protected:
    void SetUp() override
    {
        MoviePlayerWaitTest::SetUp();
        if (!HasMediaElement(kServerOutput)) {
            GTEST_SKIP() << "no sound output for a sound server is installed";
        }
    }

    // In the fresh process: writes a movie, names the server to the sound libraries, plays the
    // case and ends the process with its result.
    [[noreturn]] static void PlayBesideTheServer(int (*play)(SocketStandIn& server, const std::string& movie))
    {
        alarm(kChildSeconds);
        QuietSoundLibrariesFromTheStart();
        const int result = [play] {
            TempFolder folder(std::filesystem::temp_directory_path().string());
            SocketStandIn server(SocketStandIn::Answers::kNothing, folder.Utf8("pulse"));
            EnvironmentVariable pulse("PULSE_SERVER", ("unix:" + server.Path()).c_str());
            std::string error;
            return WriteTestMovie(TestMovie{}, folder.Utf8("red.ogv"), error) ? play(server, folder.Engine("red.ogv")) : 8;
        }();
        std::exit(result);
    }
};

// The default output is asked once, for a few seconds while the program answers, and movies
// then play without sound, told once.
TEST_F(MoviePlayerSilentServerTest, DefaultOutputIsAskedOnce)
{
    EXPECT_EXIT(PlayBesideTheServer([](SocketStandIn& server, const std::string& movie) {
                    MoviePlayer player;
                    const bool first = player.Open(movie, 32, 24, KeepWaiting);
                    const bool answered = gKeptWaiting > 0;
                    const bool second = player.Open(movie, 32, 24, KeepWaiting);
                    return (first && second ? 0 : 1) | (answered ? 0 : 2) | (server.Connections() == 1 ? 0 : 4);
                }),
                ::testing::ExitedWithCode(0), Told(kSoundLate, 1));
}

// A named output is not asked ahead: the pipeline opens it, off the main thread, and a program
// that stops waiting ends the opening there and then.
TEST_F(MoviePlayerSilentServerTest, NamedOutputLetsTheProgramStopWaiting)
{
    EXPECT_EXIT(PlayBesideTheServer([](SocketStandIn& server, const std::string& movie) {
                    MoviePlayer::SetAudioSinkName(kServerOutput);
                    gServer = &server;
                    MoviePlayer player;
                    const bool opened = player.Open(movie, 32, 24, StopWaitingOnceTheOutputWaits);
                    return (opened ? 1 : 0) | (gKeptWaiting > 0 && server.Connections() == 1 ? 0 : 2);
                }),
                ::testing::ExitedWithCode(0), "");
}

// A movie that takes longer than its bound to open (its sound output holds it) is given up, and
// said so.
TEST_F(MoviePlayerSilentServerTest, OpeningPastItsBoundIsTold)
{
    EXPECT_EXIT(PlayBesideTheServer([](SocketStandIn&, const std::string& movie) {
                    MoviePlayer::SetAudioSinkName(kServerOutput);
                    MoviePlayer player;
                    const bool opened = player.Open(movie, 32, 24, KeepWaiting);
                    return (opened ? 1 : 0) | (gKeptWaiting > 0 ? 0 : 2);
                }),
                ::testing::ExitedWithCode(0), Told(kOpenLate, 1));
}

// The sound libraries' complaints stay quiet however late they come: the default output asked of
// a server that answers only after the bound (here: closes every connection then) fails then,
// and the outputs tried after it complain, long after the opening that asked has ended (ALSA's
// and OpenAL's, with a configuration of ALSA's that has no device on any machine). They are
// given until the question's thread has ended, or else a generous while (on a machine where a
// sound library never ends, it stays quiet). JACK is left out, GStreamer's output and OpenAL's:
// a lock of its metadata that a killed process left behind holds every client of the machine.
TEST_F(MoviePlayerSilentServerTest, LateComplaintsStayQuiet)
{
    EXPECT_EXIT(PlayBesideTheServer([](SocketStandIn& server, const std::string& movie) {
                    setenv("ALSA_CONFIG_PATH", "/dev/null", 1);
                    setenv("GST_PLUGIN_FEATURE_RANK", "jackaudiosink:NONE", 1);
                    setenv("ALSOFT_DRIVERS", "alsa", 1);
                    const bool opened = MoviePlayer().Open(movie, 32, 24, KeepWaiting);
                    server.Close();
                    for (int waited = 0; waited < 20000 && QuestionThreads() > 0; waited += 10) {
                        usleep(10000);
                    }
                    return opened ? 0 : 1;
                }),
                ::testing::ExitedWithCode(0), "^vv_platform_tests: " + kSoundLate + "\n$");
}

// The file that was checked is the file played: whatever takes its place while the opening waits
// (for the sound output, here) is never read.
struct SwapCase {
    const char* name;
    bool (*swap)(const std::string& movie);  // puts something else at the movie's path
};

void PrintTo(const SwapCase& c, std::ostream* out)
{
    *out << c.name;
}

// The path of the movie written in place of the one that is opened, and the path it was opened at.
std::string gOpened;
const SwapCase* gSwap = nullptr;

bool SwapOnce()
{
    if (gKeptWaiting++ == 0 && !gSwap->swap(gOpened)) {
        std::exit(16);
    }
    return true;
}

class MoviePlayerSwapTest : public MoviePlayerSilentServerTest, public ::testing::WithParamInterface<SwapCase> {};

TEST_P(MoviePlayerSwapTest, WhatWasCheckedIsPlayed)
{
    gSwap = &GetParam();
    EXPECT_EXIT(PlayBesideTheServer([](SocketStandIn&, const std::string& movie) {
                    std::string utf8;
                    TranslatePath(movie, utf8);
                    gOpened = utf8;
                    MoviePlayer player;
                    if (!player.Open(movie, 32, 24, SwapOnce) || gKeptWaiting == 0 || !player.Play()) {
                        return 1;
                    }
                    // Red, as the movie opened; not the green one put in its place.
                    Frame frame;
                    for (int polls = 0; polls < kMaxPolls && !player.TakeNewFrame(frame) && player.WaitWhilePlaying(10);
                         ++polls) {
                    }
                    return !frame.pixels.empty() && frame.pixels[2] > 190 && frame.pixels[1] < 60 ? 0 : 2;
                }),
                ::testing::ExitedWithCode(0), Told(kSoundLate, 1));
}

INSTANTIATE_TEST_SUITE_P(
    Swaps, MoviePlayerSwapTest,
    ::testing::Values(SwapCase{"AnotherMovie",
                               [](const std::string& movie) {
                                   std::string error;
                                   const std::string other = movie + ".green.ogv";
                                   return WriteTestMovie(TestMovie{.colour = 0x00FF00}, other, error) &&
                                          rename(other.c_str(), movie.c_str()) == 0;
                               }},
                      SwapCase{"Pipe",
                               [](const std::string& movie) {
                                   const std::string pipe = movie + ".pipe";
                                   return mkfifo(pipe.c_str(), 0600) == 0 && rename(pipe.c_str(), movie.c_str()) == 0;
                               }}),
    [](const ::testing::TestParamInfo<SwapCase>& info) { return std::string(info.param.name); });

// Beside a real sound server that stops answering (SIGSTOP) and may answer again.
class MoviePlayerStalledServerTest : public MoviePlayerWaitTest {
protected:
    void SetUp() override
    {
        MoviePlayerWaitTest::SetUp();
        if (XvfbDisplay::FindProgram("pulseaudio").empty() || !HasMediaElement(kServerOutput)) {
            GTEST_SKIP() << "no sound server, or no sound output for one, is installed";
        }
    }

    // In the fresh process: starts the server, writes a movie, names the server to the sound
    // libraries, plays the case and ends the process with its result.
    [[noreturn]] static void PlayBesideTheServer(int (*play)(SoundServer& server, const std::string& movie),
                                                 const TestMovie& written = TestMovie{})
    {
        alarm(kChildSeconds);
        const int result = [&] {
            TempFolder folder(std::filesystem::temp_directory_path().string());
            SoundServer server;
            if (!server.Problem().empty()) {
                ADD_FAILURE() << server.Problem();
                return 32;
            }
            for (const std::string& setting : server.ClientSettings()) {
                const size_t is = setting.find('=');
                setenv(setting.substr(0, is).c_str(), setting.c_str() + is + 1, 1);
            }
            std::string error;
            return WriteTestMovie(written, folder.Utf8("movie.ogv"), error) ? play(server, folder.Engine("movie.ogv"))
                                                                           : 8;
        }();
        std::exit(result);
    }
};

// A default output that answers only after its bound leaves the movie that asked silent, and gives
// the movies after its answer their sound; it is asked once all the same.
TEST_F(MoviePlayerStalledServerTest, LateOutputGivesLaterMoviesSound)
{
    EXPECT_EXIT(PlayBesideTheServer([](SoundServer& server, const std::string& movie) {
                    server.Pause();
                    const bool first = MoviePlayer().Open(movie, 32, 24, KeepWaiting);
                    const bool silent = server.Streams() == 0;
                    server.Resume();
                    // Its answer comes a moment after the server does.
                    bool later = true;
                    for (int tries = 0; later && server.Streams() == 0 && tries < 200; ++tries) {
                        MoviePlayer player;
                        later = player.Open(movie, 32, 24, KeepWaiting) && player.Play();
                        usleep(50000);
                    }
                    return (first && later ? 0 : 1) | (silent ? 0 : 2) | (server.Streams() > 0 ? 0 : 4);
                }),
                ::testing::ExitedWithCode(0), Told(kSoundLate, 1));
}

// What a movie asks of its sound output once the server has stopped answering comes back
// within the output's bound, and the program answers while it waits; the movie is given up then
// (but for its close, which has nothing left to give up), and said so. A movie whose sound has
// stopped with the server never ends by itself: it is given up once it has played for a while
// longer than it lasts.
struct StalledCase {
    const char* name;
    bool playing;                      // the movie plays when the server stops
    bool (*act)(MoviePlayer& player);  // after the server has stopped answering
    bool waits;                        // the call waits, letting the program answer
    const std::string* told;           // nullptr: nothing
};

void PrintTo(const StalledCase& c, std::ostream* out)
{
    *out << c.name;
}

const StalledCase* gStalled = nullptr;

class MoviePlayerStalledCallTest : public MoviePlayerStalledServerTest,
                                   public ::testing::WithParamInterface<StalledCase> {};

TEST_P(MoviePlayerStalledCallTest, ComesBackAndTheMovieIsGivenUp)
{
    gStalled = &GetParam();
    EXPECT_EXIT(PlayBesideTheServer(
                    [](SoundServer& server, const std::string& movie) {
                        MoviePlayer::SetAudioSinkName(kServerOutput);
                        MoviePlayer player;
                        if (!player.Open(movie, 32, 24, KeepWaiting) || (gStalled->playing && !player.Play())) {
                            return 1;
                        }
                        if (gStalled->playing) {
                            usleep(100000);
                        }
                        server.Pause();
                        gKeptWaiting = 0;
                        const bool acted = gStalled->act(player);
                        const int status = (acted ? 0 : 2) | (gKeptWaiting > 0 || !gStalled->waits ? 0 : 4) |
                                           (player.IsOpen() || player.WaitWhilePlaying(0) ? 8 : 0);
                        player.Close();
                        server.Resume();
                        return status;
                    },
                    TestMovie{.frames = 0, .soundMs = 400}),
                ::testing::ExitedWithCode(0),
                GetParam().told ? Told(*GetParam().told, 1) : Told(kOutputStopped, 0));
}

INSTANTIATE_TEST_SUITE_P(
    Calls, MoviePlayerStalledCallTest,
    ::testing::Values(StalledCase{"Volume", false,
                                  [](MoviePlayer& player) {
                                      player.SetVolumeMillibels(-600);
                                      return true;
                                  },
                                  true, &kOutputStopped},
                      StalledCase{"Stop", true,
                                  [](MoviePlayer& player) {
                                      player.Stop();
                                      return true;
                                  },
                                  true, &kOutputStopped},
                      StalledCase{"Close", true,
                                  [](MoviePlayer& player) {
                                      player.Close();
                                      return true;
                                  },
                                  true, nullptr},
                      StalledCase{"End", true,
                                  [](MoviePlayer& player) {
                                      int polls = 0;
                                      while (player.WaitWhilePlaying(10) && ++polls < kMaxPolls) {
                                      }
                                      return polls < kMaxPolls;
                                  },
                                  false, &kEndLate}),
    [](const ::testing::TestParamInfo<StalledCase>& info) { return std::string(info.param.name); });

}  // namespace
