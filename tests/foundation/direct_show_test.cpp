#include "foundation/direct_show.h"

#include "foundation/path.h"
#include "movie_state_hook.h"

#include "fresh_process_test.h"
#include "platform/files/file_system.h"
#include "platform/files/program_location.h"
#include "platform/media/media_init.h"
#include "platform/media/movie_player.h"
#include "platform/media/test_movie.h"
#include "platform/windows/app.h"
#include "platform/windows/window_host.h"
#include "program_argument.h"
#include "temp_folder.h"

#include "application_end.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

using namespace platform;

// Bounds the polls of a movie of under half a second, so a movie that never ends fails.
constexpr int kMaxPolls = 3000;

int notifications = 0;
void CountNotification()
{
    ++notifications;
}

LResult PlainProc(WindowId window, uint32_t message, WParam wparam, LParam lparam)
{
    return DefWindowProc(window, message, wparam, lparam);
}

class DirectShowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        MoviePlayer::SetAudioSinkName("fakesink");
        folder = std::make_unique<TempFolder>();
        TestMovie movie;  // ten red pictures of 64 x 48 with a tone
        written = MakeDirectory(folder->Engine("data")) &&
                  WriteTestMovie(movie, folder->Utf8("data/red.ogv"), writeError);
    }
    static void TearDownTestSuite() { folder.reset(); }

    void SetUp() override
    {
        if (!written) {
            GTEST_SKIP() << "no test movie can be made here: " << writeError;
        }
        WindowClass windowClass;
        windowClass.name = "DirectShowTestWindow";
        windowClass.proc = PlainProc;
        RegisterWindowClass(windowClass);
        CreateParams params;
        params.className = windowClass.name;
        params.style = kWsVisible;
        // An odd width, so the movie's rows carry padding that must not reach the window.
        params.width = 81;
        params.height = 61;
        window = CreateWindow(params);
        ASSERT_NE(window, 0u);
        notifications = 0;
    }
    void TearDown() override
    {
        cDirectShow::Instance().Close();
        if (window) {
            DestroyWindow(window);
        }
        // The movie folder is the suite's: what a test made beside the movie goes with it.
        std::error_code ignored;
        std::filesystem::remove_all(folder->Utf8("data/sub"), ignored);
    }

    static inline std::unique_ptr<TempFolder> folder;
    static inline bool written = false;
    static inline std::string writeError;
    InstalledMovieStateHook stateHook{CountNotification};
    WindowId window = 0;
};

TEST_F(DirectShowTest, MoviePlaysToItsEndInsideTheWindow)
{
    cDirectShow& movie = cDirectShow::Instance();
    ASSERT_TRUE(movie.Open(folder->Engine("data\\red.ogv"), window));
    EXPECT_EQ(notifications, 0) << "opening notifies nobody";
    movie.SetVolume(50, 100);
    ASSERT_TRUE(movie.Run());
    EXPECT_EQ(notifications, 1);

    int polls = 0;
    while (polls < kMaxPolls && movie.IsPlaying()) {
        ++polls;
    }
    EXPECT_GT(polls, 0);
    EXPECT_LT(polls, kMaxPolls) << "the movie never ended";
    EXPECT_FALSE(movie.IsPlaying());

    // The last picture fills the client area, scaled from 64 x 48.
    int32_t width = 0;
    int32_t height = 0;
    ASSERT_TRUE(GetClientSize(window, width, height));
    Frame shown;
    ASSERT_TRUE(GetPresentedFrame(window, shown));
    ASSERT_EQ(shown.width, width);
    ASSERT_EQ(shown.height, height);
    const size_t corners[] = {0, static_cast<size_t>(width - 1),
                              static_cast<size_t>(width) * (height - 1),
                              static_cast<size_t>(width) * height - 1};
    for (size_t pixel : corners) {
        const uint8_t* bgr = &shown.pixels[pixel * 3];
        EXPECT_LT(bgr[0], 60) << "pixel " << pixel;
        EXPECT_LT(bgr[1], 60) << "pixel " << pixel;
        EXPECT_GT(bgr[2], 190) << "pixel " << pixel;
    }

    movie.Close();
    EXPECT_EQ(notifications, 2);
}

TEST_F(DirectShowTest, StoppedMovieIsNoLongerPlaying)
{
    cDirectShow& movie = cDirectShow::Instance();
    ASSERT_TRUE(movie.Open(folder->Engine("data\\red.ogv"), window));
    ASSERT_TRUE(movie.Run());
    EXPECT_TRUE(movie.IsPlaying());
    movie.Stop();
    EXPECT_FALSE(movie.IsPlaying());
}

