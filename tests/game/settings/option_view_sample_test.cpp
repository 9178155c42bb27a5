/*
 * Checks the option preview cOptionViewSample, which types a line onto a canvas at the pace of its
 * cOption and draws it with the font of its cFontRasterizer. SetText restarts the line on a grey
 * strip, and Advance draws as much as the elapsed time allows for read or unread text. Count()
 * sorts pixels by the first byte of each three-byte pixel against the grey of 64: lower values are
 * edges, higher values are ink.
 */
#include "game/settings/option_view_sample.h"

#include "game/settings/option.h"
#include "graphics/font_rasterizer.h"

#include <gtest/gtest.h>

namespace {

constexpr int32_t kWidth = 400;
constexpr int32_t kHeight = 24;
constexpr const char* kText = "未読文章 漢字 ひらがな";

struct Counts {
    int darker = 0;    // than the grey: outline or shadow
    int brighter = 0;  // ink
    int lastInkColumn = -1;
};

// The grey value of 64 itself falls in neither count, so an untouched strip counts zero both ways.
Counts Count(const cCanvas& canvas)
{
    Counts counts;
    const uint8_t* pixels = canvas.GetPixels();
    for (int32_t y = 0; y < canvas.GetHeight(); ++y) {
        for (int32_t x = 0; x < canvas.GetWidth(); ++x) {
            const uint8_t value = pixels[(y * canvas.GetWidth() + x) * 3];
            counts.darker += value < 64 ? 1 : 0;
            if (value > 64) {
                ++counts.brighter;
                counts.lastInkColumn = std::max(counts.lastInkColumn, x);
            }
        }
    }
    return counts;
}

class ViewSample : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(font.SetFont("ＭＳ ゴシック", kHeight, false));
        ASSERT_TRUE(sample.Create(kWidth, kHeight));
        // Typing is paced by the unread speed of 2. The read speed of 4 equals SpeedMax, so
        // Advance with read set to true shows the whole line at once.
        preview.SpeedNoReaded = 2;
        preview.SpeedReaded = 4;
    }
    cOption preview;
    cFontRasterizer font;
    cOptionViewSample sample{preview, font};
};

TEST_F(ViewSample, NewTextStartsOnAGreyStrip)
{
    sample.SetText(kText);
    sample.Advance(1000, true);
    ASSERT_GT(Count(sample.GetCanvas()).brighter, 0);
    sample.SetText(kText);
    const Counts counts = Count(sample.GetCanvas());
    EXPECT_EQ(counts.brighter + counts.darker, 0);
    EXPECT_EQ(sample.GetCanvas().GetPixels()[0], 64);
}

TEST_F(ViewSample, TypesAsFarAsTheElapsedTimeAllows)
{
    // Speed 2: elapsed x 3 / 20 weights; a character weighs 4.
    sample.SetText(kText);
    // Each elapsed value is the total since SetText, not an increment. 6 × 3 / 20 = 0, 7 gives 1,
    // 27 gives 81 / 20 = 4, and 34 gives 102 / 20 = 5.
    sample.Advance(6, false);  // weight 0
    EXPECT_EQ(Count(sample.GetCanvas()).brighter, 0);
    sample.Advance(7, false);  // weight 1: the first character
    const int first = Count(sample.GetCanvas()).lastInkColumn;
    EXPECT_GE(first, 0);
    // The first character's ink stays within its 24-pixel cell, with two pixels of slack.
    EXPECT_LT(first, kHeight + 2);
    sample.Advance(27, false);  // weight 4: still one
    EXPECT_EQ(Count(sample.GetCanvas()).lastInkColumn, first);
    sample.Advance(34, false);  // weight 5: the second
    EXPECT_GT(Count(sample.GetCanvas()).lastInkColumn, first);
}

TEST_F(ViewSample, TopSpeedShowsTheWholeLineAtOnce)
{
    sample.SetText(kText);
    sample.Advance(1, true);
    // Eleven characters: the last ink stands in the last full-width cell.
    EXPECT_GT(Count(sample.GetCanvas()).lastInkColumn, kHeight * 9);
}

TEST_F(ViewSample, OutlineAndShadowDrawDarkEdgesAndPlainTextNone)
{
    struct Case {
        uint8_t outline;
        uint8_t shadow;
        bool edges;
    };
    const Case cases[] = {{1, 0, true}, {1, 1, true}, {0, 1, true}, {0, 0, false}};
    int outlined = 0;
    // The outline-only case runs before the shadow-only one, so outlined already holds its count
    // when the comparison is made.
    for (const Case& c : cases) {
        preview.FontOutline = c.outline;
        preview.FontShadow = c.shadow;
        sample.SetText(kText);
        sample.Advance(1, true);
        const Counts counts = Count(sample.GetCanvas());
        EXPECT_EQ(counts.darker > 0, c.edges) << int(c.outline) << int(c.shadow);
        if (c.outline && !c.shadow) {
            outlined = counts.darker;
        } else if (c.shadow && !c.outline) {
            EXPECT_LT(counts.darker, outlined);  // one offset copy against four
        }
    }
}

TEST(ViewSampleWithoutFont, DrawsNothingAndStillSteps)
{
    cOption preview;
    // At SpeedMax any ink would appear after one step, so zero brighter pixels comes from the
    // missing font alone.
    preview.SpeedReaded = preview.SpeedMax;
    cFontRasterizer font;
    cOptionViewSample sample(preview, font);
    ASSERT_TRUE(sample.Create(64, 16));
    sample.SetText(kText);
    sample.Advance(1, true);
    EXPECT_EQ(Count(sample.GetCanvas()).brighter, 0);
    cOptionViewSample empty(preview, font);
    // A zero width makes Create fail and leaves no pixels, yet SetText and Advance are still
    // called after it.
    EXPECT_FALSE(empty.Create(0, 16));
    empty.SetText(kText);
    empty.Advance(1, true);
    EXPECT_EQ(empty.GetCanvas().GetPixels(), nullptr);
}

}  // namespace
