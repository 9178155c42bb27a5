/*
 * Tests cScreen: the size of the shared screens, presentation to a test window with a paced clock,
 * Copy and its version counter, grey conversion, cross-fades and wipes, rule images, region
 * refreshes and the fader. The ScreenTest fixture installs a manual clock hook and a
 * present-window callback that returns its own window, and TearDown undoes both. Tests that need
 * neither use plain TEST. Presented output is checked two ways, through GetPresentedFrame and
 * through GrabWindow, and both must equal the screen's bytes.
 */
#include "graphics/screen.h"
#include "graphics/screen_fader.h"
#include "graphics/screen_transitions.h"
#include "graphics/sprite.h"

#include "foundation/system.h"
#include "foundation/window.h"
#include "platform/media/clock.h"
#include "platform/windows/app.h"
#include "platform/windows/window_host.h"

#include "byte_compare.h"

#include "application_end.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

namespace {

using namespace platform;

// Stands in for the game's main window.
class cShowWindow : public cWindowImpl, public cWindow {
public:
    // Bases are built in declaration order, so cWindowImpl already exists when cWindow receives a
    // reference to it.
    cShowWindow() : cWindowImpl("ScreenTestWindow"), cWindow(static_cast<cWindowImpl&>(*this)) {}

    bool Open()
    {
        cCreateInfo info;
        info.style = kWsVisible | kWsCaption;
        info.width = cScreen::GetBitmapInfo().width;
        // The bitmap height is negative (see SharedScreensHaveTheConfiguredSizeAndThreeChannels),
        // so negating it gives the window the screen's positive height.
        info.height = -cScreen::GetBitmapInfo().height;
        return Create(info);
    }

protected:
    void FillWindowClass(WindowClass&) override {}
    LResult WindowProc(WindowId hwnd, uint32_t message, WParam wparam, LParam lparam) override
    {
        // Every message goes to default handling.
        return DefWindowProc(hwnd, message, wparam, lparam);
    }
};

// A global because the lambda given to SetPresentWindow captures nothing. SetUp points it at the
// fixture's window.
cShowWindow* shownIn = nullptr;

class ScreenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetClockHook(&clock);
        shownIn = &window;
        // From here on, Present draws into whatever this callback returns.
        cScreen::SetPresentWindow([]() -> cWindow* { return shownIn; });
    }
    void TearDown() override
    {
        // Undoes SetUp, so later tests see no present window and no clock hook.
        cScreen::SetPresentWindow(nullptr);
        window.Close();
        SetClockHook(nullptr);
    }

    // Starts at 5000 and moves only when a test calls Advance or Set.
    ManualClock clock{5000};
    cShowWindow window;
};

// Each byte of the screen set from its index and a seed, so no two screens agree by chance.
void FillPattern(cImage& image, int seed)
{
    uint8_t* p = image.GetPixels();
    for (int32_t i = 0; i < image.GetByteSize(); ++i) {
        // i * 7 repeats every 256 bytes, and i >> 11 shifts that pattern once per 2048 bytes, so
        // distant regions differ. For example, i = 2048 gives 14336 + seed + 1, which is seed + 1
        // modulo 256, while i = 0 gives seed.
        p[i] = static_cast<uint8_t>(i * 7 + seed + (i >> 11));
    }
}

void ExpectSameBytes(const uint8_t* actual, const uint8_t* expected, size_t n, const char* what)
{
    ExpectBytes(actual, n, Bytes(expected, expected + n), what);
}

