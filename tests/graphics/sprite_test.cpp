/*
 * Tests how the sprite classes choose the frame on show from a manual clock, and how they load
 * images by name. The fixture installs a ManualClock as the clock hook before each test and
 * removes it after, so sprites see only the time the test sets or advances. cSpriteAnime is driven
 * in rate mode, where the frame follows time since construction, and by frame titles read as
 * delays in milliseconds. It is also checked with extreme rates and when empty, single-framed or
 * cleared. Loading uses PNG, MNG and broken files written through TestGame.
 */
#include "decoder_test_util.h"
#include "foundation/test_game.h"
#include "graphics/sprite.h"
#include "platform/media/clock.h"
#include "tools/imagefixtures/image_fixtures.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

// A one-pixel grey frame whose level is its number, titled with a delay.
cImage NumberedFrame(uint8_t number, const std::string& title = "")
{
    // Delay mode reads the frame's delay from its title, and the grey level lets Shown tell frames
    // apart.
    cImage frame;
    frame.Create(1, 1, 1);
    frame.GetPixels()[0] = number;
    frame.SetTitle(title);
    return frame;
}

// Returns -1 when the image has no pixels, so an empty sprite never passes for frame 0.
int Shown(cSprite& sprite)
{
    const uint8_t* p = sprite.GetImage().GetPixels();
    return p ? p[0] : -1;
}

fixtures::PngImage GreyPng(uint8_t level)
{
    fixtures::PngImage png;
    png.colourType = 0;
    png.samples = {level};
    return png;
}

class SpriteTest : public ::testing::Test {
protected:
    void SetUp() override { platform::SetClockHook(&clock); }
    void TearDown() override { platform::SetClockHook(nullptr); }

    platform::ManualClock clock{1000};
};

}  // namespace

