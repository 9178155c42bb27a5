/*
 * Tests of the kernel view's script commands: pictures in ten layers and their places, colour
 * filters, font sizes, wipes, fades, shakes, waits, animations, system words, the status meter,
 * the saved "View" node, thumbnails and movies. The KernelView fixture opens the game window,
 * installs its own meter box, turns effects and movies on and empties the view by loading an empty
 * node, so every test starts with no pictures. Tests call the view's Cmd methods, compose with a
 * zero wait and read pixels from the back screen (the composed scene) or the display screen. A
 * FrameClock's now, sleeps, frameMs and afterSleep hook let tests time each presented frame and
 * look at it. The movie fixture adds a count of the player's start and close notifications and
 * skips its tests when no test movie can be written.
 */
#include "game/kernel/view/kernel_view.h"

#include "foundation/direct_show.h"
#include "foundation/movie_state_hook.h"
#include "foundation/save.h"
#include "game/boxes/custom_box.h"
#include "game/game_window.h"
#include "game/kernel/save_info.h"
#include "game/kernel/view/kernel_view_impl.h"
#include "game/program/events.h"
#include "game/recording_kernel.h"
#include "game/saved_options.h"
#include "game/settings/option.h"
#include "game/view_game.h"
#include "graphics/screen.h"
#include "platform/input_script/input_script.h"
#include "platform/media/movie_player.h"
#include "platform/windows/window_host.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// Shared setup for every view test; the view is the one cKernelView instance, so state left by one
// test would reach the next without the Reset at the end of SetUp.
class KernelView : public ::testing::Test {
protected:
    // The order matters: the window must exist before anything draws, and Reset runs last so that
    // it empties the view only after the config, meter and options are in place.
    void SetUp() override
    {
        window = GameWindow();
        // ASSERT inside SetUp returns from it at once, so a missing window leaves the rest of the
        // setup undone and fails the test.
        ASSERT_NE(window, 0u);
        ViewGame::Get().UseConfig();
        // The status meter of this game: the shared one reads the files of whichever game was
        // current when something first asked for it.
        meter = cCustomBox::Create();
        // The fixture owns the box; TearDown installs nullptr again so that nothing keeps pointing
        // at it once the unique_ptr has destroyed it.
        cCustomBox::InstallForTest(meter.get());
        // With NoEffect at 0 waits, wipes and fades really take their time, and with SkipMovie at
        // 0 movies play; tests that set either to 1 do it after this.
        gOption.NoEffect = 0;
        gOption.SkipMovie = 0;
        cEvents::Instance()->SetEnabled(true);
        Reset();
    }
    void TearDown() override { cCustomBox::InstallForTest(nullptr); }

    // Layers, offsets, codes, modes and meter back to nothing, through an empty "View" node.
    void Reset()
    {
        cSave empty;
        // Loading must be switched on before Serialize, or the view would write its state into the
        // empty save instead of reading every field as absent from it.
        empty.SetLoading(true);
        view->Serialize(empty, true);
    }

    // A full-screen picture into a layer, written first.
    bool Img(int layer, const std::string& name)
    {
        // The layer command takes the bare name while the game files keep pictures under "img/",
        // as the saved Image strings also show.
        ViewGame::Get().Need("img/" + name);
        return view->CmdImage(layer, name.c_str());
    }

    // The scene composed into the back screen, as every effect does first.
    const cScreen& Compose()
    {
        // A wait of "0" composes the scene into the back screen without a single sleep, as the
        // wait test counts, so nothing is shown on the display yet.
        EXPECT_TRUE(view->CmdWait("0"));
        return cScreen::BackInstance();
    }

    // The "View" node as a save would store it now.
    cSave::cData Saved()
    {
        // A fresh root each time, so the node holds only what the view writes now; at() throws if
        // the view wrote no "View" child, and the node is returned by value so later saves leave
        // it unchanged.
        cSave root;
        root.SerializeChild("View", *view);
        return *root.GetData().children.at("View").Get();
    }

    // Reads back the frame the window last presented and compares it with the display screen; the
    // copy takes for granted that the frame holds width × height × 3 bytes.
    void ExpectPresentedDisplay(const std::string& what)
    {
        platform::Frame frame;
        ASSERT_TRUE(platform::GetPresentedFrame(window, frame)) << what;
        cImage presented;
        ASSERT_TRUE(presented.Create(3, frame.width, frame.height));
        std::copy(frame.pixels.begin(), frame.pixels.end(), presented.GetPixels());
        ExpectSameImage(presented, cScreen::Instance(), what + ": the presented frame");
    }

    // Records the names of pictures the view reports as seen and holds the variables the meter
    // reads; several tests check its seen list.
    RecordingKernel kernel;
    cKernelView* view = cKernelView::Instance();
    platform::WindowId window = 0;
    std::unique_ptr<cCustomBox> meter;
    SavedOptions options;
};

// Colours are stored blue, green, red, so blue is {255, 0, 0}.
const Bgr kBlueBgr{255, 0, 0};
const Bgr kRedBgr{0, 0, 255};
const Bgr kWhiteBgr{255, 255, 255};
const Bgr kBlackBgr{0, 0, 0};

}  // namespace

