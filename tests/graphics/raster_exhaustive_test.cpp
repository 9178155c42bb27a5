/*
 * Checks the fast raster routines pixel by pixel against the scalar model in raster_model.h. Each
 * test builds a before image, deep-copies it, runs one routine on the copy, then lets ExpectModel
 * apply the model to a copy of each before pixel and compare it with the result. The fixture
 * parameter turns the wide routines off or on for the whole test, and TearDown turns them back on.
 * The cases cover every channel pair from 1 to 4, the listed modes and several opacities, then
 * runs of clear and opaque pixels, and finally random clipped rectangles.
 */
#include "graphics/image.h"
#include "graphics/raster/blt.h"
#include "graphics/raster/fill.h"
#include "graphics/raster/transfer.h"
#include "raster_model.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <sstream>
#include <string>

// Every fast routine against the model: destination bytes run along x and source bytes along y,
// each channel through its own permutation, so every (destination, source) byte pair meets in
// every channel of a 256 x 256 image. Alpha bytes come from a hash with many 0 and 255 values,
// which spreads the weights over all values.
namespace {

// With 256 columns and 256 rows, x and y each take every byte value once, so every destination
// byte meets every source byte.
constexpr int kSide = 256;
// Fourteen modes. RectanglesAnywhereMatchTheModel picks an index from 0 to 13, so that range must
// change if this list does.
const int kModes[] = {1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};

uint8_t Permute(int value, int channel)
{
    // (2 * channel + 1) * 37 is odd, so multiplying by it modulo 256 is a bijection, and adding
    // channel * 91 keeps it one. For example, channel 1 maps 1 to 111 + 91 = 202.
    return uint8_t((value * (2 * channel + 1) * 37 + channel * 91) & 255);
}

uint8_t AlphaAt(int x, int y, uint32_t seed)
{
    uint32_t h = (uint32_t(x) * 0x9E3779B1u) ^ (uint32_t(y) * 0x85EBCA77u) ^ seed;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    // One eighth of the hashes give 0 and one eighth give 255. The rest take bits 20 to 27 of the
    // hash.
    switch (h % 8) {
    case 0: return 0;
    case 1: return 255;
    default: return uint8_t(h >> 20);
    }
}

// Colour bytes from `along` (x or y), alpha from the hash.
cImage MakePattern(int channels, bool alongX, uint32_t seed)
{
    cImage image;
    EXPECT_TRUE(image.Create(channels, kSide, kSide));
    // For 2 and 4 channels, byte 0 is alpha and the colour bytes follow. Images with 1 or 3
    // channels are colour only.
    bool alpha = channels == 2 || channels == 4;
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            uint8_t* p = image.GetPixelAt(x, y);
            int c = 0;
            if (alpha) {
                p[c++] = AlphaAt(x, y, seed);
            }
            // k counts colour channels and c counts bytes, so each colour channel gets its own
            // permutation after any alpha byte.
            for (int k = 0; c < channels; ++k) {
                p[c++] = Permute(alongX ? x : y, k);
            }
        }
    }
    return image;
}

// Compares every pixel of `after` with the model applied to `before`; names the first few
// differences.
template <class Model>
void ExpectModel(const std::string& what, const cImage& before, const cImage& after,
                 const Model& model)
{
    // expected holds at most four bytes, which matches the largest channel count. The model edits
    // this copy of the before pixel in place.
    const int dc = before.GetChannels();
    int failures = 0;
    // The failures < 4 test in both loops stops the scan after four bad pixels, so a broken
    // routine does not flood the log.
    for (int y = 0; y < before.GetHeight() && failures < 4; ++y) {
        for (int x = 0; x < before.GetWidth() && failures < 4; ++x) {
            uint8_t expected[4];
            std::memcpy(expected, before.GetPixelAt(x, y), size_t(dc));
            model(expected, x, y);
            const uint8_t* got = after.GetPixelAt(x, y);
            for (int k = 0; k < dc; ++k) {
                if (got[k] != expected[k]) {
                    ADD_FAILURE() << what << ": pixel (" << x << ", " << y << ") byte " << k
                                  << " is " << int(got[k]) << ", expected " << int(expected[k])
                                  << " (was " << int(before.GetPixelAt(x, y)[k]) << ")";
                    ++failures;
                    // Only the first differing byte of a pixel is reported, so each pixel counts
                    // once toward the limit.
                    break;
                }
            }
        }
    }
}

