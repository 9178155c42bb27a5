/*
 * Drives the custom meter box through a recording kernel and reads what it draws back from the
 * screen. Each test writes the three meter variables with Meters, which also runs Update, so the
 * box clamps them and writes its derived variables back into the kernel. DrawAlone then paints the
 * panel onto a cleared, black screen, so any pixel still equal to Bgr{} was not drawn. Segment and
 * OverBlack turn a bar segment's position and colour into one pixel to compare. Clicks go through
 * the event pump and the platform's input script, so SetUp must have a window first.
 */
#include "game/boxes/custom_box.h"

#include "foundation/str_util.h"
#include "game/game_window.h"
#include "game/program/events.h"
#include "game/recording_kernel.h"
#include "game/view_game.h"
#include "graphics/multi_image.h"
#include "graphics/screen.h"
#include "platform/input_script/input_script.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace {

// The kernel variables the box reads and writes; the tests use these names only as keys into
// kernel.variables.
constexpr char kRedMeter[] = "ヨセラＭ赤";
constexpr char kGreenMeter[] = "ヨセラＭ緑";
constexpr char kPurpleMeter[] = "ヨセラＭ紫";
constexpr char kCalm[] = "ヨセラ記憶";
constexpr char kType[] = "ヨセラタイプ";
constexpr char kDetail[] = "ヨセラ詳細";

// Where the builder's meter layouts put things: the panels' corners, the first segment of each
// bar (segments 17 pixels apart in the detailed panel, 10 in the compact one) and a point on the
// left edge of the alarm frame.
struct Panel {
    int32_t x, y;
    int32_t redX, redY, greenY, segment;
};
// x and y are the corner that clicks aim at and that the frame test samples; the green bar starts
// at redX too, so only its y is kept.
constexpr Panel kDetailed{560, 246, 610, 290, 324, 17};
constexpr Panel kCompact{660, 352, 682, 364, 384, 10};
constexpr uint32_t kRedBar = 0xDC3232;
constexpr uint32_t kGreenBar = 0x3CC850;

// A picture's colour drawn opaque onto black: the shift rule of alpha pictures takes one off
// every byte above 0.
Bgr OverBlack(uint32_t rgb)
{
    // For kRedBar 0xDC3232 this gives blue 0x31, green 0x31 and red 0xDB, in Bgr's blue-first
    // order; a zero byte stays zero instead of wrapping to 255.
    auto dim = [](uint32_t v) { return uint8_t(v == 0 ? 0 : v - 1); };
    return {dim(rgb & 0xFF), dim((rgb >> 8) & 0xFF), dim(rgb >> 16)};
}

class CustomBox : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = GameWindow();
        // The click test sends script input to this window, so without one every test here stops.
        ASSERT_NE(window, 0u);
        ViewGame::Get().UseConfig();
        box = cCustomBox::Create();
        screen.Clear();
    }

    void Meters(int red, int green, int purple = 0)
    {
        kernel.variables[kRedMeter] = red;
        kernel.variables[kGreenMeter] = green;
        kernel.variables[kPurpleMeter] = purple;
        // Update clamps the meters and writes back before returning; a failed update is reported,
        // but the test goes on.
        EXPECT_TRUE(box->Update());
    }

    // Whether segment n (1 to 10) of the red or the green bar is drawn.
    bool Segment(const Panel& panel, bool red, int n)
    {
        // Samples 2 pixels inside the segment: segment 10 of the detailed red bar is read at 610 +
        // 9 × 17 + 2 = 765, 290 + 2 = 292, and green uses the same x with greenY.
        const Bgr shown = PixelOf(screen, panel.redX + (n - 1) * panel.segment + 2, (red ? panel.redY : panel.greenY) + 2);
        return shown == OverBlack(red ? kRedBar : kGreenBar);
    }

    // The panel drawn alone onto a black screen.
    void DrawAlone(bool whole)
    {
        screen.Clear();
        // whole decides whether a hidden box draws at all, as the hidden-box test shows.
        EXPECT_TRUE(box->Draw(screen, whole));
    }

    RecordingKernel kernel;
    std::unique_ptr<cCustomBox> box;
    cScreen screen;
    platform::WindowId window = 0;
};

}  // namespace

