/*
 * Tests for the raster fill routines: FillClip's rectangle clipping, FillImage's solid fills in
 * one- to four-channel layouts, FillImageBlend with numeric blend codes, and DrawMaskColor's
 * mask-weighted colour drawing. Images are built with the raster_fixtures helpers and checked byte
 * for byte against expected pixels. Most tests are tables that pair an input rectangle or pixel
 * with the bytes expected afterwards. Several cases check that a clipped-away or refused call
 * leaves the destination untouched.
 */
#include "graphics/image.h"
#include "graphics/raster/fill.h"
#include "raster_fixtures.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace {

TEST(FillClip, CutsToTheImage)
{
    // Each case is an input rectangle, the expected return value, and the rectangle FillClip is
    // expected to leave in its in/out arguments for a 10 x 4 image.
    struct Case {
        int x, y, w, h;
        bool any;
        int cx, cy, cw, ch;
    };
    // {-2,0,5,1} loses two columns left of the image, which leaves x 0 and width 3. {8,3,10,10}
    // keeps 10 - 8 = 2 columns and 4 - 3 = 1 row. Rejected rectangles still have their arguments
    // rewritten: {10,0,1,1} keeps x 10 but gets width 0, and {INT_MIN,0,INT_MAX,1} ends with width
    // -1, which is INT_MIN + INT_MAX.
    const Case cases[] = {
        {-2, 0, 5, 1, true, 0, 0, 3, 1},
        {0, -1, 2, 3, true, 0, 0, 2, 2},
        {8, 3, 10, 10, true, 8, 3, 2, 1},
        {10, 0, 1, 1, false, 10, 0, 0, 1},
        {-5, 0, 5, 1, false, 0, 0, 0, 1},
        {0, 0, 0, 1, false, 0, 0, 0, 1},
        {INT_MIN, 0, INT_MAX, 1, false, 0, 0, -1, 1},
    };
    for (const Case& c : cases) {
        // These are copies because FillClip takes its rectangle by reference and changes it.
        int x = c.x, y = c.y, w = c.w, h = c.h;
        EXPECT_EQ(FillClip(x, y, w, h, 10, 4), c.any) << c.x << "," << c.y << " " << c.w << "x" << c.h;
        EXPECT_EQ((std::vector<int>{x, y, w, h}), (std::vector<int>{c.cx, c.cy, c.cw, c.ch}))
            << c.x << "," << c.y << " " << c.w << "x" << c.h;
    }
}

TEST(FillImage, WritesTheColourInEachLayout)
{
    const RgbColor white{255, 255, 255};
    const RgbColor colour{200, 100, 50};
    struct Case {
        int channels;
        RgbColor colour;
        std::vector<uint8_t> pixel;
    };
    // These are the expected bytes of every pixel. One channel holds the grey of the colour (254
    // for white). Two channels put 255 before that grey. Three channels hold the colour's
    // components in reverse order. Four channels put 255 before those reversed components.
    const Case cases[] = {
        {1, white, {254}},
        {2, white, {255, 254}},
        {3, colour, {50, 100, 200}},
        {4, white, {255, 255, 255, 255}},
        {4, colour, {255, 50, 100, 200}},
    };
    for (const Case& c : cases) {
        cImage image = MakeImage(c.channels, 3, 2);
        ASSERT_TRUE(FillImage(image, c.colour, 0, 0, 3, 2));
        // This walks the six pixels of the 3 x 2 image row by row: i % 3 is the column and i / 3
        // the row.
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(PixelBytes(image, i % 3, i / 3), c.pixel) << c.channels << " channels, pixel " << i;
        }
    }
}

