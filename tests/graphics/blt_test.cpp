/*
 * Exercises the raster blit layer from clipping to finished pixels. ClipBlt trims a rectangle in
 * place against both images, the four routine lookups take a pair code of destination and source
 * channel counts, and BltImage decides from mode, opacity and empty images before drawing
 * anything. Its output is then pinned to exact bytes per blend mode, to the clipped rectangle
 * only, and to overlapping copies inside one image. Each test builds fresh images through the
 * raster fixtures, so no test depends on another's state.
 */
#include "graphics/image.h"
#include "graphics/raster/blt.h"
#include "graphics/raster/transfer.h"
#include "raster_fixtures.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <vector>

namespace {

// ClipBlt trims against a 20 x 10 destination and a 12 x 8 source. In the first case the source
// starts 3 columns left of its edge, so those columns are dropped on both sides: dx 5 becomes 8, w
// 6 becomes 3 and sx becomes 0. In the fifth, w 50 shrinks to 20 − 15 = 5, while h 50 shrinks to
// the source's 8, the nearer bottom.
TEST(ClipBlt, CutsToBothImages)
{
    struct Case {
        int dx, dy, w, h, sx, sy;  // in
        bool any;
        int cdx, cdy, cw, ch, csx, csy;  // out
    };
    // Destination 20 x 10, source 12 x 8.
    const Case cases[] = {
        {5, 1, 6, 2, -3, 0, true, 8, 1, 3, 2, 0, 0},  // negative source x moves the destination
        {-2, 0, 6, 2, 4, 0, true, 0, 0, 4, 2, 6, 0},  // negative destination x skips source columns
        {0, -3, 4, 6, 0, 1, true, 0, 0, 4, 3, 0, 4},
        {1, 2, 4, 4, 0, -1, true, 1, 3, 4, 3, 0, 0},
        {15, 0, 50, 50, 0, 0, true, 15, 0, 5, 8, 0, 0},  // the destination's edge is nearer
        {0, 0, 50, 50, 9, 0, true, 0, 0, 3, 8, 9, 0},    // the source's edge is nearer
        {20, 0, 4, 4, 0, 0, false, 20, 0, 0, 4, 0, 0},
        {0, 0, 4, 4, 12, 0, false, 0, 0, 0, 4, 12, 0},
        {-4, 0, 4, 4, 0, 0, false, 0, 0, 0, 4, 4, 0},
        {0, 0, 0, 4, 0, 0, false, 0, 0, 0, 4, 0, 0},
        {0, 0, 4, -1, 0, 0, false, 0, 0, 4, -1, 0, 0},
    };
    // ClipBlt writes through its six references, so each case works on copies and compares all six
    // afterwards; the last case shows a rejected height of −1 is left as given.
    for (const Case& c : cases) {
        int dx = c.dx, dy = c.dy, w = c.w, h = c.h, sx = c.sx, sy = c.sy;
        EXPECT_EQ(ClipBlt(dx, dy, w, h, sx, sy, 20, 10, 12, 8), c.any)
            << c.dx << "," << c.dy << " " << c.w << "x" << c.h << " from " << c.sx << "," << c.sy;
        EXPECT_EQ((std::vector<int>{dx, dy, w, h, sx, sy}),
                  (std::vector<int>{c.cdx, c.cdy, c.cw, c.ch, c.csx, c.csy}))
            << c.dx << "," << c.dy << " " << c.w << "x" << c.h << " from " << c.sx << "," << c.sy;
    }
}

// Sums such as INT_MAX + INT_MAX must not wrap into a plausible rectangle. The third call still
// clips normally: dx −10 skips 10 source columns, giving dx 0, sx 10, width min(100, 100 − 10) =
// 90 and height 100.
TEST(ClipBlt, ExtremeValuesDoNotWrap)
{
    int dx = INT_MAX, dy = 0, w = INT_MAX, h = 5, sx = INT_MIN, sy = 0;
    EXPECT_FALSE(ClipBlt(dx, dy, w, h, sx, sy, 100, 100, 100, 100));
    dx = INT_MIN, dy = INT_MIN, w = INT_MAX, h = INT_MAX, sx = 0, sy = 0;
    EXPECT_FALSE(ClipBlt(dx, dy, w, h, sx, sy, 100, 100, 100, 100));
    dx = -10, dy = 0, w = INT_MAX, h = INT_MAX, sx = 0, sy = 0;
    ASSERT_TRUE(ClipBlt(dx, dy, w, h, sx, sy, 100, 100, 100, 100));
    EXPECT_EQ((std::vector<int>{dx, dy, w, h, sx, sy}), (std::vector<int>{0, 0, 90, 100, 10, 0}));
}

TEST(PairCode, SixteenCodesSelectRoutines)
{
    for (int dc = 0; dc <= 15; ++dc) {
        for (int sc = 0; sc <= 15; ++sc) {
            // Destination count in the high nibble, source count in the low. Going through uint8_t
            // keeps the bit pattern, so destination counts of 8 or more arrive as negative codes,
            // e.g. 15 and 15 give 0xFF, which is −1, and must still find no routine.
            const int8_t code = int8_t(uint8_t(dc << 4 | sc));
            const bool valid = dc >= 1 && dc <= 4 && sc >= 1 && sc <= 4;
            EXPECT_EQ(FindCopyRoutine(code) != nullptr, valid) << dc << "<-" << sc;
            EXPECT_EQ(FindOpacityRoutine(code) != nullptr, valid) << dc << "<-" << sc;
            EXPECT_EQ(FindBlendRoutine(code) != nullptr, valid) << dc << "<-" << sc;
            EXPECT_EQ(FindBlendOpacityRoutine(code) != nullptr, valid) << dc << "<-" << sc;
        }
    }
    cImage four = MakeImage(4, 1, 1);
    cImage two = MakeImage(2, 1, 1);
    EXPECT_EQ(ChannelPairCode(four, two), 0x42);
    EXPECT_EQ(ChannelPairCode(two, four), 0x24);
}

// A default image and one whose Create failed on a zero width both count as not ready.
TEST(IsImageReady, OnlyImagesWithPixels)
{
    cImage empty;
    EXPECT_FALSE(IsImageReady(empty));
    cImage zero;
    EXPECT_FALSE(zero.Create(3, 0, 600));
    EXPECT_FALSE(IsImageReady(zero));
    EXPECT_TRUE(IsImageReady(MakeImage(1, 1, 1)));
}

// What BltImage reports and whether it draws, for the paths that decide before any pixel.
TEST(BltImage, DecidesBeforeDrawing)
{
    struct Case {
        const char* what;
        int mode, opacity;
        bool result, draws;
    };
    // Opacity 0 or below returns true without drawing even beside unknown modes such as 5 or 16,
    // so opacity is decided first; mode 0 also returns true without drawing, while unknown modes
    // with positive opacity fail.
    const Case cases[] = {
        {"normal", 1, 255, true, true},
        {"mode 0", 0, 255, true, false},
        {"mode 5", 5, 255, false, false},
        {"mode 5 with opacity", 5, 100, false, false},
        {"mode 16", 16, 1, false, false},
        {"mode 255", 255, 200, false, false},
        {"opacity 0", 1, 0, true, false},
        {"opacity -5 with mode 5", 5, -5, true, false},
        {"opacity 0 with mode 16", 16, 0, true, false},
        {"mode 0 with opacity 7", 0, 7, true, false},
    };
    for (const Case& c : cases) {
        cImage dst = FilledImage(3, 4, 4, {10, 20, 30});
        const std::vector<uint8_t> before = Bytes(dst);
        cImage src = FilledImage(3, 4, 4, {200, 201, 202});
        EXPECT_EQ(BltImage(dst, src, BlendMode(c.mode), 0, 0, 4, 4, 0, 0, c.opacity), c.result)
            << c.what;
        EXPECT_EQ(Bytes(dst) != before, c.draws) << c.what;
    }
}

TEST(BltImage, ImagesWithoutPixelsDrawNothing)
{
    cImage empty;
    cImage dst = FilledImage(4, 3, 3, {1, 2, 3, 4});
    const std::vector<uint8_t> before = Bytes(dst);
    EXPECT_TRUE(BltImage(dst, empty, kBlendNormal, 0, 0, 3, 3, 0, 0, 255));
    EXPECT_TRUE(BltImage(empty, dst, kBlendMultiply, 0, 0, 3, 3, 0, 0, 255));
    EXPECT_EQ(Bytes(dst), before);
}

// The source pixels have alpha 128 and 30 (the first byte of each), so any scaling by opacity
// would show. a and b go through the same two draws, so their bytes must match after each: 300 and
// 1000 both act as 255.
TEST(BltImage, OpacityAbove255ActsAsOpaque)
{
    cImage src = MakeImage(4, 2, 1, {128, 255, 0, 9, 30, 1, 2, 3});
    cImage a = FilledImage(3, 2, 1, {50, 60, 70});
    cImage b = FilledImage(3, 2, 1, {50, 60, 70});
    ASSERT_TRUE(BltImage(a, src, kBlendNormal, 0, 0, 2, 1, 0, 0, 300));
    ASSERT_TRUE(BltImage(b, src, kBlendNormal, 0, 0, 2, 1, 0, 0, 255));
    EXPECT_EQ(Bytes(a), Bytes(b));
    ASSERT_TRUE(BltImage(a, src, kBlendScreen, 0, 0, 2, 1, 0, 0, 1000));
    ASSERT_TRUE(BltImage(b, src, kBlendScreen, 0, 0, 2, 1, 0, 0, 255));
    EXPECT_EQ(Bytes(a), Bytes(b));
}

// Single pixels drawn at full or partial opacity: the rules' own example values.
TEST(BltImage, KnownPixels)
{
    struct Case {
        const char* what;
        int dc;
        std::vector<uint8_t> dst;
        int sc;
        std::vector<uint8_t> src;
        int mode, opacity;
        std::vector<uint8_t> expected;
    };
    // In 2- and 4-channel pixels alpha comes first. Opaque white lands as 254 both from 4 channels
    // onto 3 and from 3 onto grey. The alpha union gives 222, matching 200 + 100 − 200 × 100 / 255
    // ≈ 221.6 rounded; add at opacity 128 gives 200 + 100 × 128 / 255 ≈ 250; a grey source at
    // opacity 77 onto alpha 0 sets alpha 77 and copies 90 into all three colours.
    const Case cases[] = {
        {"3<-4 opaque white over black", 3, {0, 0, 0}, 4, {255, 255, 255, 255}, 1, 255, {254, 254, 254}},
        {"3<-4 opaque black over white", 3, {255, 255, 255}, 4, {255, 0, 0, 0}, 1, 255, {0, 0, 0}},
        {"3<-4 transparent", 3, {9, 99, 199}, 4, {0, 1, 2, 3}, 1, 255, {9, 99, 199}},
        {"4<-4 onto alpha 0 copies", 4, {0, 9, 9, 9}, 4, {100, 1, 2, 3}, 1, 255, {100, 1, 2, 3}},
        {"4<-4 alpha union", 4, {200, 0, 0, 0}, 4, {100, 255, 255, 255}, 1, 255, {222, 100, 100, 100}},
        {"4<-1 with opacity onto alpha 0", 4, {0, 5, 6, 7}, 1, {90}, 1, 77, {77, 90, 90, 90}},
        {"1<-3 white", 1, {3}, 3, {255, 255, 255}, 1, 255, {254}},
        {"2<-2 onto transparent", 2, {0, 0}, 2, {128, 255}, 1, 255, {128, 255}},
        {"2<-2 with opacity 254", 2, {0, 0}, 2, {128, 255}, 1, 254, {127, 255}},
        {"2<-2 onto opaque", 2, {255, 0}, 2, {128, 255}, 1, 255, {255, 128}},
        {"4<-3 sets alpha", 4, {0, 1, 1, 1}, 3, {10, 20, 30}, 1, 255, {255, 10, 20, 30}},
        {"multiply by white 3", 3, {10, 128, 250}, 3, {255, 255, 255}, 4, 255, {10, 128, 250}},
        {"multiply by white 1", 3, {10, 128, 250}, 1, {255}, 4, 255, {10, 128, 250}},
        {"screen with black", 4, {7, 10, 128, 250}, 3, {0, 0, 0}, 6, 255, {7, 10, 128, 250}},
        {"white counts 254 on grey", 1, {255}, 3, {255, 255, 255}, 4, 255, {254}},
        {"negative", 3, {0, 100, 255}, 3, {255, 255, 255}, 13, 255, {254, 154, 1}},
        {"blend keeps alpha 0", 4, {0, 100, 100, 100}, 3, {50, 50, 50}, 2, 255, {0, 150, 150, 150}},
        {"add with opacity 128", 3, {200, 200, 200}, 3, {100, 100, 100}, 2, 128, {250, 250, 250}},
    };
    for (const Case& c : cases) {
        cImage dst = MakeImage(c.dc, 1, 1, c.dst);
        cImage src = MakeImage(c.sc, 1, 1, c.src);
        ASSERT_TRUE(BltImage(dst, src, BlendMode(c.mode), 0, 0, 1, 1, 0, 0, c.opacity)) << c.what;
        EXPECT_EQ(Bytes(dst), c.expected) << c.what;
    }
}

// Mode 5 is skipped because BltImage refuses it. The source has alpha 0 but nonzero colour bytes,
// so any mode that used colour without alpha would alter the destination, with 3 or 4 channels.
TEST(BltImage, TransparentSourceLeavesEveryBlendModeUnchanged)
{
    for (int mode = 2; mode <= 15; ++mode) {
        if (mode == 5) {
            continue;
        }
        for (int dc : {3, 4}) {
            cImage dst = FilledImage(dc, 9, 2, {77, 10, 128, 250});
            const std::vector<uint8_t> before = Bytes(dst);
            cImage src = FilledImage(4, 9, 2, {0, 255, 1, 128});
            ASSERT_TRUE(BltImage(dst, src, BlendMode(mode), 0, 0, 9, 2, 0, 0, 255));
            EXPECT_EQ(Bytes(dst), before) << "mode " << mode << " onto " << dc;
        }
    }
}

// Only the clipped rectangle of the destination changes.
TEST(BltImage, WritesOnlyTheClippedRectangle)
{
    // Tracing the clip: dx −2 starts the source at column 2, the 5-wide source then allows only 3
    // columns, and dy 1 leaves 4 − 1 = 3 destination rows, so only rows 1 to 3 change.
    cImage dst = FilledImage(3, 10, 4, {1, 1, 1});
    cImage src = FilledImage(3, 5, 5, {9, 9, 9});
    ASSERT_TRUE(BltImage(dst, src, kBlendNormal, -2, 1, 6, 9, 0, 0, 255));
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 10; ++x) {
            const bool inside = x < 3 && y >= 1;  // columns 0-2 from source columns 2-4
            EXPECT_EQ(PixelBytes(dst, x, y)[0], inside ? 9 : 1) << x << "," << y;
        }
    }
}

