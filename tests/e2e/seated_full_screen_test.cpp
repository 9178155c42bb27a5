// Full screen and the quit question as a player at a desktop meets them, on X (openbox) and on
// Wayland (weston): real keys and pointer moves through the window manager or the compositor, and
// what the screen shows.
#include "e2e/counting_game.h"
#include "e2e/game_process.h"
#include "e2e/records.h"
#include "e2e/sample_frames.h"
#include "e2e/seated_desktop.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using Picture = XScreen::Picture;

// The scene's colour, which fills the screen in full screen.
constexpr uint32_t kScene = 0x3060C0;

bool IsScene(const uint8_t* p)
{
    return std::abs(p[2] - int(kScene >> 16)) <= 8 && std::abs(p[1] - int(kScene >> 8 & 0xFF)) <= 8 &&
           std::abs(p[0] - int(kScene & 0xFF)) <= 8;
}

// A menu bar or a menu: light grey.
bool IsMenu(const uint8_t* p)
{
    return p[0] >= 200 && p[1] >= 200 && p[2] >= 200;
}

double ShareOf(const Picture& picture, Rect r, bool (*test)(const uint8_t*))
{
    return Share(r, [&](int32_t x, int32_t y) { return test(picture.Pixel(x, y)); });
}

// The screen above the message window: the scene, in full screen.
constexpr Rect kUpperScreen{0, 0, 780, 300};
// The top edge right of the menu bar's titles: the strip's empty bar when it stands there.
constexpr Rect kTopEdge{150, 2, 600, 8};
// Below the strip's bar.
constexpr Rect kBelowTheBar{0, 40, 780, 260};
// Below the first title of the bar: its menu, when open.
constexpr Rect kBelowFirstTitle{8, 60, 60, 60};
// The first title of the strip's bar, when the strip stands at the top edge.
constexpr int32_t kFirstTitleX = 30, kFirstTitleY = 8;
// The pointer at the top edge, right of what is looked at there.
constexpr int32_t kTopX = 790, kTopY = 0;
// Where the quit question, a light box, stands over the scene and the message window.
constexpr Rect kQuestionArea{0, 0, 780, 560};
// The pointer over the game, far below the strip and below what is looked at there.
constexpr int32_t kLowX = 600, kLowY = 450;

// Whether a full-width menu bar stands in some rows of the screen, wherever they are.
bool ShowsABar(const Picture& picture)
{
    for (int32_t y = 0; y + kTopEdge.h <= picture.height; ++y) {
        if (ShareOf(picture, Rect{kTopEdge.x, y, kTopEdge.w, kTopEdge.h}, IsMenu) > 0.9) {
            return true;
        }
    }
    return false;
}

// The game waits at its first message over a scene that fills the window; each Return moves on
// and counts.
gamebuilder::Game SceneGame()
{
    gamebuilder::Game game = CountingGame(".img0 scene.png\n"  // 0
                                          ".fade 0\n"          // 1
                                          "最初の文章。\n"     // 2
                                          "?$count = 1\n"      // 3
                                          "次の文章。\n"       // 4
                                          "?$count = 2\n"      // 5
                                          "最後の文章。\n");   // 6
    game.Image("img/scene.png", fixtures::Picture(800, 600, fixtures::Colour::Rgb(kScene)));
    return game;
}

class Seated : public testing::TestWithParam<WindowSystem> {
protected:
    void SetUp() override
    {
        if (desktop.Missing()) {
            GTEST_SKIP() << desktop.Problem();
        }
        ASSERT_EQ(desktop.Problem(), "");
        ShowTextAtOnce(folder);
    }

    // Starts the game, with the input script's lines after its mark at the first message, and
    // once it waits there with the keyboard takes the window to full screen with Alt+Return.
    void StartInFullScreen(const std::string& input = {})
    {
        run.emplace(folder, "await poll 2\nawait focus\n0 touch " + folder.Path("waiting") + "\n" + input,
                    std::vector<std::string>{}, desktop.ProgramSettings(folder));
        ASSERT_TRUE(WaitForContent(folder, "waiting", "")) << run->ErrorOutput();
        // Keys go where the pointer is on the display: to the compositor's output, on Wayland.
        Screen().MovePointer(kLowX, kLowY);
        Screen().PressKey(XScreen::kReturn, {XScreen::kAlt});
        ASSERT_TRUE(SeeOnScreen([](const Picture& p) { return ShareOf(p, kUpperScreen, IsScene) > 0.99; }))
            << "the scene never filled the screen";
    }

    // Looks at the screen until it shows what the test holds for, within a generous bound; false
    // when it never does. What it showed last is left in picture.
    bool SeeOnScreen(const std::function<bool(const Picture&)>& holds)
    {
        return WaitUntil([&] { return Screen().Grab(picture) && holds(picture); });
    }

    // Puts the pointer at the top edge, right of what is looked at there, coming from its rest.
    // The window it enters there is told where it is by its entry alone, which Qt passes on as no
    // move: the second step is a move over the window.
    void PointAtTheTopEdge()
    {
        Screen().RestPointer();
        Screen().MovePointer(kTopX + 5, kTopY);
        Screen().MovePointer(kTopX, kTopY);
    }

    XScreen& Screen() { return desktop.Screen(); }

    SeatedDesktop desktop{GetParam()};
    GameFolder folder{SceneGame()};
    std::optional<GameProcess> run;
    Picture picture;
};