// chara.png is 200 × 400 (the background test shows it covering 0..199 × 0..399); centred on the
// bottom of the 800 × 600 scene it lands at x (800 − 200) / 2 = 300 and y 600 − 400 = 200, which
// the saved PosX1 and PosY1 repeat.
TEST_F(KernelView, PictureOfALayerStandsOnTheBottomCentreOfItsPlace)
{
    ASSERT_TRUE(view->CmdImage(1, "chara.png"));
    const cScreen& scene = Compose();
    EXPECT_EQ(PixelOf(scene, 300, 200), kBlueBgr);
    EXPECT_EQ(PixelOf(scene, 499, 599), kBlueBgr);
    EXPECT_EQ(PixelOf(scene, 299, 200), kBlackBgr);
    EXPECT_EQ(PixelOf(scene, 300, 199), kBlackBgr);
    EXPECT_EQ(PixelOf(scene, 500, 599), kBlackBgr);
    const cSave::cData node = Saved();
    EXPECT_EQ(node.GetInt("PosX1"), 300);
    EXPECT_EQ(node.GetInt("PosY1"), 200);
    EXPECT_EQ(node.GetString("Image1"), "img/chara.png");
}

// Layer 0 takes the picture at the origin with no centring, so the same 200 × 400 picture ends at
// column 199 and row 399.
TEST_F(KernelView, BackgroundLayerIsNotPlaced)
{
    ASSERT_TRUE(view->CmdImage(0, "chara.png"));
    const cScreen& scene = Compose();
    EXPECT_EQ(PixelOf(scene, 0, 0), kBlueBgr);
    EXPECT_EQ(PixelOf(scene, 199, 399), kBlueBgr);
    EXPECT_EQ(PixelOf(scene, 200, 0), kBlackBgr);
    EXPECT_EQ(Saved().GetInt("PosX0"), 0);
    EXPECT_EQ(Saved().GetInt("PosY0"), 0);
}

TEST_F(KernelView, PosChangesOnlyTheNumbersItIsGiven)
{
    // "pos 50" gives only x, so y stays at the 200 the placement chose; the keyword is read
    // without regard to case, as "POS" shows.
    ASSERT_TRUE(view->CmdImage(1, "chara.png"));
    ASSERT_TRUE(view->CmdImage(1, "pos 50"));
    EXPECT_EQ(Saved().GetInt("PosX1"), 50);
    EXPECT_EQ(Saved().GetInt("PosY1"), 200);
    // "-50" is no number: only the y offset changes.
    ASSERT_TRUE(view->CmdImage(1, "POS -50 10"));
    EXPECT_EQ(Saved().GetInt("PosX1"), 50);
    EXPECT_EQ(Saved().GetInt("PosY1"), 10);
    // After the second pos the picture's top-left corner is at (50, 10).
    EXPECT_EQ(PixelOf(Compose(), 50, 10), kBlueBgr);
}

// Clearing with an empty argument drops the picture but not the offsets; only a newly loaded
// picture is placed again.
TEST_F(KernelView, EmptyArgumentClearsTheLayerAndKeepsItsOffsets)
{
    ASSERT_TRUE(view->CmdImage(2, "chara.png"));
    ASSERT_TRUE(view->CmdImage(2, "pos 10 20"));
    ASSERT_TRUE(view->CmdImage(2, ""));
    EXPECT_EQ(PixelOf(Compose(), 10, 20), kBlackBgr);
    cSave::cData node = Saved();
    EXPECT_EQ(node.GetString("Image2"), "");
    EXPECT_EQ(node.GetInt("PosX2"), 10);
    EXPECT_EQ(node.GetInt("PosY2"), 20);
    // A new picture is placed again.
    ASSERT_TRUE(view->CmdImage(2, "chara.png"));
    node = Saved();
    // Layer 2's place puts the same 200-wide picture at x 100, where layer 1's put it at 300.
    EXPECT_EQ(node.GetInt("PosX2"), 100);
    EXPECT_EQ(node.GetInt("PosY2"), 200);
}

// chara2 at (250, 100) overlaps chara at (300, 200); (300, 200) shows layer 1's blue and (299,
// 200), outside chara, shows layer 2's red, so layer 1 is drawn after layer 2 although its number
// is lower.
TEST_F(KernelView, LayerOneIsDrawnInFrontOfTheOthers)
{
    ASSERT_TRUE(Img(0, "white.bmp"));
    ASSERT_TRUE(view->CmdImage(1, "chara.png"));
    ASSERT_TRUE(view->CmdImage(2, "chara2.png"));
    ASSERT_TRUE(view->CmdImage(2, "pos 250 100"));
    const cScreen& scene = Compose();
    EXPECT_EQ(PixelOf(scene, 300, 200), kBlueBgr) << "layer 1 over layer 2";
    EXPECT_EQ(PixelOf(scene, 299, 200), kRedBgr) << "layer 2 over the background";
    EXPECT_EQ(PixelOf(scene, 0, 0), kWhiteBgr);
}

TEST_F(KernelView, ClearingEveryLayerKeepsTheOffsets)
{
    ASSERT_TRUE(Img(0, "white.bmp"));
    ASSERT_TRUE(view->CmdImage(1, "chara.png"));
    // The argument is not looked at: "anything" clears every layer just as an empty one would.
    ASSERT_TRUE(view->ClearLayers("anything"));
    EXPECT_EQ(PixelOf(Compose(), 400, 400), kBlackBgr);
    const cSave::cData node = Saved();
    EXPECT_EQ(node.GetString("Image0"), "");
    EXPECT_EQ(node.GetString("Image1"), "");
    EXPECT_EQ(node.GetInt("PosX1"), 300);
}

// Valid layers are 0 to 9; 10 and −1 fail without changing anything.
TEST_F(KernelView, LayerNumbersOutsideZeroToNineFail)
{
    EXPECT_FALSE(view->CmdImage(10, "chara.png"));
    EXPECT_FALSE(view->CmdImage(-1, "chara.png"));
    EXPECT_TRUE(view->CmdImage(9, "chara.png"));
}