TEST_F(CustomBox, MetersAreHeldToZeroToAHundredAndWrittenBack)
{
    // 120 is held to 100 and -5 to 0, and both held values replace the written ones in the kernel.
    Meters(120, -5);
    EXPECT_EQ(kernel.variables[kRedMeter], 100);
    EXPECT_EQ(kernel.variables[kGreenMeter], 0);
    DrawAlone(true);
    EXPECT_TRUE(Segment(kDetailed, true, 10)) << "red shown with the bar of 10";
    EXPECT_FALSE(Segment(kDetailed, false, 1));
}

TEST_F(CustomBox, LeadingSideAndCalmChooseTheDerivedValues)
{
    // Distinct values show which variable the box copied: 11 and 12 belong to the red side and 21
    // and 22 to the green side. The second of each pair is what detail takes when calm is 0.
    kernel.variables["赤ヨセラ"] = 11;
    kernel.variables["赤ヨセラ記憶無し"] = 12;
    kernel.variables["小ヨセラ"] = 21;
    kernel.variables["小ヨセラ記憶無し"] = 22;
    struct Case {
        int red, green;
        int calm, type, detail;
    };
    // Read together: the higher meter leads, and a tie goes to red. Type takes the leader's first
    // variable only when the leader is above 49, else 0. Calm is 0 once the leader reaches 80 (79
    // against 80). Detail equals type while calm is 1 and takes the second variable when calm is
    // 0.
    const Case cases[] = {
        {60, 60, 1, 11, 11},  // a tie goes to red
        {30, 55, 1, 21, 21},  {85, 10, 0, 11, 12}, {50, 85, 0, 21, 22},
        {40, 45, 1, 0, 0},    // neither above 49
        {90, 95, 0, 21, 22},  {79, 79, 1, 11, 11}, {80, 0, 0, 11, 12},
    };
    for (const Case& c : cases) {
        Meters(c.red, c.green);
        EXPECT_EQ(kernel.variables[kCalm], c.calm) << c.red << ", " << c.green;
        EXPECT_EQ(kernel.variables[kType], c.type) << c.red << ", " << c.green;
        EXPECT_EQ(kernel.variables[kDetail], c.detail) << c.red << ", " << c.green;
    }
}

TEST_F(CustomBox, BarsShowTheTensAndTheFrameTheLevel)
{
    struct Case {
        int red, green;
        uint32_t frame;  // BASE0 to BASE3 of the builder's layout
    };
    const Case cases[] = {
        {35, 72, 0xF08C28},  // level 7: frame 2
        {9, 0, 0x5A8CE6},    // level 0: frame 0
        {10, 30, 0x5A8CE6},  // levels 1 to 3: frame 0
        {40, 0, 0xE6C83C},   // 4 to 6: frame 1
        {0, 100, 0xF03C3C},  // 10: frame 3
    };
    for (const Case& c : cases) {
        Meters(c.red, c.green);
        DrawAlone(true);
        for (int n = 1; n <= 10; ++n) {
            // A bar shows whole tens only: 35 lights segments 1 to 3, and 9 lights none.
            EXPECT_EQ(Segment(kDetailed, true, n), n <= c.red / 10) << c.red << " red segment " << n;
            EXPECT_EQ(Segment(kDetailed, false, n), n <= c.green / 10) << c.green << " green segment " << n;
        }
        // Samples (561, 321) on the frame's left edge. The frame follows the higher meter's tens;
        // for example, 72 gives level 7 and frame 2.
        EXPECT_EQ(PixelOf(screen, kDetailed.x + 1, kDetailed.y + 75), OverBlack(c.frame)) << c.red << ", " << c.green;
    }
}