// The pointer at the screen's top edge shows the strip there, over the game, which stays where
// it was; its first menu opens below it, on the screen, and the strip stays while the menu is
// open. The menu closed by Escape with the pointer below the strip hides both at once, and the
// next key is the game's.
TEST_P(Seated, FullScreenStripStandsAtTheTopEdgeAndItsMenuOpensBelowIt)
{
    ASSERT_NO_FATAL_FAILURE(StartInFullScreen());
    PointAtTheTopEdge();
    EXPECT_TRUE(SeeOnScreen([](const Picture& p) {
        return ShareOf(p, kTopEdge, IsMenu) > 0.9 && ShareOf(p, kBelowTheBar, IsScene) > 0.99;
    })) << "top edge " << ShareOf(picture, kTopEdge, IsMenu) << " menu, below it " << ShareOf(picture, kBelowTheBar, IsScene)
        << " scene";

    Screen().MovePointer(kFirstTitleX, kFirstTitleY);
    Screen().Click();
    EXPECT_TRUE(SeeOnScreen([](const Picture& p) {
        return ShareOf(p, kBelowFirstTitle, IsMenu) > 0.9 && ShareOf(p, kTopEdge, IsMenu) > 0.9;
    })) << "below the title " << ShareOf(picture, kBelowFirstTitle, IsMenu) << " menu, top edge "
        << ShareOf(picture, kTopEdge, IsMenu) << " menu";

    Screen().MovePointer(kLowX, kLowY);
    Screen().PressKey(XScreen::kEscape);
    EXPECT_TRUE(SeeOnScreen([](const Picture& p) { return ShareOf(p, kUpperScreen, IsScene) > 0.99; }))
        << "the strip or its menu stayed: " << ShareOf(picture, kUpperScreen, IsScene) << " scene";
    // The keyboard is the game's again.
    Screen().PressKey(XScreen::kReturn);
    EXPECT_TRUE(WaitForContent(folder, "save/global.dat", Count(1)));
}

// While the strip is shown, Return moves the message on: the game keeps the keyboard, as the
// strip takes the keys only while one of its menus is open.
TEST_P(Seated, KeysReachTheGameWhileTheStripIsShown)
{
    ASSERT_NO_FATAL_FAILURE(StartInFullScreen());
    PointAtTheTopEdge();
    ASSERT_TRUE(SeeOnScreen(ShowsABar)) << "no strip was shown";
    Screen().PressKey(XScreen::kReturn);
    EXPECT_TRUE(WaitForContent(folder, "save/global.dat", Count(1)));
    ASSERT_TRUE(Screen().Grab(picture));
    EXPECT_TRUE(ShowsABar(picture)) << "the strip went as the game took the key";
}

// The quit question over the full-screen game takes the keyboard: Return answers it with its
// default button, yes, and the game ends as a quit does.
TEST_P(Seated, QuitQuestionTakesTheKeyboard)
{
    ASSERT_NO_FATAL_FAILURE(StartInFullScreen("boxes " + folder.Path("boxes.txt") + "\nawait file " +
                                              folder.Path("ask") + "\n0 close\n"));
    const double before = ShareOf(picture, kQuestionArea, IsMenu);
    folder.Write("ask", "");
    ASSERT_TRUE(WaitForContent(folder, "boxes.txt", kQuitQuestionLine));
    ASSERT_TRUE(SeeOnScreen([&](const Picture& p) { return ShareOf(p, kQuestionArea, IsMenu) > before + 0.02; }))
        << "no question was shown";
    Screen().PressKey(XScreen::kReturn);
    EXPECT_EQ(run->Wait(), 0);
    EXPECT_EQ(folder.Read("save/readed.dat").substr(0, kReadSignature.size()), kReadSignature);
}

// Alt+F4 asks the quit question too, whether the desktop takes the key (openbox) or leaves it to
// the program (weston); answered no by Escape, the game goes on and takes the next key once the
// keyboard is back in its window.
TEST_P(Seated, AltF4AsksTheQuitQuestion)
{
    ASSERT_NO_FATAL_FAILURE(StartInFullScreen("boxes " + folder.Path("boxes.txt") + "\nawait file " +
                                              folder.Path("answered") + "\nawait focus\n0 touch " +
                                              folder.Path("back") + "\n"));
    const double before = ShareOf(picture, kQuestionArea, IsMenu);
    Screen().PressKey(XScreen::kF4, {XScreen::kAlt});
    ASSERT_TRUE(WaitForContent(folder, "boxes.txt", kQuitQuestionLine));
    ASSERT_TRUE(SeeOnScreen([&](const Picture& p) { return ShareOf(p, kQuestionArea, IsMenu) > before + 0.02; }))
        << "no question was shown";
    Screen().PressKey(XScreen::kEscape);
    folder.Write("answered", "");
    ASSERT_TRUE(WaitForContent(folder, "back", ""));
    Screen().PressKey(XScreen::kReturn);
    EXPECT_TRUE(WaitForContent(folder, "save/global.dat", Count(1)));
    EXPECT_TRUE(run->IsRunning());
}

INSTANTIATE_TEST_SUITE_P(Desktop, Seated, testing::Values(WindowSystem::kX, WindowSystem::kWayland),
                         [](const testing::TestParamInfo<WindowSystem>& info) {
                             return std::string(info.param == WindowSystem::kX ? "X" : "Wayland");
                         });

}  // namespace