// Every comparison runs with the 128-bit routines and with the 256-bit ones (where the
// processor has them).
class RasterExhaustive : public testing::TestWithParam<bool> {
protected:
    // false limits the test to the 128-bit routines. true also allows the 256-bit ones.
    void SetUp() override { AllowWideRoutines(GetParam()); }
    // Restoring true means tests that run after this suite still have the wide routines allowed.
    void TearDown() override { AllowWideRoutines(true); }
};

INSTANTIATE_TEST_SUITE_P(Widths, RasterExhaustive, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                             // Names the two instances Narrow and Wide in the test output.
                             return info.param ? "Wide" : "Narrow";
                         });

std::string Describe(int dc, int sc, int mode, int opacity)
{
    std::ostringstream out;
    out << dc << "<-" << sc << " mode " << mode << " opacity " << opacity;
    return out.str();
}

TEST_P(RasterExhaustive, TransfersMatchTheModelForEveryPairModeAndOpacity)
{
    // 4 x 4 channel pairs, 14 modes and 3 opacities make 672 blits. The seeds 1 and 2 make the
    // destination and source alpha differ at the same pixel.
    const int opacities[] = {255, 128, 37};
    for (int dc = 1; dc <= 4; ++dc) {
        const cImage before = MakePattern(dc, true, 1);
        for (int sc = 1; sc <= 4; ++sc) {
            const cImage src = MakePattern(sc, false, 2);
            for (int mode : kModes) {
                for (int opacity : opacities) {
                    cImage after;
                    ASSERT_TRUE(after.DeepCopy(before));
                    ASSERT_TRUE(BltImage(after, src, BlendMode(mode), 0, 0, kSide, kSide, 0, 0,
                                         opacity));
                    ExpectModel(Describe(dc, sc, mode, opacity), before, after,
                                [&](uint8_t* d, int x, int y) {
                                    model::DrawPixel(d, dc, src.GetPixelAt(x, y), sc, mode,
                                                     opacity);
                                });
                }
            }
        }
    }
}

// BltImage never hands mode 1 to the blend transfers; called directly they keep alpha untouched.
TEST_P(RasterExhaustive, BlendTransfersOfModeOneMatchTheModel)
{
    for (int dc = 1; dc <= 4; ++dc) {
        const cImage before = MakePattern(dc, true, 3);
        for (int sc = 1; sc <= 4; ++sc) {
            const cImage src = MakePattern(sc, false, 4);
            // Destination channels go in the high nibble and source channels in the low one. For
            // example, dc 4 and sc 2 give 0x42. The largest code, 0x44, still fits in int8_t.
            const int8_t code = int8_t(dc << 4 | sc);
            for (int opacity : {255, 100}) {
                cImage after;
                ASSERT_TRUE(after.DeepCopy(before));
                // At full opacity the routine without an opacity argument is used. Otherwise the
                // opacity routine gets 100. The trailing 1 matches the mode 1 given to the model.
                bool ok = opacity == 255
                              ? FindBlendRoutine(code)(after.GetPixels(), src.GetPixels(), kSide,
                                                       kSide, kSide, kSide, 1)
                              : FindBlendOpacityRoutine(code)(after.GetPixels(), src.GetPixels(),
                                                              kSide, kSide, kSide, kSide, opacity,
                                                              1);
                ASSERT_TRUE(ok);
                ExpectModel(Describe(dc, sc, 1, opacity) + " blend family", before, after,
                            [&](uint8_t* d, int x, int y) {
                                // The final true makes the model treat mode 1 like the blend
                                // modes, so it leaves the alpha byte alone.
                                model::DrawPixel(d, dc, src.GetPixelAt(x, y), sc, 1, opacity, true);
                            });
            }
        }
    }
}