// The failed load returns false and the layer keeps chara.png, yet the kernel's seen list still
// gets "missing.png" after "chara.png", in call order.
TEST_F(KernelView, UnreadablePictureFailsAndTheLayerKeepsItsPicture)
{
    ASSERT_TRUE(view->CmdImage(1, "chara.png"));
    EXPECT_FALSE(view->CmdImage(1, "missing.png"));
    EXPECT_EQ(PixelOf(Compose(), 400, 400), kBlueBgr);
    EXPECT_EQ(kernel.seen, (std::vector<std::string>{"chara.png", "missing.png"}));
}

// Each filter is set before the background is loaded, showing that the filter acts when the scene
// is composed, not when a picture is read; an unknown word such as "dusk" leaves the scene as ""
// does, and "EVENING" shows the word is read without regard to case.
TEST_F(KernelView, FiltersColourTheSceneByTheirBlends)
{
    struct Case {
        const char* argument;
        Bgr overWhite;
        Bgr overBlack;
    };
    // Multiply of white gives the filter's colour; exclusion of white turns 255 into 1 and 0
    // into 254; sepia multiplies the grey of white (254): Mul255(254, 230) = 229, (254, 180) =
    // 179, (254, 130) = 129.
    const Case cases[] = {
        {"", kWhiteBgr, kBlackBgr},
        {"evening", {100, 160, 250}, kBlackBgr},
        {"EVENING", {100, 160, 250}, kBlackBgr},
        {"night", {200, 100, 60}, kBlackBgr},
        {"nega", {1, 1, 1}, {254, 254, 254}},
        {"sepia", {129, 179, 229}, kBlackBgr},
        {"dusk", kWhiteBgr, kBlackBgr},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(view->CmdFilter(c.argument));
        ASSERT_TRUE(Img(0, "white.bmp"));
        EXPECT_EQ(PixelOf(Compose(), 123, 456), c.overWhite) << "\"" << c.argument << "\" over white";
        ASSERT_TRUE(Img(0, "black.bmp"));
        EXPECT_EQ(PixelOf(Compose(), 123, 456), c.overBlack) << "\"" << c.argument << "\" over black";
    }
}

// Each word sets the saved FontSize code, from which FontSizeMetrics derives the message window's
// sizes; text sizes scale 26 by ½, 1½, 2 and 4 for codes 1 to 4, while ruby and name sizes stay at
// 12 and 26; an unknown word such as "huge" falls back to code 0.
TEST_F(KernelView, FontSizesScaleTheMessageWindowsMetrics)
{
    struct Case {
        const char* word;
        uint8_t code;
        int32_t textSize;
        int32_t charsPerLine;
        int32_t lineHeight;
        int32_t lines;
    };
    const Case cases[] = {
        {"", 0, 26, 27, 40, 3},       {"small", 1, 13, 54, 25, 6}, {"big", 2, 39, 18, 51, 2},
        {"BIG2", 3, 52, 13, 64, 1},   {"big3", 4, 104, 6, 116, 0}, {"huge", 0, 26, 27, 40, 3},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(view->CmdFont(c.word));
        EXPECT_EQ(Saved().GetInt("FontSize"), c.code) << c.word;
        const MsgBoxMetrics metrics = FontSizeMetrics(c.code);
        EXPECT_EQ(metrics.textSize, c.textSize) << c.word;
        EXPECT_EQ(metrics.charsPerLine, c.charsPerLine) << c.word;
        EXPECT_EQ(metrics.lineHeight, c.lineHeight) << c.word;
        EXPECT_EQ(metrics.lines, c.lines) << c.word;
        EXPECT_EQ(metrics.rubySize, 12) << c.word;
        EXPECT_EQ(metrics.nameSize, 26) << c.word;
    }
}

// Both forms, with and without "fade", wipe from the white scene shown by "fade 0" to the black
// one in the back screen over 200 ms, checking a frame where the right edge is already black while
// the left is still bright.
TEST_F(KernelView, WipesEndOnTheNewSceneAfterSweepingFromTheRulesBrightSide)
{
    ViewGame::Get().Need("rule.bmp");
    for (const char* argument : {"rule.bmp 200", "rule.bmp fade 200"}) {
        ASSERT_TRUE(Img(0, "white.bmp"));
        ASSERT_TRUE(view->CmdFade("0"));
        ASSERT_TRUE(Img(0, "black.bmp"));
        // Frames of 20 ms, so a 200 ms wipe takes about ten presentations.
        FrameClock clock(20);
        const uint32_t start = clock.now;
        bool rightFirst = false;
        clock.afterSleep = [&](uint32_t) {
            const cScreen& display = cScreen::Instance();
            // The soft wipe has begun to blend the left side by then.
            rightFirst |= PixelOf(display, 799, 300) == kBlackBgr && PixelOf(display, 0, 300).b > 128;
        };
        ASSERT_TRUE(view->CmdWipe(argument)) << argument;
        EXPECT_TRUE(rightFirst) << argument << ": the bright side of the rule changes first";
        EXPECT_GE(clock.now - start, 200u) << argument;
        // At its end the display must equal the composed back screen and the window must have been
        // given that same picture.
        ExpectSameImage(cScreen::Instance(), cScreen::BackInstance(), argument);
        EXPECT_EQ(PixelOf(cScreen::Instance(), 0, 300), kBlackBgr) << argument;
        ExpectPresentedDisplay(argument);
    }
}