TEST(ScreenSize, SharedScreensHaveTheConfiguredSizeAndThreeChannels)
{
    const cScreen::cBitmapInfo& info = cScreen::GetBitmapInfo();
    // 40 is the size of the bitmap information header. A negative height is the Windows convention
    // for rows stored top row first.
    EXPECT_EQ(info.size, 40u);
    EXPECT_EQ(info.width, cSystem::Instance().GetScreenSizeW());
    EXPECT_EQ(info.height, -cSystem::Instance().GetScreenSizeH());
    EXPECT_EQ(info.bitCount, 24);
    // All three shared screens use the configured size and 24-bit pixels, and they are distinct
    // objects.
    for (cScreen* screen : {&cScreen::Instance(), &cScreen::BackInstance(), &cScreen::WorkInstance()}) {
        EXPECT_EQ(screen->GetChannels(), 3);
        EXPECT_EQ(screen->GetWidth(), info.width);
        EXPECT_EQ(screen->GetHeight(), -info.height);
    }
    EXPECT_NE(&cScreen::Instance(), &cScreen::BackInstance());
    EXPECT_NE(&cScreen::BackInstance(), &cScreen::WorkInstance());
}

TEST_F(ScreenTest, PacedPresentationsKeepSixtyTwoMillisecondsApart)
{
    ASSERT_TRUE(window.Open());
    struct Case {
        uint32_t sincePrevious;
        bool paced;
        uint32_t sleep;
    };
    // A paced Present sleeps until 62 ms have passed since the previous one. For example, 10 ms
    // elapsed means 52 ms of sleep. From 61 ms on it still sleeps 1 ms, and unpaced presents never
    // sleep.
    const Case cases[] = {
        {10, true, 52}, {100, true, 1}, {62, true, 1}, {61, true, 1}, {0, true, 62}, {10, false, 0}, {500, false, 0},
    };
    cScreen& display = cScreen::Instance();
    for (const Case& c : cases) {
        ASSERT_TRUE(display.Present(false));  // the stopwatch starts again here
        clock.Advance(c.sincePrevious);
        uint32_t before = clock.Now();
        ASSERT_TRUE(display.Present(c.paced));
        // The sleep is measured on the manual clock, so the elapsed difference is exact.
        EXPECT_EQ(clock.Now() - before, c.sleep) << "after " << c.sincePrevious << " ms, paced " << c.paced;
    }
}

TEST_F(ScreenTest, PresentNeedsALiveWindow)
{
    cScreen& display = cScreen::Instance();
    // Present fails without a created window, without a callback, and after the window closes.
    // DrawToDC(0) fails as well.
    EXPECT_FALSE(display.Present(false));  // the window is not created yet
    cScreen::SetPresentWindow(nullptr);
    EXPECT_FALSE(display.Present(false));
    cScreen::SetPresentWindow([]() -> cWindow* { return shownIn; });
    ASSERT_TRUE(window.Open());
    EXPECT_TRUE(display.Present(false));
    window.Close();
    EXPECT_FALSE(display.Present(false));
    EXPECT_FALSE(display.DrawToDC(0));
}

TEST_F(ScreenTest, PresentedFrameEqualsTheDisplayScreen)
{
    ASSERT_TRUE(window.Open());
    // Lets the new window handle its pending messages before its contents are grabbed.
    ProcessWindowEvents(false);
    cScreen& display = cScreen::Instance();
    FillPattern(display, 3);
    ASSERT_TRUE(display.Present(false));

    Frame presented, shown;
    WindowId hwnd = static_cast<cWindow&>(window).GetHandle().Get();
    ASSERT_TRUE(GetPresentedFrame(hwnd, presented));
    ASSERT_TRUE(GrabWindow(hwnd, shown));
    for (const Frame* frame : {&presented, &shown}) {
        ASSERT_EQ(frame->width, display.GetWidth());
        ASSERT_EQ(frame->height, display.GetHeight());
        // Both the frame handed to the window and what the window shows must equal the display
        // bytes.
        ExpectSameBytes(frame->pixels.data(), display.GetPixels(), frame->pixels.size(),
                        frame == &presented ? "presented" : "on screen");
    }
}

