/*
 * Tests cCanvas drawing onto its own pixels: placing an image by anchor, at its position plus an
 * offset, as a part or as a mask; when opacity and blend mode come from the image and when from
 * the call; fills under a mode; and text drawn with a font and colour set through static calls.
 * Because those text settings are static, each text test sets them before drawing rather than
 * relying on an earlier test. InkBox, the bounds of all nonzero bytes, is how most tests see where
 * something landed.
 */
#include "graphics/canvas.h"

#include "graphics/font_rasterizer.h"
#include "platform/text/font_service.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// Both SetTextFont and the checking rasterizer must be able to load this font for the text tests
// to pass.
constexpr const char* kGothic = "ＭＳ ゴシック";

// A 1-channel image of w x h pixels of the value v, at (x, y).
cImage Solid(int w, int h, uint8_t v, int x = 0, int y = 0)
{
    cImage image;
    EXPECT_TRUE(image.Create(1, w, h));
    std::fill_n(image.GetPixels(), image.GetByteSize(), v);
    image.SetPosition(x, y);
    return image;
}

struct Box {
    // Left and top start above any coordinate and right and bottom below, so the first inked pixel
    // sets all four; right still below zero means nothing was found.
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;  // inclusive
    bool Empty() const { return right < 0; }
};

// Where the canvas holds anything but zero bytes.
Box InkBox(const cImage& canvas)
{
    Box box;
    const int channels = canvas.GetChannels();
    for (int y = 0; y < canvas.GetHeight(); ++y) {
        for (int x = 0; x < canvas.GetWidth(); ++x) {
            const uint8_t* p = canvas.GetPixelAt(x, y);
            bool ink = false;
            for (int c = 0; c < channels; ++c) {
                ink |= p[c] != 0;
            }
            if (ink) {
                box.left = std::min(box.left, x);
                box.top = std::min(box.top, y);
                box.right = std::max(box.right, x);
                box.bottom = std::max(box.bottom, y);
            }
        }
    }
    return box;
}

std::vector<uint8_t> Bytes(const cImage& image)
{
    return std::vector<uint8_t>(image.GetPixels(), image.GetPixels() + image.GetByteSize());
}

// Anchor 0 puts the top-left on the point, 1 the right edge (400 − 100 = 300), 2 the centre (400 −
// 50), 3 the bottom (300 − 51 = 249) and 6 the middle, where 51 / 2 rounds down to 25; 4, 5, 7 and
// 8 combine these. 0x108 places like 8, while 9, −1 and 0x1FF place like 0.
TEST(Canvas, AnchoredDrawingPutsTheNamedPointOfTheImageOnTheGivenPoint)
{
    struct Case {
        int32_t anchor;
        int left, top;
    };
    // A 100 x 51 image at (400, 300); its own position is ignored.
    const Case cases[] = {
        {0, 400, 300},   {1, 300, 300},   {2, 350, 300},   {3, 400, 249},   {4, 300, 249},
        {5, 350, 249},   {6, 400, 275},   {7, 300, 275},   {8, 350, 275},   {9, 400, 300},
        {-1, 400, 300},  {0x108, 350, 275}, {0x1FF, 400, 300},
    };
    cImage image = Solid(100, 51, 200, 7, 9);
    for (const Case& c : cases) {
        cCanvas canvas;
        ASSERT_TRUE(canvas.Create(1, 800, 600));
        EXPECT_TRUE(canvas.DrawAnchored(image, 400, 300, c.anchor));
        const Box box = InkBox(canvas);
        EXPECT_EQ(box.left, c.left) << c.anchor;
        EXPECT_EQ(box.top, c.top) << c.anchor;
        EXPECT_EQ(box.right, c.left + 99) << c.anchor;
        EXPECT_EQ(box.bottom, c.top + 50) << c.anchor;
    }
}