// A missing rule fails while effects are on; with NoEffect at 1 the rule is never read, and the
// new scene is shown in one presentation.
TEST_F(KernelView, WipeWithAnUnreadableRuleFailsUnlessEffectsAreOff)
{
    ASSERT_TRUE(Img(0, "white.bmp"));
    EXPECT_FALSE(view->CmdWipe("missing.png"));
    gOption.NoEffect = 1;
    FrameClock clock(20);
    EXPECT_TRUE(view->CmdWipe("missing.png"));
    EXPECT_EQ(clock.sleeps, 1) << "one presentation of the new scene";
    EXPECT_EQ(PixelOf(cScreen::Instance(), 0, 0), kWhiteBgr);
}

// An empty argument fades over at least 500 ms; one frame with the centre's blue strictly between
// 0 and 255 shows the scenes were blended, not swapped.
TEST_F(KernelView, FadeCrossesToTheNewScene)
{
    ASSERT_TRUE(Img(0, "white.bmp"));
    ASSERT_TRUE(view->CmdFade("0"));
    ASSERT_TRUE(Img(0, "black.bmp"));
    FrameClock clock(25);
    const uint32_t start = clock.now;
    bool between = false;
    clock.afterSleep = [&](uint32_t) {
        const uint8_t b = PixelOf(cScreen::Instance(), 400, 300).b;
        between |= b > 0 && b < 255;
    };
    ASSERT_TRUE(view->CmdFade(""));
    EXPECT_TRUE(between) << "a frame between the two scenes";
    EXPECT_GE(clock.now - start, 500u);
    ExpectSameImage(cScreen::Instance(), cScreen::BackInstance(), "after the fade");
    EXPECT_EQ(PixelOf(cScreen::Instance(), 400, 300), kBlackBgr);
    ExpectPresentedDisplay("after the fade");
}

// A fade of "0" presents the new scene once and returns.
TEST_F(KernelView, FadeOfZeroShowsTheNewSceneAtOnce)
{
    ASSERT_TRUE(Img(0, "white.bmp"));
    FrameClock clock(25);
    ASSERT_TRUE(view->CmdFade("0"));
    EXPECT_EQ(clock.sleeps, 1);
    EXPECT_EQ(PixelOf(cScreen::Instance(), 400, 300), kWhiteBgr);
}

// Each case gives the amplitudes, frequencies and duration the shake word should use; for the
// default at t = 500, sin(500 × 71 / 1000) = sin(35.5) ≈ −0.809, times 20 is −16.18, so dx is −16
// after truncation toward zero.
TEST_F(KernelView, ShakeMovesTheSceneBySinesOfTheClock)
{
    struct Case {
        const char* kind;
        int32_t ax, ay, fx, fy, duration;
    };
    const Case cases[] = {
        {"", 20, 20, 71, 83, 1000},
        {"xonly", 20, 0, 71, 0, 1000},
        {"big", 40, 40, 71, 83, 1500},
        {"once", 20, 20, 83, 71, 200},
    };
    // coords.bmp carries each pixel's own coordinates in its colour, so decoding the pixel shown
    // at (400, 300) tells which source pixel moved there.
    ASSERT_TRUE(Img(0, "coords.bmp"));
    for (const Case& c : cases) {
        // 37 ms frames keep the frame times off round numbers, so a wrong start time or frequency
        // shows up in the sines.
        FrameClock clock(37);
        struct Shown {
            uint32_t now;
            int32_t dx;
            int32_t dy;
        };
        std::vector<Shown> frames;
        clock.afterSleep = [&](uint32_t now) {
            int32_t x = 0;
            int32_t y = 0;
            DecodeCoordinate(PixelOf(cScreen::Instance(), 400, 300), x, y);
            // The shift is where the centre came from, counted from (400, 300).
            frames.push_back({now, 400 - x, 300 - y});
        };
        ASSERT_TRUE(view->CmdShake(c.kind)) << c.kind;
        // The still scene, the shaken frames, the still scene again.
        ASSERT_GE(frames.size(), 3u) << c.kind;
        EXPECT_EQ(frames.front().dx, 0) << c.kind;
        EXPECT_EQ(frames.back().dx, 0) << c.kind;
        EXPECT_EQ(frames.back().dy, 0) << c.kind;
        // The stopwatch starts as the first presentation returns; each frame's time is read
        // before it is drawn, and the clock moves only when it is presented.
        const uint32_t start = frames.front().now;
        for (size_t i = 1; i + 1 < frames.size(); ++i) {
            const double t = frames[i].now - clock.frameMs - start;
            EXPECT_EQ(frames[i].dx, int32_t(std::sin(t * c.fx / c.duration) * c.ax)) << c.kind << " at " << t;
            EXPECT_EQ(frames[i].dy, int32_t(std::sin(t * c.fy / c.duration) * c.ay)) << c.kind << " at " << t;
        }
        // The second-to-last frame is the last shaken one; its time must pass the duration, but by
        // no more than one frame, so the shake stops at the first frame after it ends.
        const uint32_t last = frames[frames.size() - 2].now - clock.frameMs - start;
        EXPECT_GT(last, uint32_t(c.duration)) << c.kind << ": the shake lasts its duration";
        EXPECT_LE(last, uint32_t(c.duration) + clock.frameMs) << c.kind;
    }
}