TEST(FillImage, FillsOnlyTheClippedColumns)
{
    cImage image = MakeImage(1, 6, 2);
    // The rectangle at -2,1 of size 5x7 is cut to columns 0 to 2 of row 1 only, so row 0 and
    // columns 3 to 5 stay 0.
    ASSERT_TRUE(FillImage(image, RgbColor{255, 255, 255}, -2, 1, 5, 7));
    ExpectBytes(Bytes(image), {0, 0, 0, 0, 0, 0, 254, 254, 254, 0, 0, 0});
}

TEST(Fills, EmptyImagesFailAndEmptyRectanglesSucceed)
{
    cImage empty;
    const RgbColor red{255, 0, 0};
    // Both fill functions refuse an image with no pixels, whatever the rectangle.
    EXPECT_FALSE(FillImage(empty, red, 0, 0, 1, 1));
    EXPECT_FALSE(FillImageBlend(empty, red, kBlendMultiply, 0, 0, 1, 1));
    cImage image = FilledImage(3, 4, 4, {1, 2, 3});
    // None of these is an error: a rectangle wholly outside the image, one of zero width, or one
    // wholly to its left. Each call succeeds, and the first pixel keeps 1, 2, 3.
    EXPECT_TRUE(FillImage(image, red, 10, 10, 2, 2));
    EXPECT_TRUE(FillImageBlend(image, red, kBlendMultiply, 0, 0, 0, 3));
    EXPECT_TRUE(FillImageBlend(image, red, kBlendMultiply, -9, 0, 3, 3));
    EXPECT_EQ(PixelBytes(image, 0, 0), (std::vector<uint8_t>{1, 2, 3}));
}

TEST(FillImageBlend, KnownPixels)
{
    struct Case {
        const char* what;
        int channels;
        std::vector<uint8_t> pixel;
        RgbColor colour;
        int mode;
        std::vector<uint8_t> expected;
    };
    // Each case fills a whole 70 x 3 image of one pixel value and expects the same result
    // everywhere. With a white destination, the multiply case gives the colour back in reverse
    // byte order. The four-channel cases keep the first byte (17 and 0) while the other three take
    // the blended colour. In the two-channel case the first byte 9 is kept and the second becomes
    // 254.
    const Case cases[] = {
        {"multiply", 3, {255, 255, 255}, {200, 100, 60}, 4, {60, 100, 200}},
        {"negative", 3, {0, 100, 255}, {255, 255, 255}, 13, {254, 154, 1}},
        {"normal keeps alpha", 4, {17, 0, 0, 0}, {1, 2, 3}, 1, {17, 3, 2, 1}},
        {"multiply keeps alpha 0", 4, {0, 255, 255, 255}, {200, 100, 60}, 4, {0, 60, 100, 200}},
        {"grey destination", 2, {9, 255}, {255, 255, 255}, 4, {9, 254}},
    };
    for (const Case& c : cases) {
        cImage image = FilledImage(c.channels, 70, 3, c.pixel);  // wider than one colour piece
        ASSERT_TRUE(FillImageBlend(image, c.colour, BlendMode(c.mode), 0, 0, 70, 3)) << c.what;
        // The loop runs 210 = 70 x 3 times, so every pixel must match, not just those in the first
        // colour piece.
        for (int i = 0; i < 210; ++i) {
            ASSERT_EQ(PixelBytes(image, i % 70, i / 70), c.expected) << c.what << ", pixel " << i;
        }
    }
}

TEST(FillImageBlend, CodesWithoutAModeFailAndWriteNothing)
{
    // These codes are expected to name no blend mode, so the call must fail before changing any
    // byte.
    for (int mode : {0, 5, 16, 99}) {
        cImage image = FilledImage(4, 3, 3, {1, 2, 3, 4});
        const std::vector<uint8_t> before = Bytes(image);
        EXPECT_FALSE(FillImageBlend(image, RgbColor{9, 9, 9}, BlendMode(mode), 0, 0, 3, 3)) << mode;
        EXPECT_EQ(Bytes(image), before) << mode;
    }
}