TEST_P(RasterExhaustive, MaskColourMatchesTheModel)
{
    const RgbColor colours[] = {{0, 0, 0}, {255, 255, 255}, {200, 100, 50}, {13, 140, 251}};
    for (int dc = 1; dc <= 4; ++dc) {
        const cImage before = MakePattern(dc, true, 5);
        for (int mc = 1; mc <= 4; ++mc) {
            const cImage mask = MakePattern(mc, false, 6);
            for (const RgbColor& colour : colours) {
                cImage after;
                ASSERT_TRUE(after.DeepCopy(before));
                ASSERT_TRUE(DrawMaskColor(after, mask, colour, 0, 0, kSide, kSide));
                // The model takes the colour in blue, green, red order, which is the reverse of
                // RgbColor's fields.
                const uint8_t bgr[3] = {colour.b, colour.g, colour.r};
                // The mode and opacity in the label are only for the message. The red value tells
                // the four colours apart.
                ExpectModel(Describe(dc, mc, 1, 255) + " mask colour " + std::to_string(colour.r),
                            before, after, [&](uint8_t* d, int x, int y) {
                                model::MaskPixel(d, dc, mask.GetPixelAt(x, y), mc, bgr);
                            });
            }
        }
    }
}

TEST_P(RasterExhaustive, BlendFillsMatchTheModel)
{
    const RgbColor colours[] = {{255, 255, 255}, {200, 100, 60}, {0, 128, 7}};
    for (int dc = 1; dc <= 4; ++dc) {
        const cImage before = MakePattern(dc, true, 7);
        // Rows differ only through alpha; every row is a different (x-run, colour) check.
        for (int mode : kModes) {
            for (const RgbColor& colour : colours) {
                cImage after;
                ASSERT_TRUE(after.DeepCopy(before));
                ASSERT_TRUE(FillImageBlend(after, colour, BlendMode(mode), 0, 0, kSide, kSide));
                const uint8_t bgr[3] = {colour.b, colour.g, colour.r};
                ExpectModel(Describe(dc, 3, mode, 255) + " fill", before, after,
                            [&](uint8_t* d, int, int) { model::DrawPixel(d, dc, bgr, 3, mode, 255, true); });
            }
        }
    }
}

// Sprites and glyphs come in runs: whole groups of pixels fully transparent or opaque, over
// destinations with runs of alpha 0. The routines take shortcuts there that must change nothing.
TEST_P(RasterExhaustive, RunsOfClearAndOpaquePixelsMatchTheModel)
{
    // Each pixel's bytes come from a linear congruential state. Byte k takes bits from 8 + 4k
    // upward.
    auto runs = [](int channels, uint32_t seed) {
        cImage image;
        EXPECT_TRUE(image.Create(channels, 96, 24));
        uint32_t x = seed;
        for (int i = 0; i < 96 * 24; ++i) {
            x = x * 1664525u + 1013904223u;
            // Every eight consecutive pixels share one run kind. The seed shifts the phase, so for
            // pixels 0 to 7 the destination (seed 1) is opaque while the source (seed 2) is mixed.
            // The width of 96 is 12 runs, so no run crosses a row.
            const int run = (i / 8 + int(seed)) % 3;  // eight pixels clear, opaque, or mixed
            uint8_t* p = image.GetPixels() + i * channels;
            for (int k = 0; k < channels; ++k) {
                p[k] = uint8_t(x >> (8 + 4 * k));
            }
            // Grey images get the runs too, so their only byte takes long stretches of 0 and 255.
            if (channels == 2 || channels == 4 || channels == 1) {
                p[0] = run == 0 ? 0 : run == 1 ? 255 : p[0];
            }
        }
        return image;
    };
    for (int dc = 1; dc <= 4; ++dc) {
        for (int sc = 1; sc <= 4; ++sc) {
            const cImage before = runs(dc, 1);
            const cImage src = runs(sc, 2);
            for (int mode : kModes) {
                for (int opacity : {255, 128}) {
                    cImage after;
                    ASSERT_TRUE(after.DeepCopy(before));
                    ASSERT_TRUE(BltImage(after, src, BlendMode(mode), 0, 0, 96, 24, 0, 0, opacity));
                    ExpectModel(Describe(dc, sc, mode, opacity) + " runs", before, after,
                                [&](uint8_t* d, int x, int y) {
                                    model::DrawPixel(d, dc, src.GetPixelAt(x, y), sc, mode, opacity);
                                });
                }
            }
            // After the blits, each channel pair also paints one colour through src used as a
            // mask.
            cImage after;
            ASSERT_TRUE(after.DeepCopy(before));
            const RgbColor colour{250, 5, 128};
            const uint8_t bgr[3] = {colour.b, colour.g, colour.r};
            ASSERT_TRUE(DrawMaskColor(after, src, colour, 0, 0, 96, 24));
            ExpectModel(Describe(dc, sc, 1, 255) + " mask runs", before, after,
                        [&](uint8_t* d, int x, int y) {
                            model::MaskPixel(d, dc, src.GetPixelAt(x, y), sc, bgr);
                        });
        }
    }
}