// An empty wait lasts 500 ms in sleeps of 10 ms and composes the scene first; "0" sleeps not at
// all and "120" takes 13 sleeps, one more than 120 / 10, since the wait ends only once its time is
// exceeded, as the first block's bound of over 500 shows.
TEST_F(KernelView, WaitLastsItsTimeUnlessZeroOrEffectsAreOff)
{
    ASSERT_TRUE(Img(0, "white.bmp"));
    {
        FrameClock clock(1);
        const uint32_t start = clock.now;
        ASSERT_TRUE(view->CmdWait(""));
        EXPECT_GT(clock.now - start, 500u);
        EXPECT_LE(clock.now - start, 510u) << "passes of 10 ms";
        EXPECT_EQ(PixelOf(cScreen::BackInstance(), 0, 0), kWhiteBgr) << "the scene is composed";
    }
    {
        FrameClock clock(1);
        ASSERT_TRUE(view->CmdWait("0"));
        EXPECT_EQ(clock.sleeps, 0);
        ASSERT_TRUE(view->CmdWait("120"));
        EXPECT_EQ(clock.sleeps, 13);
        // With effects off even a default wait sleeps no more, so the count stays at 13.
        gOption.NoEffect = 1;
        ASSERT_TRUE(view->CmdWait(""));
        EXPECT_EQ(clock.sleeps, 13);
    }
}

// The 300 ms animation is drawn over the white scene; at (120, 120) it shows red and blue frames
// and then the scene alone.
TEST_F(KernelView, AnimationPlaysOverTheSceneForItsTime)
{
    ASSERT_TRUE(Img(0, "white.bmp"));
    // Cleared so the last check sees only what the animation commands report.
    kernel.seen.clear();
    FrameClock clock(50);
    std::vector<Bgr> shown;
    clock.afterSleep = [&](uint32_t) { shown.push_back(PixelOf(cScreen::Instance(), 120, 120)); };
    ASSERT_TRUE(view->CmdAnime("anim.mng 300"));
    ASSERT_GE(shown.size(), 3u);
    EXPECT_NE(std::find(shown.begin(), shown.end(), kRedBgr), shown.end());
    EXPECT_NE(std::find(shown.begin(), shown.end(), kBlueBgr), shown.end());
    EXPECT_EQ(shown.back(), kWhiteBgr) << "the scene alone at the end";
    // An empty argument or an unreadable file fails.
    EXPECT_FALSE(view->CmdAnime(""));
    EXPECT_FALSE(view->CmdAnime("missing.mng"));
    EXPECT_TRUE(kernel.seen.empty()) << "an animation is no seen picture";
}

// "skip" is handed to the event queue and read back as the SKIP command; "JUMP" and an empty word
// fail.
TEST_F(KernelView, SystemWordsArriveWithTheNextPoll)
{
    EXPECT_TRUE(view->CmdSystem("skip"));
    EXPECT_EQ(cEvents::Instance()->GetCommand(), SKIP);
    EXPECT_FALSE(view->CmdSystem("JUMP"));
    EXPECT_FALSE(view->CmdSystem(""));
}

// "update" shows the meter's detailed panel over the scene for more than 2000 ms although the box
// stays hidden, which the saved MeterVisible of 0 confirms afterwards.
TEST_F(KernelView, MeterUpdateShowsTheWholePanelOverTheSceneForTwoSeconds)
{
    // Gives the meter a value so that its red bar is drawn.
    kernel.variables["ヨセラＭ赤"] = 35;
    ASSERT_TRUE(Img(0, "black.bmp"));
    // "fade 0" shows the black scene first, so the panel is seen over black.
    ASSERT_TRUE(view->CmdFade("0"));
    FrameClock clock(1);
    const uint32_t start = clock.now;
    std::vector<Bgr> shown;
    clock.afterSleep = [&](uint32_t) {
        // The detailed panel's red bar begins at (610, 290).
        shown.push_back(PixelOf(cScreen::Instance(), 612, 295));
    };
    ASSERT_TRUE(view->CmdMeter("update"));
    ASSERT_FALSE(shown.empty());
    // The bar's red (220, 50, 50) drawn opaque onto black by the shift rule of alpha pictures.
    EXPECT_EQ(shown.front(), (Bgr{49, 49, 219})) << "the red bar, although the box is hidden";
    EXPECT_GT(clock.now - start, 2000u);
    EXPECT_EQ(Saved().GetInt("MeterVisible"), 0);
}

// "on" and "off" are read without regard to case and saved in MeterVisible; "other" neither
// changes it nor sleeps.
TEST_F(KernelView, MeterOnAndOffAreKeptInTheSave)
{
    FrameClock clock(1);
    ASSERT_TRUE(view->CmdMeter("on"));
    EXPECT_EQ(Saved().GetInt("MeterVisible"), 1);
    ASSERT_TRUE(view->CmdMeter("OFF"));
    EXPECT_EQ(Saved().GetInt("MeterVisible"), 0);
    ASSERT_TRUE(view->CmdMeter("other"));
    EXPECT_EQ(clock.sleeps, 0) << "other words only update the box";
}