TEST_F(DirectShowTest, NamesThatCannotBePlayedFailToOpen)
{
    // The movie exists, but a path through ".." is refused all the same.
    ASSERT_TRUE(MakeDirectory(folder->Engine("data\\sub")));
    const std::string cases[] = {
        folder->Engine("data\\missing.ogv"),
        folder->Engine("data\\sub\\..\\red.ogv"),
        folder->Engine("data\\.."),
        "",
        // 0x81 0x20 is no Shift-JIS character, so the name has no file-system form.
        folder->Engine("data\\\x81\x20.ogv"),
    };
    cDirectShow& movie = cDirectShow::Instance();
    for (const std::string& path : cases) {
        EXPECT_FALSE(movie.Open(path, window)) << path;
        EXPECT_FALSE(movie.Run()) << path;
        EXPECT_FALSE(movie.IsPlaying()) << path;
    }
    EXPECT_EQ(notifications, 0);
}

TEST_F(DirectShowTest, ProgramFolderReachedThroughParentPartsStillPlaysItsMovies)
{
    // Started as "data/../VeskVosk" from the game folder: the ".." is the program's own.
    const ProgramArgument argument((folder->Utf8() + "/data/../VeskVosk").c_str());
    const std::string data = JoinPath(GetModuleDirectory(), "data");
    ASSERT_NE(data.find(".."), std::string::npos);
    cDirectShow& movie = cDirectShow::Instance();
    EXPECT_TRUE(movie.Open(JoinPath(data, "red.ogv"), window));
    EXPECT_TRUE(movie.Open(JoinPath(data, "\\red.ogv"), window));
    // The script's part still may not leave the data folder.
    std::filesystem::create_directories(folder->Utf8("data/sub"));
    EXPECT_FALSE(movie.Open(JoinPath(data, "sub\\..\\red.ogv"), window));
    EXPECT_FALSE(movie.Open(JoinPath(data, "..\\data\\red.ogv"), window));
}

TEST_F(DirectShowTest, CloseWithoutMovieStillNotifies)
{
    cDirectShow& movie = cDirectShow::Instance();
    EXPECT_FALSE(movie.IsPlaying());
    movie.Stop();
    movie.Close();
    EXPECT_EQ(notifications, 1);
    EXPECT_FALSE(movie.IsPlaying());
}

TEST_F(DirectShowTest, OpeningAgainReplacesTheMovieWithoutNotifying)
{
    cDirectShow& movie = cDirectShow::Instance();
    ASSERT_TRUE(movie.Open(folder->Engine("data\\red.ogv"), window));
    ASSERT_TRUE(movie.Run());
    ASSERT_TRUE(movie.Open(folder->Engine("data\\red.ogv"), window));
    EXPECT_EQ(notifications, 1);
    EXPECT_TRUE(movie.IsPlaying()) << "a fresh movie counts as playing until it ends";
    EXPECT_FALSE(movie.Open(folder->Engine("data\\missing.ogv"), window));
    EXPECT_FALSE(movie.IsPlaying()) << "the failed open closed the movie before";
}

std::atomic<bool> gStartReleased{false};
int gWaitAnswers = 0;

bool HeldStart()
{
    while (!gStartReleased) {
        usleep(1000);
    }
    return false;
}

// The game ends at the third call.
bool EndAtTheThirdCall()
{
    return ++gWaitAnswers < 3;
}

using DirectShowWait = FreshProcessTest;

// While a movie waits for the media framework's start, the wait hook keeps the game answering,
// and the game's end gives the opening up. The framework starts once per process: the case runs
// in a process of its own.
TEST_F(DirectShowWait, OpeningAnswersThroughTheWaitHookUntilTheGameEnds)
{
    EXPECT_EXIT(
        {
            alarm(60);
            const int result = [] {
                platform::SetMediaFrameworkStartForTest(HeldStart);
                TempFolder folder;
                folder.WriteUtf8("waiting.ogv", "opened before the framework has started");
                cDirectShow::SetWaitHook(EndAtTheThirdCall);
                const bool opened = cDirectShow::Instance().Open(folder.Engine("waiting.ogv"), 0);
                gStartReleased = true;
                return (opened ? 1 : 0) | (gWaitAnswers == 3 ? 0 : 2);
            }();
            std::exit(result);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