// Copying the same image again restores only what was drawn over it, and still gives the image's
// bytes whatever wrote the screen or the image in between.
TEST(Screen, CopiesOfTheSameImageGiveItsBytesWhateverChanged)
{
    cScreen display, back, other;
    FillPattern(back, 1);
    FillPattern(other, 2);
    cSpritePlain patch;
    ASSERT_TRUE(patch.GetImage().Create(3, 40, 30));
    patch.GetImage().SetPosition(100, 200);
    FillPattern(patch.GetImage(), 9);
    const size_t n = static_cast<size_t>(display.GetByteSize());
    // Read without writing: a writable pointer would count as writing everything.
    const cScreen& shown = display;
    const cScreen& source = back;
    auto expectBack = [&](const char* what) {
        ASSERT_TRUE(display.Copy(back));
        ExpectSameBytes(shown.GetPixels(), source.GetPixels(), n, what);
    };

    expectBack("first copy");
    // Copying the same unchanged image again writes nothing, so the version stays the same.
    const uint64_t version = display.GetVersion();
    ASSERT_TRUE(display.Copy(back));
    EXPECT_EQ(display.GetVersion(), version) << "nothing to restore";

    display.Draw(patch);
    expectBack("drawn over");
    // Draws in two places, so the next Copy must restore both areas.
    display.FillRect(RgbColor{1, 2, 3}, 700, 500, 50, 50);
    display.Draw(patch);
    expectBack("drawn over in two places");
    // A write through the non-const pointer counts as changing everything, so the next Copy must
    // restore this byte too.
    display.GetPixels()[n - 1] ^= 0xFF;
    expectBack("written through its pixels");
    // Changes to the source image itself must show up in the next copy as well.
    back.Draw(patch);
    expectBack("the image drawn on");
    back.GetPixels()[0] ^= 0xFF;
    expectBack("the image written through its pixels");
    ASSERT_TRUE(display.Copy(other));
    ExpectSameBytes(shown.GetPixels(), std::as_const(other).GetPixels(), n, "another image");
    // After copying another image, copying back must again give back's bytes.
    expectBack("back again");
}

// The window shows every change, wherever it came from, while presentations look only at what
// was written since.
TEST_F(ScreenTest, PresentedFrameFollowsEveryChange)
{
    ASSERT_TRUE(window.Open());
    ProcessWindowEvents(false);
    WindowId hwnd = static_cast<cWindow&>(window).GetHandle().Get();
    cScreen& display = cScreen::Instance();
    cScreen other;
    FillPattern(other, 5);
    cSpritePlain patch;
    ASSERT_TRUE(patch.GetImage().Create(4, 30, 20));
    patch.GetImage().SetPosition(5, 7);
    FillPattern(patch.GetImage(), 11);
    // Each check presents, then compares both the presented frame and the window's contents with
    // the display.
    auto expectShown = [&](const char* what) {
        ASSERT_TRUE(display.Present(false));
        Frame presented, shown;
        ASSERT_TRUE(GetPresentedFrame(hwnd, presented));
        ASSERT_TRUE(GrabWindow(hwnd, shown));
        ExpectSameBytes(presented.pixels.data(), std::as_const(display).GetPixels(), presented.pixels.size(), what);
        ExpectSameBytes(shown.pixels.data(), std::as_const(display).GetPixels(), shown.pixels.size(), what);
    };

    FillPattern(display, 4);
    expectShown("first");
    display.Draw(patch);
    expectShown("drawn on");
    // Presenting again with no change must still show the same bytes.
    expectShown("again unchanged");
    display.GetPixels()[100] ^= 0xFF;
    expectShown("written through its pixels");
    // Another screen presents into the same window, and then raw pixels are put into it directly.
    // The display's next present must still show all of its own bytes.
    ASSERT_TRUE(other.Present(false));
    expectShown("after another screen");
    PresentFrame(GetDC(hwnd), other.GetPixels(), other.GetWidth(), other.GetHeight(), other.GetWidth() * 3);
    expectShown("after a frame put into the window");
}