// Builds a scene with a background, two placed figures, the evening filter, the big font and the
// meter, saves it, empties the view and loads the save back, expecting the same composed picture.
TEST_F(KernelView, ViewNodeRestoresTheSameScene)
{
    ASSERT_TRUE(Img(0, "coords.bmp"));
    ASSERT_TRUE(view->CmdImage(1, "chara.png"));
    ASSERT_TRUE(view->CmdImage(3, "chara2.png"));
    ASSERT_TRUE(view->CmdImage(3, "pos 550 50"));
    ASSERT_TRUE(view->CmdFilter("evening"));
    ASSERT_TRUE(view->CmdFont("big"));
    ASSERT_TRUE(view->CmdMeter("on"));
    cImage expected;
    ASSERT_TRUE(expected.DeepCopy(Compose()));

    cSave root;
    root.SerializeChild("View", *view);
    const cSave::cData& node = *root.GetData().children.at("View").Get();
    EXPECT_EQ(node.GetInt("FontSize"), 2);
    EXPECT_EQ(node.GetInt("FilterType"), 1);
    EXPECT_EQ(node.GetString("Image3"), "img/chara2.png");
    EXPECT_EQ(node.GetInt("PosX3"), 550);
    EXPECT_EQ(node.GetInt("MeterVisible"), 1);
    // The counts guard the node's shape: a field added to or dropped from the save changes them.
    EXPECT_EQ(node.ints.size(), 23u);
    EXPECT_EQ(node.strings.size(), 10u);

    Reset();
    EXPECT_EQ(PixelOf(Compose(), 400, 300), kBlackBgr);
    root.SetLoading(true);
    root.SerializeChild("View", *view);
    // Loading leaves the display black until something presents the scene again.
    EXPECT_EQ(PixelOf(cScreen::Instance(), 400, 300), kBlackBgr) << "a loaded game starts from black";
    ExpectSameImage(Compose(), expected, "the restored scene");
    EXPECT_EQ(Saved().GetInt("FontSize"), 2);
    // Three pictures were loaded by command; loading them from the save adds no entry to the seen
    // list.
    EXPECT_TRUE(kernel.seen.size() == 3) << "loaded pictures are no new sightings";
}

// White under the night filter becomes {200, 100, 60}; shrinking a flat picture must keep that
// colour exactly in every thumbnail pixel, with no rounding at the edges.
TEST_F(KernelView, ThumbnailOfAUniformSceneIsUniform)
{
    ASSERT_TRUE(Img(0, "white.bmp"));
    ASSERT_TRUE(view->CmdFilter("night"));
    Compose();
    cSaveInfo info;
    ASSERT_TRUE(view->MakeThumbnail(info));
    for (int32_t y = 0; y < cSaveInfo::kThumbnailHeight; ++y) {
        for (int32_t x = 0; x < cSaveInfo::kThumbnailWidth; ++x) {
            ASSERT_EQ(PixelOf(info.thumbnail, x, y), (Bgr{200, 100, 60})) << x << ", " << y;
        }
    }
}

TEST_F(KernelView, ThumbnailOfStripesWeighsTheirColumnsAndRows)
{
    // One-pixel stripes, white on even columns (rows). For 800 -> 260 each thumbnail pixel j
    // covers source pixels (j * 787) >> 8 to (((j + 1) * 787 + 128) >> 8) - 1 with shares of 83,
    // the first one (l + 1) * 83 - (l * 83 rounded down to 256), the last (j + 1) * 256 - l * 83:
    //   j 0:   pixels 0..2 (white, black, white), shares 83, 83, 90:      255 * 173 / 256 = 172
    //   j 1:   pixels 3..5 (black, white, black), shares 332, 83, 97:     255 * 83 / 512 = 41
    //   j 2:   pixels 6..8 (white, black, white), shares 325, 83, 104:    255 * 429 / 512 = 213
    //   j 259: pixels 796..798 (white, black, white), shares 103, 83, 326: 255 * 429 / 512 = 213
    // Rows of 600 -> 195 use the same 787 and 83; the last one, j 194, covers rows 596..598 with
    // shares 143, 83, 286: 255 * 429 / 512 = 213.
    struct Case {
        int32_t index;
        uint8_t value;
    };
    const Case columns[] = {{0, 172}, {1, 41}, {2, 213}, {259, 213}};
    const Case rows[] = {{0, 172}, {1, 41}, {2, 213}, {194, 213}};
    // The same info is used for both thumbnails; each MakeThumbnail fills it from the scene
    // composed just before it.
    cSaveInfo info;
    ASSERT_TRUE(Img(0, "columns.bmp"));
    Compose();
    ASSERT_TRUE(view->MakeThumbnail(info));
    for (const Case& c : columns) {
        const uint8_t v = c.value;
        EXPECT_EQ(PixelOf(info.thumbnail, c.index, 100), (Bgr{v, v, v})) << "column " << c.index;
    }
    ASSERT_TRUE(Img(0, "rows.bmp"));
    Compose();
    ASSERT_TRUE(view->MakeThumbnail(info));
    for (const Case& c : rows) {
        const uint8_t v = c.value;
        EXPECT_EQ(PixelOf(info.thumbnail, 100, c.index), (Bgr{v, v, v})) << "row " << c.index;
    }
}