// A 4 x 2 image at (5, 6): Draw uses that position, the offset calls add to it, DrawPart puts a 2
// x 1 piece at the given point regardless of it, and DrawMask with offset (10, 0) covers columns
// 15 to 18.
TEST(Canvas, DrawsAtTheImagePositionPlusOffsetOrAPart)
{
    struct Case {
        const char* what;
        bool (*draw)(cCanvas&, cImage&);
        Box expected;
    };
    const Case cases[] = {
        {"own place", [](cCanvas& c, cImage& i) { return c.Draw(i); }, {5, 6, 8, 7}},
        {"offset", [](cCanvas& c, cImage& i) { return c.DrawOffset(i, -2, 10); }, {3, 16, 6, 17}},
        {"offset, opaque", [](cCanvas& c, cImage& i) { return c.DrawOffsetOpacity(i, 1, 1, 255); }, {6, 7, 9, 8}},
        {"part", [](cCanvas& c, cImage& i) { return c.DrawPart(i, 20, 21, 2, 1, 1, 1); }, {20, 21, 21, 21}},
        {"mask", [](cCanvas& c, cImage& i) { return c.DrawMask(i, RgbColor{9, 9, 9}, 10, 0); }, {15, 6, 18, 7}},
        {"mask, sized", [](cCanvas& c, cImage& i) { return c.DrawMask(i, RgbColor{9, 9, 9}, 0, 0, 2, 1); }, {5, 6, 6, 6}},
    };
    for (const Case& c : cases) {
        cImage image = Solid(4, 2, 255, 5, 6);
        cCanvas canvas;
        ASSERT_TRUE(canvas.Create(1, 32, 32));
        EXPECT_TRUE(c.draw(canvas, image)) << c.what;
        const Box box = InkBox(canvas);
        EXPECT_EQ(box.left, c.expected.left) << c.what;
        EXPECT_EQ(box.top, c.expected.top) << c.what;
        EXPECT_EQ(box.right, c.expected.right) << c.what;
        EXPECT_EQ(box.bottom, c.expected.bottom) << c.what;
    }
}

// The image is reused across steps, so each step resets the opacity or mode it needs; the last
// checks show DrawOffsetOpacity drew at offset (2, 2) with opacity 255 despite the image's own 0.
TEST(Canvas, DrawingUsesTheImageOpacityAndModeUnlessGivenOne)
{
    cImage image = Solid(4, 4, 255);
    cCanvas canvas;
    ASSERT_TRUE(canvas.Create(1, 8, 8));
    // Transparent, not drawn, or without pixels: nothing changes and the result is true.
    EXPECT_TRUE(canvas.DrawOpacity(image, 0));
    cImage empty;
    EXPECT_TRUE(canvas.Draw(empty));
    image.SetOpacity(0);
    EXPECT_TRUE(canvas.Draw(image));
    EXPECT_TRUE(canvas.DrawOffset(image, 1, 1));
    image.SetOpacity(255);
    image.SetBlendMode(kBlendNone);
    EXPECT_TRUE(canvas.Draw(image));
    EXPECT_TRUE(InkBox(canvas).Empty());
    // A mode code that names no mode fails.
    image.SetBlendMode(static_cast<BlendMode>(5));
    EXPECT_FALSE(canvas.Draw(image));
    EXPECT_FALSE(canvas.DrawAnchored(image, 0, 0, 0));
    EXPECT_TRUE(InkBox(canvas).Empty());
    // A given opacity overrides the image's own.
    image.SetBlendMode(kBlendNormal);
    image.SetOpacity(0);
    EXPECT_TRUE(canvas.DrawOffsetOpacity(image, 2, 2, 255));
    EXPECT_EQ(*canvas.GetPixelAt(2, 2), 255);
    EXPECT_EQ(*canvas.GetPixelAt(1, 1), 0);
}

// Canvas bytes are blue first: colour {200, 100, 50} reads back 50 at index 0 and 200 at index 2,
// and the untouched corner keeps the fill's 10 at index 2.
TEST(Canvas, FillsFollowTheirMode)
{
    const RgbColor colour{200, 100, 50};
    cCanvas plain, viaMode, untouched;
    for (cCanvas* c : {&plain, &viaMode, &untouched}) {
        ASSERT_TRUE(c->Create(3, 6, 4));
        c->Fill(RgbColor{10, 20, 30});
    }
    EXPECT_TRUE(plain.FillRect(colour, 1, 1, 3, 2));
    EXPECT_TRUE(viaMode.FillRectBlend(colour, kBlendNormal, 1, 1, 3, 2));
    EXPECT_EQ(Bytes(plain), Bytes(viaMode));
    EXPECT_EQ(plain.GetPixelAt(1, 1)[0], 50);
    EXPECT_EQ(plain.GetPixelAt(1, 1)[2], 200);
    EXPECT_EQ(plain.GetPixelAt(0, 0)[2], 10);

    // Mode none, multiply by white and a refused mode must all leave these bytes as they were;
    // multiply by black then zeroes every byte, which InkBox reports as empty.
    const std::vector<uint8_t> before = Bytes(untouched);
    EXPECT_TRUE(untouched.FillRectBlend(colour, kBlendNone, 0, 0, 6, 4));
    EXPECT_TRUE(untouched.FillBlend(RgbColor{255, 255, 255}, kBlendMultiply));  // times white: no change
    EXPECT_EQ(Bytes(untouched), before);
    EXPECT_FALSE(untouched.FillBlend(colour, static_cast<BlendMode>(5)));
    EXPECT_TRUE(untouched.FillBlend(RgbColor{0, 0, 0}, kBlendMultiply));
    EXPECT_TRUE(InkBox(untouched).Empty());
}