TEST(Screen, CopyNeedsPixelsOfTheSameByteSize)
{
    cScreen screen;
    FillPattern(screen, 1);
    std::vector<uint8_t> before(screen.GetPixels(), screen.GetPixels() + screen.GetByteSize());

    cImage other;
    ASSERT_TRUE(other.Create(3, screen.GetWidth(), screen.GetHeight() - 1));
    // A smaller height and an empty image are both refused, and the screen keeps its bytes.
    EXPECT_FALSE(screen.Copy(other));
    EXPECT_FALSE(screen.Copy(cImage()));
    ExpectSameBytes(screen.GetPixels(), before.data(), before.size(), "after refused copies");

    // Any layout of the same byte count is taken byte for byte.
    cImage grey;
    // One channel at three times the width has the same byte count, so Copy accepts it and takes
    // the bytes in order.
    ASSERT_TRUE(grey.Create(1, 3 * screen.GetWidth(), screen.GetHeight()));
    FillPattern(grey, 9);
    ASSERT_TRUE(screen.Copy(grey));
    ExpectSameBytes(screen.GetPixels(), grey.GetPixels(), before.size(), "after the copy");
}

TEST(Screen, MakeGreyPutsTheGreyOfEachPixelInAllThreeBytes)
{
    cScreen screen;
    FillPattern(screen, 5);
    uint8_t* p = screen.GetPixels();
    p[0] = 0, p[1] = 0, p[2] = 255;  // pure red
    std::vector<uint8_t> colour(p, p + screen.GetByteSize());
    ASSERT_TRUE(screen.MakeGrey());
    // For pure red, (76 * 255) >> 8 = 19380 >> 8 = 75.
    EXPECT_EQ(p[0], 75);
    for (size_t i = 0; i < colour.size(); i += 3) {
        int grey = (76 * colour[i + 2] + 150 * colour[i + 1] + 29 * colour[i]) >> 8;
        ASSERT_EQ(p[i], grey) << "byte " << i;
        ASSERT_EQ(p[i + 1], grey) << "byte " << i + 1;
        ASSERT_EQ(p[i + 2], grey) << "byte " << i + 2;
    }
    screen.Reset();
    // After Reset the screen has no pixels, so MakeGrey fails.
    EXPECT_FALSE(screen.MakeGrey());
}

TEST(Screen, TransitionEndsCopyAndMissingPixelsFail)
{
    cScreen from, to, rule, out;
    FillPattern(from, 1);
    FillPattern(to, 2);
    FillPattern(rule, 3);
    const size_t n = static_cast<size_t>(out.GetByteSize());

    struct Case {
        const char* what;
        int a;
        const cScreen* expected;  // null: out keeps its bytes
    };
    // Cross-fade values of 0 or below give from, and 255 or above give to. A hard wipe at 0 gives
    // from. A soft wipe at 0 or below leaves out unchanged. Both wipes give to at 255.
    const Case cases[] = {
        {"cross-fade", 0, &from}, {"cross-fade", -5, &from}, {"cross-fade", 255, &to}, {"cross-fade", 300, &to},
        {"hard wipe", 0, &from},  {"hard wipe", 255, &to},   {"soft wipe", 0, nullptr}, {"soft wipe", -1, nullptr},
        {"soft wipe", 255, &to},
    };
    for (const Case& c : cases) {
        FillPattern(out, 4);
        std::vector<uint8_t> before(out.GetPixels(), out.GetPixels() + n);
        bool done = false;
        switch (c.what[0]) {
        case 'c': done = out.CrossFade(from, to, c.a); break;
        case 'h': done = out.WipeHard(from, to, rule, c.a); break;
        default: done = out.WipeSoft(from, to, rule, c.a); break;
        }
        EXPECT_TRUE(done) << c.what << " a=" << c.a;
        ExpectSameBytes(out.GetPixels(), c.expected ? c.expected->GetPixels() : before.data(), n, c.what);
    }

    // Between the ends every input needs pixels.
    rule.Reset();
    // The cross-fade needs no rule, so it still works after the rule is reset. The wipes now fail,
    // and once to is reset the cross-fade fails too.
    EXPECT_TRUE(out.CrossFade(from, to, 100));
    EXPECT_FALSE(out.WipeHard(from, to, rule, 100));
    EXPECT_FALSE(out.WipeSoft(from, to, rule, 100));
    to.Reset();
    EXPECT_FALSE(out.CrossFade(from, to, 100));
}