// Rectangles at odd places on images of odd sizes, partly outside either image: strides, row
// ends and clipping, with everything outside the clipped rectangle unchanged.
TEST_P(RasterExhaustive, RectanglesAnywhereMatchTheModel)
{
    // The fixed seed makes every round reproducible. The round number in the message identifies
    // it.
    std::mt19937 random(20240601);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    for (int round = 0; round < 600; ++round) {
        const int dc = pick(1, 4);
        const int sc = pick(1, 4);
        // Every third round uses mode 1 and every even round uses full opacity, so rounds
        // divisible by 6 test the plain mode 1 copies.
        const int mode = round % 3 == 0 ? 1 : kModes[pick(0, 13)];
        const int opacity = round % 2 == 0 ? 255 : pick(1, 254);
        cImage before;
        cImage src;
        ASSERT_TRUE(before.Create(dc, pick(1, 40), pick(1, 12)));
        ASSERT_TRUE(src.Create(sc, pick(1, 40), pick(1, 12)));
        for (cImage* image : {&before, &src}) {
            for (int i = 0; i < image->GetByteSize(); ++i) {
                // Every fifth byte is zero, so zero alpha and zero colour values turn up often.
                image->GetPixels()[i] = uint8_t(i % 5 == 0 ? 0 : pick(0, 255));
            }
        }
        // Negative offsets force clipping on the left and top, widths and heights of -2 to 0 give
        // empty rectangles, and large values run past the right and bottom edges.
        int dx = pick(-10, 40), dy = pick(-5, 12), w = pick(-2, 45), h = pick(-2, 14);
        int sx = pick(-10, 40), sy = pick(-5, 12);
        // Clip changes its arguments in place, so it works on long copies while BltImage still
        // gets the unclipped values.
        long cdx = dx, cdy = dy, cw = w, ch = h, csx = sx, csy = sy;
        const bool any = model::Clip(cdx, cdy, cw, ch, csx, csy, before.GetWidth(),
                                     before.GetHeight(), src.GetWidth(), src.GetHeight());
        cImage after;
        ASSERT_TRUE(after.DeepCopy(before));
        ASSERT_TRUE(BltImage(after, src, BlendMode(mode), dx, dy, w, h, sx, sy, opacity));
        ExpectModel("round " + std::to_string(round) + " " + Describe(dc, sc, mode, opacity),
                    before, after, [&](uint8_t* d, int x, int y) {
                        // Pixels outside the clipped rectangle, or every pixel when the clip is
                        // empty, get no model change and so must keep their before bytes. For
                        // example, dx -3 with sx 2 clips to dx 0 and sx 5, so destination x 0
                        // reads source x 5.
                        if (any && x >= cdx && x < cdx + cw && y >= cdy && y < cdy + ch) {
                            model::DrawPixel(d, dc, src.GetPixelAt(int(x - cdx + csx), int(y - cdy + csy)),
                                             sc, mode, opacity);
                        }
                    });
    }
}

}  // namespace