// Background, two figures in different blend modes, the evening filter and the status meter,
// as the window shows them. With VV_SCENE_PNG naming a file, the window's picture is written
// there to be looked at.
TEST_F(KernelView, SceneOfFiguresFilterAndMeterReachesTheWindow)
{
    // Both figure files are asked for under "img/" before the layer commands load them by bare
    // name.
    ViewGame::Get().Need("img/girl.png");
    ViewGame::Get().Need("img/boy.png");
    ASSERT_TRUE(Img(0, "sky.png"));
    ASSERT_TRUE(view->CmdImage(2, "girl.png"));
    ASSERT_TRUE(view->CmdImage(3, "boy.png"));
    // Pictures read from files draw normally and opaque; the layers' own images are given
    // other blend modes here.
    auto& kernelView = static_cast<cKernelView::impl&>(*view);
    kernelView.layers[2].GetImage().SetBlendMode(kBlendMultiply);
    kernelView.layers[3].GetImage().SetBlendMode(kBlendScreen);
    kernelView.layers[3].GetImage().SetOpacity(200);
    ASSERT_TRUE(view->CmdFilter("evening"));
    kernel.variables["ヨセラＭ赤"] = 35;
    kernel.variables["ヨセラＭ緑"] = 72;
    ASSERT_TRUE(view->CmdMeter("on"));
    ASSERT_TRUE(view->CmdFade("0"));
    const Bgr sky = PixelOf(cScreen::BackInstance(), 10, 300);
    const Bgr girl = PixelOf(cScreen::BackInstance(), 200, 450);
    const Bgr boy = PixelOf(cScreen::BackInstance(), 600, 450);
    // Multiply can only darken and screen only lighten, so the girl's red must be below the sky's
    // and the boy's blue above it.
    EXPECT_LT(girl.r, sky.r) << "multiplied over the sky";
    EXPECT_GT(boy.b, sky.b) << "screened over the sky";
    cScreen& display = cScreen::Instance();
    // The meter is drawn onto the display itself, after the fade has shown the scene, and
    // presented, so the window's frame includes the panel.
    ASSERT_TRUE(cCustomBox::Instance()->Draw(display, true));
    ASSERT_TRUE(display.Present(false));
    ExpectPresentedDisplay("the scene");
    // Only when the variable is set, so ordinary runs skip the pumping and the file.
    if (const char* path = std::getenv("VV_SCENE_PNG")) {
        // A real window system maps and paints the window in its own time.
        for (int i = 0; i < 20; ++i) {
            cEvents::Instance()->Pump();
            platform::Sleep(25);
            display.Present(false);
        }
        platform::Frame shown;
        ASSERT_TRUE(platform::GrabWindow(window, shown));
        EXPECT_TRUE(platform::SaveFramePng(shown, path)) << path;
    }
}

namespace {

// Counts the movie player's start and close notifications; the hook below is a lambda without
// captures, so it counts through this variable.
int movieNotifications = 0;

class KernelViewMovie : public KernelView {
protected:
    // The base setup runs first; when no test movie can be written GTEST_SKIP ends SetUp here and
    // the test body is not run, leaving the counter and the hook untouched.
    void SetUp() override
    {
        KernelView::SetUp();
        platform::MoviePlayer::SetAudioSinkName("fakesink");
        std::string error;
        if (!ViewGame::Get().WriteMovies(error)) {
            GTEST_SKIP() << "no test movie can be made here: " << error;
        }
        movieNotifications = 0;
        // Over the main window's own, which its creation in KernelView::SetUp installed.
        stateHook.emplace([] { ++movieNotifications; });
    }
    // The hook goes before the base teardown, the reverse of setup; resetting an empty optional
    // after a skip does nothing.
    void TearDown() override
    {
        stateHook.reset();
        KernelView::TearDown();
    }

    std::optional<InstalledMovieStateHook> stateHook;
};

}  // namespace

// Playing a movie clears every layer and leaves both screens black; the counter's 2 means one
// start and one close.
TEST_F(KernelViewMovie, MoviePlaysToItsEndInTheWindowOverABlackScene)
{
    ASSERT_TRUE(Img(0, "white.bmp"));
    ASSERT_TRUE(view->CmdImage(1, "chara.png"));
    ASSERT_TRUE(view->CmdFade("0"));
    ASSERT_TRUE(view->CmdMovie(ViewGame::Get().Movie("short.ogv").c_str()));
    EXPECT_EQ(movieNotifications, 2) << "started and closed";
    const cSave::cData node = Saved();
    EXPECT_EQ(node.GetString("Image0"), "");
    EXPECT_EQ(node.GetString("Image1"), "");
    EXPECT_EQ(PixelOf(cScreen::Instance(), 400, 300), kBlackBgr);
    EXPECT_EQ(PixelOf(cScreen::BackInstance(), 400, 300), kBlackBgr);
    // The window shows the movie's last picture, green, stretched over the client area.
    platform::Frame frame;
    ASSERT_TRUE(platform::GetPresentedFrame(window, frame));
    ASSERT_EQ(frame.width, 800);
    // The presented frame has three bytes a pixel; the centre is row height / 2, column width / 2,
    // and its middle byte being high with the other two low means green.
    const uint8_t* centre = &frame.pixels[(size_t(frame.height / 2) * frame.width + frame.width / 2) * 3];
    EXPECT_LT(centre[0], 60);
    EXPECT_GT(centre[1], 190);
    EXPECT_LT(centre[2], 60);
}

// The window painted anew while a movie is open (uncovered, shown again) keeps the movie's
// picture: the movie covers it, as a window of its own would, and the black scene stays beneath.
TEST_F(KernelViewMovie, PaintingTheWindowDuringAMovieKeepsTheMoviesPicture)
{
    // Opens and runs the movie on the window directly, without the view command, so the test
    // controls when it closes.
    cDirectShow& movie = cDirectShow::Instance();
    ASSERT_TRUE(movie.Open(JoinPath(JoinPath(GetModuleDirectory(), "data"), ViewGame::Get().Movie("long.ogv")), window));
    ASSERT_TRUE(movie.Run());
    platform::Frame frame;
    auto greenCentre = [&] {
        if (!platform::GetPresentedFrame(window, frame) || frame.width != 800) {
            return false;
        }
        const uint8_t* centre = &frame.pixels[(size_t(frame.height / 2) * frame.width + frame.width / 2) * 3];
        return centre[0] < 60 && centre[1] > 190 && centre[2] < 60;
    };
    // Polls until the window shows the green picture or the movie stops, up to 3000 times.
    for (int polls = 0; polls < 3000 && !greenCentre() && movie.IsPlaying(); ++polls) {
    }
    ASSERT_TRUE(greenCentre()) << "the movie showed no picture";
    // Hiding, showing and updating the window forces a repaint, which must keep the movie's
    // picture rather than the scene beneath.
    platform::ShowWindow(window, platform::kSwHide);
    platform::ShowWindow(window, platform::kSwShowNormal);
    ASSERT_TRUE(platform::UpdateWindow(window));
    EXPECT_TRUE(greenCentre());
    movie.Close();
    // Once closed there is no movie to repaint, so Repaint returns false.
    EXPECT_FALSE(movie.Repaint());
}