// A 10-wide mask is drawn at x -3 with width 10 into an 8-wide image. Only columns 0 to 6 receive
// mask values, and column 7 stays 0.
TEST(DrawMaskColor, NegativePositionCutsTheMask)
{
    cImage mask = MakeImage(1, 10, 1, {0, 10, 20, 30, 40, 50, 60, 70, 80, 255});
    cImage dst = MakeImage(1, 8, 1);
    ASSERT_TRUE(DrawMaskColor(dst, mask, RgbColor{255, 255, 255}, -3, 0, 10, 1));
    // Grey of white is 254; mask columns 3 to 9 land in columns 0 to 6.
    ExpectBytes(Bytes(dst), {30, 40, 50, 60, 70, 80, 254, 0});
}

TEST(DrawMaskColor, KnownPixels)
{
    struct Case {
        const char* what;
        int dc;
        std::vector<uint8_t> dst;
        int mc;
        std::vector<uint8_t> mask;
        std::vector<uint8_t> expected;
    };
    const RgbColor colour{200, 100, 50};
    // Each case draws colour 200,100,50 through a 1 x 1 mask. A two-channel mask takes its
    // intensity from the second byte and ignores the first. Onto four channels, the first byte
    // becomes the mask intensity (128, 0 or 255) and the other three take the full colour, even at
    // intensity 0. Onto three channels, intensity 0 leaves the pixel as it was. A white
    // three-channel mask gives 199, not 200, in the last byte, and a one-channel destination gets
    // 123.
    const Case cases[] = {
        {"2-channel mask uses grey", 3, {0, 0, 0}, 2, {0, 255}, {50, 100, 200}},
        {"2-channel mask ignores alpha", 3, {7, 7, 7}, 2, {255, 0}, {7, 7, 7}},
        {"transparent destination", 4, {0, 1, 2, 3}, 1, {128}, {128, 50, 100, 200}},
        {"intensity 0 onto transparent", 4, {0, 1, 2, 3}, 1, {0}, {0, 50, 100, 200}},
        {"intensity 0 onto colour", 3, {1, 2, 3}, 1, {0}, {1, 2, 3}},
        {"full intensity", 4, {30, 1, 2, 3}, 1, {255}, {255, 50, 100, 200}},
        {"colour mask intensity", 3, {0, 0, 0}, 3, {255, 255, 255}, {50, 100, 199}},
        {"grey destination", 1, {0}, 1, {255}, {123}},
    };
    for (const Case& c : cases) {
        cImage dst = MakeImage(c.dc, 1, 1, c.dst);
        cImage mask = MakeImage(c.mc, 1, 1, c.mask);
        ASSERT_TRUE(DrawMaskColor(dst, mask, colour, 0, 0, 1, 1)) << c.what;
        EXPECT_EQ(Bytes(dst), c.expected) << c.what;
    }
}

TEST(DrawMaskColor, EmptyImagesFailAndEmptyRectanglesSucceed)
{
    cImage empty;
    cImage image = MakeImage(3, 2, 2);
    cImage mask = FilledImage(1, 2, 2, {255});
    // A missing destination or a missing mask fails. A rectangle at 5,5 (past the 2 x 2 image) or
    // at -2 with width 2 (wholly to its left) succeeds and draws nothing, so all 12 bytes (3
    // channels x 2 x 2) stay 0.
    EXPECT_FALSE(DrawMaskColor(empty, mask, RgbColor{}, 0, 0, 2, 2));
    EXPECT_FALSE(DrawMaskColor(image, empty, RgbColor{}, 0, 0, 2, 2));
    EXPECT_TRUE(DrawMaskColor(image, mask, RgbColor{1, 1, 1}, 5, 5, 2, 2));
    EXPECT_TRUE(DrawMaskColor(image, mask, RgbColor{1, 1, 1}, -2, 0, 2, 2));
    EXPECT_EQ(Bytes(image), std::vector<uint8_t>(12, 0));
}

}  // namespace