// Copying inside one image gives what a copy from an untouched snapshot gives, in every
// direction, for rows longer than the piece the overlap path buffers.
TEST(BltImage, OverlappingRectanglesOfOneImage)
{
    struct Case {
        int dx, dy, sx, sy;
    };
    const Case cases[] = {
        {3, 0, 0, 0}, {0, 0, 3, 0}, {1, 1, 0, 0}, {0, 0, 1, 1}, {0, 2, 5, 0},
        {5, 0, 0, 2}, {0, 0, 0, 0}, {300, 0, 0, 0}, {0, 0, 299, 0}, {7, 0, 0, 0},
    };
    const struct {
        int channels, mode, opacity;
    } kinds[] = {{3, 1, 255}, {4, 1, 255}, {4, 1, 90}, {3, 6, 255}, {1, 1, 255}, {4, 12, 200}};
    for (const auto& kind : kinds) {
        for (const Case& c : cases) {
            cImage image = MakeImage(kind.channels, 700, 6);
            // The pattern i × 7 + i / 13 makes neighbouring bytes differ, so reading a byte that
            // was already overwritten shows up in the result.
            for (int i = 0; i < image.GetByteSize(); ++i) {
                image.GetPixels()[i] = uint8_t(i * 7 + i / 13);
            }
            cImage expected;
            ASSERT_TRUE(expected.DeepCopy(image));
            cImage snapshot;
            ASSERT_TRUE(snapshot.DeepCopy(image));
            // Taking the larger of dx and sx keeps both rectangles inside the 700 columns; with dy
            // and sy at most 2 and height 4, both fit the 6 rows as well.
            const int w = 690 - (c.dx > c.sx ? c.dx : c.sx);
            ASSERT_TRUE(BltImage(expected, snapshot, BlendMode(kind.mode), c.dx, c.dy, w, 4, c.sx,
                                 c.sy, kind.opacity));
            cImage sharer(image);  // another holder of the same pixels
            ASSERT_TRUE(BltImage(image, sharer, BlendMode(kind.mode), c.dx, c.dy, w, 4, c.sx, c.sy,
                                 kind.opacity));
            // Set after both draws, the trace labels only the comparison that follows.
            SCOPED_TRACE(testing::Message() << kind.channels << " channels, mode " << kind.mode
                                            << ", to " << c.dx << "," << c.dy << " from " << c.sx
                                            << "," << c.sy);
            ExpectBytes(Bytes(image), Bytes(expected));
        }
    }
}

}  // namespace
