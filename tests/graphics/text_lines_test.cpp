#include "graphics/canvas.h"
#include "graphics/font_pool.h"

#include "foundation/sjis.h"
#include "test_png.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// The reference picture, reviewed by eye. Set VV_UPDATE_TEXT_LINES=1 to write it anew from what
// the engine draws now.
const std::string kReference = std::string(VV_TEST_DATA_DIR) + "/fonts/text_lines.png";

// Three lines of mixed kana, kanji and punctuation, one per glyph path: the canvas's text drawing
// in the Gothic face, the same in the Mincho face made bold, and the glyph pool's cells.
cImage DrawSample()
{
    cCanvas canvas;
    EXPECT_TRUE(canvas.Create(3, 440, 112));
    canvas.Fill(RgbColor{24, 32, 64});
    cCanvas::SetTextColor(RgbColor{255, 255, 255});
    EXPECT_TRUE(cCanvas::SetTextFont("ＭＳ ゴシック", 26, false));
    EXPECT_TRUE(canvas.DrawText("吾輩は猫である。名前はまだ無い。", 8, 6));
    cCanvas::SetTextColor(RgbColor{255, 224, 128});
    EXPECT_TRUE(cCanvas::SetTextFont("ＭＳ 明朝", 26, true));
    EXPECT_TRUE(canvas.DrawText("どこで生れたかとんと見当がつかぬ。", 8, 42));

    cFontPool pool;
    pool.SetFont("ＭＳ ゴシック", 26, false);
    int x = 8;
    for (char16_t code : SjisToCodes("「カタカナ」と、ひらがな！？")) {
        cFontImage glyph;
        pool.GetGlyph(glyph, code);
        canvas.DrawMask(glyph, RgbColor{160, 255, 176}, x, 78);
        x += glyph.GetAdvanceX();
    }
    // A plain image sharing the canvas's pixels outlives the canvas.
    cImage picture = canvas;
    return picture;
}

TEST(TextLines, SampleLinesMatchTheReviewedPicture)
{
    const cImage drawn = DrawSample();
    ASSERT_NE(drawn.GetPixels(), nullptr);
    const char* update = std::getenv("VV_UPDATE_TEXT_LINES");
    if (update && std::string(update) == "1") {
        ASSERT_TRUE(WriteTestPng(kReference, drawn));
    }
    cImage expected;
    ASSERT_TRUE(ReadTestPng(kReference, expected)) << kReference;
    ASSERT_EQ(expected.GetChannels(), 3);
    ASSERT_EQ(expected.GetWidth(), drawn.GetWidth());
    ASSERT_EQ(expected.GetHeight(), drawn.GetHeight());
    int differing = 0;
    int firstX = -1, firstY = -1;
    for (int y = 0; y < drawn.GetHeight(); ++y) {
        for (int x = 0; x < drawn.GetWidth(); ++x) {
            const uint8_t* a = drawn.GetPixelAt(x, y);
            const uint8_t* b = expected.GetPixelAt(x, y);
            if (a[0] != b[0] || a[1] != b[1] || a[2] != b[2]) {
                if (differing++ == 0) {
                    firstX = x;
                    firstY = y;
                }
            }
        }
    }
    EXPECT_EQ(differing, 0) << "first differing pixel at " << firstX << "," << firstY;
}

}  // namespace