TEST(Screen, TransitionsWriteEveryByteOfTheScreen)
{
    cScreen from, to, rule, out;
    FillPattern(from, 1);
    FillPattern(to, 2);
    FillPattern(rule, 3);
    const size_t n = static_cast<size_t>(out.GetByteSize());
    // The wipe reference functions take the same arithmetic form that the configuration chose for
    // the screen.
    const bool mmx = cSystem::Instance().GetEnableMMX();
    std::vector<uint8_t> expected(n);

    ASSERT_TRUE(out.CrossFade(from, to, 77));
    CrossFadeBytes(expected.data(), from.GetPixels(), to.GetPixels(), n, 77);
    ExpectSameBytes(out.GetPixels(), expected.data(), n, "cross-fade");

    ASSERT_TRUE(out.WipeHard(from, to, rule, 77));
    WipeHardBytes(expected.data(), from.GetPixels(), to.GetPixels(), rule.GetPixels(), n, 77, mmx);
    ExpectSameBytes(out.GetPixels(), expected.data(), n, "hard wipe");

    ASSERT_TRUE(out.WipeSoft(from, to, rule, 77));
    WipeSoftBytes(expected.data(), from.GetPixels(), to.GetPixels(), rule.GetPixels(), n, 77, mmx);
    ExpectSameBytes(out.GetPixels(), expected.data(), n, "soft wipe");
}

TEST(Screen, UnconfiguredGameWipesInThePackedForm)
{
    // With no configuration loaded, the packed form is on.
    ASSERT_TRUE(cSystem::Instance().GetEnableMMX());
    cScreen from, to, rule, out;
    std::memset(from.GetPixels(), 10, static_cast<size_t>(from.GetByteSize()));
    std::memset(to.GetPixels(), 20, static_cast<size_t>(to.GetByteSize()));
    std::memset(rule.GetPixels(), 254, static_cast<size_t>(rule.GetByteSize()));
    // 254 + 1 saturates to 255 in the packed form; the plain form would keep the from bytes.
    ASSERT_TRUE(out.WipeHard(from, to, rule, 1));
    EXPECT_EQ(out.GetPixels()[0], 20);
    EXPECT_EQ(out.GetPixels()[out.GetByteSize() - 1], 20);
}

TEST(Screen, RuleHoldsThePicturesGreyWhereItLies)
{
    cScreen rule;
    // Bytes outside the picture become 0, so the pattern written here must not survive.
    FillPattern(rule, 8);  // whatever was there before goes
    cImage picture;
    ASSERT_TRUE(picture.Create(3, 4, 2));
    // The picture is placed at (3, 1), so its grey fills columns 3 to 6 of rows 1 and 2. For
    // example, its first pixel with bytes 0, 10, 20 gives (76 * 20 + 150 * 10) >> 8 = 11.
    picture.SetPosition(3, 1);
    uint8_t* p = picture.GetPixels();
    for (int i = 0; i < 24; ++i) {
        p[i] = static_cast<uint8_t>(i * 10);
    }
    ASSERT_TRUE(rule.SetRuleImage(picture));
    for (int32_t y = 0; y < 4; ++y) {
        for (int32_t x = 0; x < 9; ++x) {
            const uint8_t* q = rule.GetPixelAt(x, y);
            int expected = 0;
            if (x >= 3 && x < 7 && y >= 1 && y < 3) {
                const uint8_t* s = picture.GetPixelAt(x - 3, y - 1);
                expected = (76 * s[2] + 150 * s[1] + 29 * s[0]) >> 8;
            }
            EXPECT_EQ(q[0], expected) << "x " << x << " y " << y;
            EXPECT_EQ(q[1], expected) << "x " << x << " y " << y;
            EXPECT_EQ(q[2], expected) << "x " << x << " y " << y;
        }
    }
}