TEST(Canvas, TextNeedsAFont)
{
    cCanvas canvas;
    ASSERT_TRUE(canvas.Create(1, 64, 32));
    // A font that cannot be made leaves none.
    EXPECT_FALSE(cCanvas::SetTextFont(kGothic, platform::kMaxFontHeight + 1, false));
    // Once the oversized height has failed, drawing any character fails, while an empty string
    // still succeeds and leaves the canvas blank.
    EXPECT_FALSE(canvas.DrawText("あ", 0, 0));
    EXPECT_TRUE(canvas.DrawText("", 0, 0));
    EXPECT_TRUE(InkBox(canvas).Empty());
}

TEST(Canvas, TextIsPaintedInTheTextColourAndThePenFollowsTheAdvances)
{
    ASSERT_TRUE(cCanvas::SetTextFont(kGothic, 26, false));
    cCanvas::SetTextColor(RgbColor{200, 100, 50});
    cCanvas canvas;
    ASSERT_TRUE(canvas.Create(3, 120, 40));
    // A full-width black square, a half-width space, another square.
    ASSERT_TRUE(canvas.DrawText("■ ■", 10, 5));
    // A separate rasterizer set to the same font and height gives the reference mask to compare
    // against and the advances that place the second square.
    cFontRasterizer rasterizer;
    ASSERT_TRUE(rasterizer.SetFont(kGothic, 26, false));
    cFontImage square, space;
    ASSERT_TRUE(rasterizer.RenderGlyph(square, 0x81A1));
    ASSERT_TRUE(rasterizer.RenderGlyph(space, ' '));
    ASSERT_NE(square.GetPixels(), nullptr);

    const int secondX = 10 + square.GetAdvanceX() + space.GetAdvanceX();
    for (int x0 : {10, secondX}) {
        SCOPED_TRACE(x0);
        for (int y = 0; y < square.GetHeight(); ++y) {
            for (int x = 0; x < square.GetWidth(); ++x) {
                const uint8_t m = *square.GetPixelAt(x, y);
                const uint8_t* p = canvas.GetPixelAt(x0 + square.GetX() + x, 5 + square.GetY() + y);
                // Fully inked mask pixels must hold exactly the text colour in blue, green, red
                // order, and unmasked ones keep red 0; partial edge values are left unchecked.
                if (m == 255) {
                    ASSERT_EQ(p[0], 50);
                    ASSERT_EQ(p[1], 100);
                    ASSERT_EQ(p[2], 200);
                } else if (m == 0) {
                    ASSERT_EQ(p[2], 0);
                }
            }
        }
    }
    // Nothing between the squares: the space painted nothing.
    const Box box = InkBox(canvas);
    EXPECT_EQ(box.left, 10 + square.GetX());
    EXPECT_EQ(box.top, 5 + square.GetY());
    // From the end of the first square's advance up to the second square's first ink column, no
    // row has any red set.
    for (int x = 10 + square.GetAdvanceX(); x < secondX + square.GetX(); ++x) {
        for (int y = 0; y < 40; ++y) {
            ASSERT_EQ(canvas.GetPixelAt(x, y)[2], 0) << x << "," << y;
        }
    }
}

TEST(Canvas, TextStopsAtTheFirstCharacterTheFontCannotRender)
{
    ASSERT_TRUE(cCanvas::SetTextFont(kGothic, 20, false));
    cCanvas::SetTextColor(RgbColor{255, 255, 255});
    cCanvas whole, cut;
    ASSERT_TRUE(whole.Create(1, 100, 30));
    ASSERT_TRUE(cut.Create(1, 100, 30));
    // Drawing あ alone gives the bytes the failed call must match; the last check makes sure those
    // bytes hold ink, so the match is not between two blank canvases.
    ASSERT_TRUE(whole.DrawText("あ", 0, 0));
    // 0x81 0x20 is no character: "あ" stays drawn, "い" never is.
    EXPECT_FALSE(cut.DrawText("あ\x81\x20い", 0, 0));
    EXPECT_EQ(Bytes(cut), Bytes(whole));
    EXPECT_FALSE(InkBox(whole).Empty());
}

}  // namespace