TEST_F(SpriteTest, RateModeFollowsTheClockFromConstruction)
{
    struct Case {
        const char* what;
        int frames;
        int32_t fps;
        bool loop, pingpong;
        uint32_t step;
        std::vector<int> shown;
    };
    // At 10 frames a second, each 100 ms step moves one frame. Ping-pong over four frames repeats
    // every 6 steps. At 350 ms steps, the times 0, 350, 700 and 1050 are steps 0, 3, 7 and 10,
    // shown straight as 0, 3, 3 and 2. At 3 frames a second, 333 ms is 0.999 of a step, so it is
    // still frame 0.
    const Case cases[] = {
        {"four frames, ping-pong", 4, 10, false, true, 100, {0, 1, 2, 3, 2, 1, 0, 1, 2}},
        {"four frames, straight", 4, 10, false, false, 100, {0, 1, 2, 3, 0, 1}},
        {"the loop flag changes nothing", 4, 10, true, false, 100, {0, 1, 2, 3, 0, 1}},
        {"two frames, ping-pong", 2, 10, false, true, 100, {0, 1, 0, 1, 0}},
        {"350 ms at 10 frames a second is frame 3", 4, 10, false, false, 350, {0, 3, 3, 2}},
        {"truncated, not rounded", 3, 3, false, false, 333, {0, 0, 1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The clock's value before construction makes no difference, because the phase counts from
        // when the sprite is built.
        clock.Set(5000);
        cSpriteAnime sprite;
        for (int i = 0; i < c.frames; ++i) {
            sprite.AddFrame(NumberedFrame(uint8_t(i)));
        }
        sprite.SetFrameRate(c.fps);
        sprite.SetPlayMode(c.loop, c.pingpong);
        for (size_t k = 0; k < c.shown.size(); ++k) {
            EXPECT_EQ(Shown(sprite), c.shown[k]) << "at " << k * c.step << " ms";
            clock.Advance(c.step);
        }
    }
}

TEST_F(SpriteTest, DelayModeShowsEachFrameForItsTitle)
{
    // Each frame k is shown from the call after the previous one left until its delay has passed:
    // one call for frame 0 at the start, then runs of delay + 1 calls a millisecond apart.
    struct Case {
        const char* what;
        std::vector<std::string> titles;
        bool loop;
        std::vector<std::pair<int, int>> runs;  // frame, calls; the last run goes on
    };
    // In the last case, " 5ms" lasts 5 ms, a run of 6 calls, while "x" and "menu" last none, a run
    // of 1.
    const Case cases[] = {
        {"looping", {"100", "200", "300"}, true, {{0, 1}, {1, 201}, {2, 301}, {0, 101}, {1, 201}, {2, 10}}},
        {"stopping on the last frame", {"100", "200", "300"}, false, {{0, 1}, {1, 201}, {2, 1000}}},
        {"titles that are no number last no time", {"x", " 5ms", "menu"}, true, {{0, 1}, {1, 6}, {2, 1}, {0, 1}, {1, 6}, {2, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clock.Set(0);
        cSpriteAnime sprite;
        for (size_t i = 0; i < c.titles.size(); ++i) {
            sprite.AddFrame(NumberedFrame(uint8_t(i), c.titles[i]));
        }
        sprite.SetPlayMode(c.loop, false);
        int call = 0;
        for (auto [frame, calls] : c.runs) {
            for (int k = 0; k < calls; ++k, ++call) {
                // The clock moves before each look, so call k sees k + 1 ms since the sprite was
                // built at 0.
                clock.Advance(1);
                ASSERT_EQ(Shown(sprite), frame) << "call " << call;
            }
        }
    }
}

TEST_F(SpriteTest, FrameChoiceStaysInRangeForAnyRate)
{
    // Negative, extreme and fast rates, with advances totalling more than 0xFFFFFFFF ms, must
    // still choose frame 0, 1 or 2.
    for (int32_t fps : {-1, -7, INT32_MIN, INT32_MAX, 1000}) {
        SCOPED_TRACE(fps);
        cSpriteAnime sprite;
        for (int i = 0; i < 3; ++i) {
            sprite.AddFrame(NumberedFrame(uint8_t(i)));
        }
        sprite.SetFrameRate(fps);
        for (bool pingpong : {false, true}) {
            sprite.SetPlayMode(false, pingpong);
            for (uint32_t t : {0u, 1u, 999u, 123456u, 0x7FFFFFFFu, 0xFFFFFFFFu}) {
                clock.Advance(t);
                int shown = Shown(sprite);
                EXPECT_GE(shown, 0);
                EXPECT_LT(shown, 3);
            }
        }
    }
}

TEST_F(SpriteTest, EmptyAndSingleFrameSprites)
{
    cSpriteAnime sprite;
    // The address checks show that every empty sprite hands out the same pixel-less image object.
    cImage& empty = sprite.GetImage();
    EXPECT_EQ(empty.GetPixels(), nullptr);
    EXPECT_EQ(&sprite.GetImage(), &empty);
    cSpriteAnime other;
    EXPECT_EQ(&other.GetImage(), &empty);  // one shared empty image

    sprite.AddFrame(NumberedFrame(7, "50"));
    sprite.SetFrameRate(0);
    for (int k = 0; k < 5; ++k) {
        clock.Advance(1000);
        EXPECT_EQ(Shown(sprite), 7);
    }

    // Clear drops the frames but keeps the rate, the flags and the phase: 5000 ms after
    // construction at 10 frames a second is step 50, which ping-pong over three frames shows
    // as 2, then 1, then 0 (straight it would be 2, 0, 1).
    sprite.AddFrame(NumberedFrame(8));
    sprite.SetFrameRate(10);
    sprite.SetPlayMode(false, true);
    sprite.Clear();
    EXPECT_EQ(sprite.GetImage().GetPixels(), nullptr);
    for (int i = 0; i < 3; ++i) {
        sprite.AddFrame(NumberedFrame(uint8_t(i)));
    }
    for (int expected : {2, 1, 0}) {
        EXPECT_EQ(Shown(sprite), expected);
        clock.Advance(100);
    }
}

TEST_F(SpriteTest, PlainSpriteLoadsByName)
{
    TestGame& files = TestGame::Get();
    const std::string red = files.WriteLiteral("sprite_test_plain.png", fixtures::EncodePng(GreyPng(99)));
    const std::string text = files.WriteLiteral("sprite_test_text.png", "just some words");
    std::string cutBytes = fixtures::EncodePng(GreyPng(55));
    cutBytes.resize(cutBytes.size() - 30);  // the header survives, the rows do not
    const std::string cut = files.WriteLiteral("sprite_test_cut.png", cutBytes);

    cSpritePlain sprite;
    ASSERT_TRUE(sprite.Load(red.c_str()));
    EXPECT_EQ(Shown(sprite), 99);
    // An empty name succeeds and keeps the image. A missing file fails and keeps it. A file that
    // is not a picture succeeds, yet still keeps the old image.
    EXPECT_TRUE(sprite.Load(""));
    EXPECT_EQ(Shown(sprite), 99);
    EXPECT_FALSE(sprite.Load("sprite_test_missing.png"));
    EXPECT_EQ(Shown(sprite), 99);
    EXPECT_TRUE(sprite.Load(text.c_str()));
    EXPECT_EQ(Shown(sprite), 99);
    EXPECT_TRUE(sprite.Load(cut.c_str()));
    EXPECT_EQ(Shown(sprite), 0);  // the zero image of the header's size
    sprite.Clear();
    EXPECT_EQ(sprite.GetImage().GetPixels(), nullptr);
}

TEST_F(SpriteTest, AnimatedSpriteLoadsFramesAndFlags)
{
    TestGame& files = TestGame::Get();
    const std::string png = files.WriteLiteral("sprite_test_still.png", fixtures::EncodePng(GreyPng(42)));
    std::vector<fixtures::MngFrame> frames(4);
    for (size_t i = 0; i < frames.size(); ++i) {
        frames[i].image = GreyPng(uint8_t(i));
    }
    const std::string mng = files.WriteLiteral("sprite_test_anime.mng", fixtures::EncodeMng(1, 1, 10, frames, 1));
    const std::string text = files.WriteLiteral("sprite_test_anime.txt", "no picture here");

    cSpriteAnime sprite;
    // Unlike cSpritePlain, an empty name and a non-picture file both fail here, and the image
    // stays without pixels.
    EXPECT_FALSE(sprite.Load(""));
    EXPECT_FALSE(sprite.Load("sprite_test_missing.mng"));
    EXPECT_FALSE(sprite.Load(text.c_str()));
    EXPECT_EQ(sprite.GetImage().GetPixels(), nullptr);

    // A still PNG becomes a one-frame sprite that shows 42 at any time.
    ASSERT_TRUE(sprite.Load(png.c_str()));
    for (int k = 0; k < 3; ++k) {
        clock.Advance(777);
        EXPECT_EQ(Shown(sprite), 42);
    }

    // The file's ping-pong flag and rate drive the frames; the phase counts from construction.
    clock.Set(0);
    cSpriteAnime anime;
    ASSERT_TRUE(anime.Load(mng.c_str()));
    std::vector<int> shown;
    for (int k = 0; k < 8; ++k) {
        shown.push_back(Shown(anime));
        clock.Advance(100);
    }
    // The 10 frames a second come from the file. With ping-pong over four frames the period is 6
    // steps, so step 6 is 0 and step 7 is 1.
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 3, 2, 1, 0, 1}));
}

TEST_F(SpriteTest, FileRatesAboveOneFramePerMillisecondKeepTheirSpeed)
{
    TestGame& files = TestGame::Get();
    std::vector<fixtures::MngFrame> frames(4);
    for (size_t i = 0; i < frames.size(); ++i) {
        frames[i].image = GreyPng(uint8_t(i));
    }
    const std::string mng = files.WriteLiteral("sprite_test_fast.mng", fixtures::EncodeMng(1, 1, 3000, frames));
    clock.Set(0);
    cSpriteAnime anime;
    ASSERT_TRUE(anime.Load(mng.c_str()));
    std::vector<int> shown;
    // At 0, 1, 2 and 3 ms the steps are 0, 3, 6 and 9, which four straight frames show as 0, 3, 2
    // and 1. This shows the rate is not cut to one frame per millisecond.
    for (int k = 0; k < 4; ++k) {
        shown.push_back(Shown(anime));
        clock.Advance(1);
    }
    // Three frames a millisecond, four frames round.
    EXPECT_EQ(shown, (std::vector<int>{0, 3, 2, 1}));
}