TEST_F(CustomBox, PurpleShowsThePurpleBarsAndNoType)
{
    cMultiImage layout;
    ASSERT_TRUE(layout.Load("sys_if_meter.mng"));
    // A point of the kind's name, where TYPE2 is opaque.
    cImage& type = layout.GetImage("TYPE2");
    ASSERT_NE(type.GetPixels(), nullptr);
    int32_t tx = -1;
    int32_t ty = -1;
    // Finds the first pixel in row order whose channel 0 is 255 and whose alpha is over 128. The
    // break leaves the row, tx >= 0 ends the outer loop, and GetX/GetY move the point into screen
    // coordinates.
    for (int32_t y = 0; y < type.GetHeight() && tx < 0; ++y) {
        for (int32_t x = 0; x < type.GetWidth(); ++x) {
            if (type.GetPixelAt(x, y)[0] == 255 && type.GetPixelAt(x, y)[3] > 128) {
                tx = type.GetX() + x;
                ty = type.GetY() + y;
                break;
            }
        }
    }
    ASSERT_GE(tx, 0);

    Meters(20, 60);
    DrawAlone(true);
    EXPECT_EQ(PixelOf(screen, kDetailed.redX + 2, kDetailed.redY + 2), OverBlack(kRedBar));
    EXPECT_EQ(PixelOf(screen, kDetailed.redX + 2, kDetailed.greenY + 2), OverBlack(kGreenBar));
    // Recorded without purple, to be compared once purple is set.
    const Bgr named = PixelOf(screen, tx, ty);
    Meters(20, 60, 1);
    DrawAlone(true);
    EXPECT_EQ(PixelOf(screen, kDetailed.redX + 2, kDetailed.redY + 2), OverBlack(0xA046C8));
    EXPECT_EQ(PixelOf(screen, kDetailed.redX + 2, kDetailed.greenY + 2), OverBlack(0x783CB4));
    EXPECT_NE(PixelOf(screen, tx, ty), named) << "no kind's name over a purple panel";
}

TEST_F(CustomBox, DerivedValuesAreWrittenAtEveryUpdate)
{
    Meters(30, 55);
    Meters(30, 55);
    // RecordingKernel logs each write as "set name=value". Two identical updates must give two
    // writes of each variable, so values are written again even when unchanged.
    for (const char* name : {kRedMeter, kGreenMeter, kCalm, kType, kDetail}) {
        EXPECT_EQ(std::count(kernel.calls.begin(), kernel.calls.end(), StrFormat("set %s=%d", name, kernel.variables[name])), 2)
            << name;
    }
}

TEST_F(CustomBox, HiddenBoxDrawsOnlyWhenAskedForTheWholePanel)
{
    Meters(50, 50);
    DrawAlone(false);
    // With whole false a hidden box stays undrawn, while the earlier tests draw the detailed panel
    // with whole true without ever making the box visible.
    EXPECT_EQ(PixelOf(screen, kCompact.redX + 2, kCompact.redY + 2), Bgr{}) << "hidden";
    box->SetVisible(true);
    DrawAlone(false);
    EXPECT_NE(PixelOf(screen, kCompact.redX + 2, kCompact.redY + 2), Bgr{}) << "the compact panel at first";
    EXPECT_EQ(PixelOf(screen, kDetailed.redX + 2, kDetailed.redY + 2), Bgr{});
}

TEST_F(CustomBox, ClickOnTheShownPanelSwitchesItsVariant)
{
    Meters(50, 50);
    cEvents* events = cEvents::Instance();
    events->SetEnabled(true);
    // A synthetic click leaves the pointer where it was: it is put there first.
    auto click = [&](int32_t x, int32_t y) {
        events->SetMousePos(x, y);
        EXPECT_TRUE(platform::SendScriptClick(window, x, y, 0));
        events->Poll(GAMEMODE_MESSAGE);
        // Reports whether the click polled this frame switched the panel's variant.
        return box->HandleClick();
    };
    // Before SetVisible, a click is not handled even on the compact panel.
    EXPECT_FALSE(click(kCompact.x + 5, kCompact.y + 5)) << "not visible";
    box->SetVisible(true);
    EXPECT_FALSE(click(100, 100)) << "beside the panel";
    EXPECT_TRUE(click(kCompact.x + 5, kCompact.y + 5));
    DrawAlone(false);
    EXPECT_NE(PixelOf(screen, kDetailed.redX + 2, kDetailed.redY + 2), Bgr{}) << "now the detailed one";
    EXPECT_TRUE(click(kDetailed.x + 5, kDetailed.y + 5));
    DrawAlone(false);
    EXPECT_EQ(PixelOf(screen, kDetailed.redX + 2, kDetailed.redY + 2), Bgr{}) << "back to the compact one";
    // A poll with no new click: the earlier click must not be handled a second time.
    events->Poll(GAMEMODE_MESSAGE);
    EXPECT_FALSE(box->HandleClick()) << "no click this frame";
}