TEST(ScreenRegion, RefreshesItsRectanglesFromTheSource)
{
    cScreen display, back;
    FillPattern(display, 1);
    FillPattern(back, 2);
    std::vector<uint8_t> before(display.GetPixels(), display.GetPixels() + display.GetByteSize());

    display.region.Add(cRect(10, 10, 5, 5));
    display.region.Add(cRect(100, 0, 3, 2));
    // For example, an old byte of 10 and a source byte of 110 give t = 12928, so the result is 10
    // + ((50 + 12928) >> 8) = 60.
    back.SetOpacity(128);  // drawn with the source's own opacity
    ASSERT_TRUE(display.region.CopyFrom(back));
    for (int32_t y = 0; y < 20; ++y) {
        for (int32_t x = 0; x < 110; ++x) {
            // Only bytes inside the two added rectangles change. Every other byte keeps its old
            // value.
            bool inside = (x >= 10 && x < 15 && y >= 10 && y < 15) || (x >= 100 && x < 103 && y < 2);
            size_t at = (static_cast<size_t>(y) * display.GetWidth() + x) * 3;
            for (int c = 0; c < 3; ++c) {
                int old = before[at + c];
                int v = back.GetPixels()[at + c];
                int t = (v - old) * 128 + 128;
                int expected = inside ? old + (((t >> 8) + t) >> 8) : old;
                ASSERT_EQ(display.GetPixels()[at + c], expected) << "x " << x << " y " << y << " channel " << c;
            }
        }
    }

    // After Clear the region is empty, so CopyFrom changes nothing even though back has changed.
    display.region.Clear();
    std::vector<uint8_t> after(display.GetPixels(), display.GetPixels() + display.GetByteSize());
    FillPattern(back, 3);
    ASSERT_TRUE(display.region.CopyFrom(back));
    ExpectSameBytes(display.GetPixels(), after.data(), after.size(), "after Clear");
}

TEST_F(ScreenTest, FaderStepsByElapsedShareOfItsDuration)
{
    cScreen from, to, out;
    std::memset(from.GetPixels(), 0, static_cast<size_t>(from.GetByteSize()));
    std::memset(to.GetPixels(), 255, static_cast<size_t>(to.GetByteSize()));

    // A fade of no time copies the to screen, and is done once a millisecond has passed.
    cScreenFader instant;
    // A zero-length fade copies to on its first step, but it counts as done only after the clock
    // moves past its start.
    instant.Start(0);
    EXPECT_FALSE(instant.IsDone());
    EXPECT_TRUE(instant.Step(out, from, to));
    EXPECT_EQ(out.GetPixels()[0], 255);
    clock.Advance(1);
    EXPECT_TRUE(instant.IsDone());

    struct Case {
        uint32_t elapsed;
        int expected;  // a byte fading from 0 to 255: (255 * a) >> 8
        bool done;
    };
    // At 500 of 1000 ms, a is 127, so a byte fading from 0 to 255 gets (255 * 127) >> 8 = 126.
    const Case cases[] = {
        {0, 0, false},      // a = 0: the from screen
        {500, 126, false},  // a = 127
        {1000, 255, false},  // a = 255: the to screen
        {1001, 255, true},
        {1004, 255, true},  // a = 256 ends the fade
    };
    cScreenFader fader;
    fader.Start(1000);
    uint32_t started = clock.Now();
    for (const Case& c : cases) {
        clock.Set(started + c.elapsed);
        EXPECT_TRUE(fader.Step(out, from, to));
        EXPECT_EQ(out.GetPixels()[0], c.expected) << "after " << c.elapsed << " ms";
        EXPECT_EQ(out.GetPixels()[out.GetByteSize() - 1], c.expected) << "after " << c.elapsed << " ms";
        EXPECT_EQ(fader.IsDone(), c.done) << "after " << c.elapsed << " ms";
    }
    // Finished: done at any time, and a step is a plain copy.
    clock.Set(started);
    EXPECT_TRUE(fader.IsDone());
    std::memset(out.GetPixels(), 9, static_cast<size_t>(out.GetByteSize()));
    fader.Step(out, from, to);
    EXPECT_EQ(out.GetPixels()[0], 255);

    // A negative duration counts as none.
    cScreenFader negative;
    // Like a zero duration, the fade is done once a millisecond has passed.
    negative.Start(-20);
    clock.Advance(1);
    EXPECT_TRUE(negative.IsDone());
}

}  // namespace