// The real clock, counting its readings while a movie runs and sending the player's input at
// given readings. The movie loop reads the clock once in each poll, after taking its messages,
// so input sent at reading n arrives with poll n + 1 (the pump before the loop would swallow
// anything sent earlier).
class MovieInput final : public platform::ClockHook {
public:
    // At the reading numbered reading, send is called, before that reading is counted.
    struct Step {
        int reading;
        std::function<void()> send;
    };

    // Registers itself both as the clock hook and as the current instance that the static movie
    // state hook reaches; only one MovieInput may exist at a time.
    explicit MovieInput(std::vector<Step> steps) : steps(std::move(steps))
    {
        current = this;
        platform::SetClockHook(this);
    }
    ~MovieInput()
    {
        platform::SetClockHook(nullptr);
        current = nullptr;
    }

    // While the movie is not running readings are neither counted nor used to send input; the time
    // returned is the real monotonic clock in milliseconds, cut to 32 bits.
    uint32_t Now() override
    {
        if (running) {
            for (const Step& step : steps) {
                if (step.reading == readings) {
                    step.send();
                }
            }
            ++readings;
        }
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        return uint32_t(now.tv_sec * 1000 + now.tv_nsec / 1000000);
    }
    // Sleeps for real, so the movie plays at its own speed.
    void Sleep(uint32_t ms) override { usleep(ms * 1000); }

    int readings = 0;      // while the movie ran
    int closedAfter = -1;  // readings when it was closed

private:
    // The movie starts, or is closed.
    void Toggle()
    {
        // The first notification means the movie started and the second that it closed, at which
        // point the number of readings taken while it ran is kept.
        running = !running;
        if (!running) {
            closedAfter = readings;
        }
    }

    // Lets the lambda without captures in stateHook reach the one live instance.
    static inline MovieInput* current = nullptr;
    std::vector<Step> steps;
    bool running = false;
    // Declared last, so it is installed after steps and running exist and removed before they are
    // destroyed.
    InstalledMovieStateHook stateHook{[] { current->Toggle(); }};
};

// Each case's words allow one input: "click" ends the movie only on a click and "skip" only on
// Escape, so in the third and fourth cases the input at reading 0 is ignored and the one at
// reading 30 ends it.
TEST_F(KernelViewMovie, MovieEndsEarlyByTheInputItAllows)
{
    const auto click = [this] { EXPECT_TRUE(platform::SendScriptClick(window, 400, 300, 0)); };
    const auto escape = [this] { EXPECT_TRUE(platform::SendScriptKey(window, "Escape", false, false, false)); };
    struct Case {
        const char* words;
        std::vector<MovieInput::Step> steps;
        int endsFrom;  // reading
    };
    // A ten-second movie polls hundreds of times; an input it takes ends it at the next poll.
    const Case cases[] = {
        {"click", {{0, click}}, 0},
        {"SKIP 80", {{0, escape}}, 0},
        {"skip", {{0, click}, {30, escape}}, 30},
        {"click", {{0, escape}, {30, click}}, 30},
    };
    for (const Case& c : cases) {
        // Installed before the command so the very first reading of the movie loop is counted.
        MovieInput input(c.steps);
        const std::string argument = ViewGame::Get().Movie("long.ogv") + " " + c.words;
        ASSERT_TRUE(view->CmdMovie(argument.c_str()));
        // The allowed input arrives with the next poll, so the close comes at least one reading
        // later and within a few more.
        EXPECT_GE(input.closedAfter, c.endsFrom + 1) << c.words;
        EXPECT_LT(input.closedAfter, c.endsFrom + 5) << c.words;
    }
}

// With SkipMovie set the movie is never opened, so no notification arrives, but the layers are
// still cleared and the display turns black as after a played movie.
TEST_F(KernelViewMovie, SkipMovieSettingClearsTheSceneAndPlaysNothing)
{
    ASSERT_TRUE(Img(0, "white.bmp"));
    ASSERT_TRUE(view->CmdFade("0"));
    gOption.SkipMovie = 1;
    ASSERT_TRUE(view->CmdMovie((ViewGame::Get().Movie("long.ogv") + " skip").c_str()));
    EXPECT_EQ(movieNotifications, 0);
    EXPECT_EQ(Saved().GetString("Image0"), "");
    EXPECT_EQ(PixelOf(cScreen::Instance(), 400, 300), kBlackBgr);
}

TEST_F(KernelViewMovie, MovieThatCannotBePlayedIsNoFailure)
{
    // A missing file, an unreadable path and an empty argument all return true; each attempt still
    // yields one close notification, giving three.
    EXPECT_TRUE(view->CmdMovie("missing.ogv"));
    EXPECT_TRUE(view->CmdMovie((ViewGame::Get().Movie("..") + "\\short.ogv").c_str()));
    EXPECT_TRUE(view->CmdMovie(""));
    EXPECT_EQ(movieNotifications, 3) << "nothing started; the player closed after each";
}
