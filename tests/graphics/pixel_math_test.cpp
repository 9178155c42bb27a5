/*
 * Tests of the integer pixel arithmetic and the blend modes. Mul255, BlendLerp, ColorToGrey,
 * AlphaUnion and Clamp255 are checked against known values and, where cheap, over every byte pair.
 * blend::WithMode maps a mode code to a type M with a Plain form, and blend::Weighted<M> mixes
 * that mode by a weight. The tests pin the ranges, the results at weights 0 and 255, and which
 * codes have no mode.
 */
#include "graphics/raster/blend_modes.h"
#include "graphics/raster/pixel_math.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(PixelMath, Mul255RoundsToNearestOnBytes)
{
    for (int x = 0; x <= 255; ++x) {
        for (int y = 0; y <= 255; ++y) {
            // Every byte pair must equal x * y / 255 rounded to nearest. For example, 3 x 100 =
            // 300 gives 1.18, so 1.
            ASSERT_EQ(Mul255(x, y), int(std::lround(x * y / 255.0))) << x << " * " << y;
        }
    }
    // Negative arguments round toward minus infinity.
    EXPECT_EQ(Mul255(-255, 128), -128);
    EXPECT_EQ(Mul255(255, 128), 128);
}

TEST(PixelMath, KnownValues)
{
    struct Case {
        const char* what;
        int got, expected;
    };
    // BlendLerp(d, v, a) moves from d toward v by a / 255: 255 - 255 x 128 / 255 gives 127, while
    // 0 + 128 gives 128. AlphaUnion(200, 100) is 200 + 55 x 100 / 255 = 221.6, rounded to 222.
    const Case cases[] = {
        {"BlendLerp(255, 0, 128)", BlendLerp(255, 0, 128), 127},
        {"BlendLerp(0, 255, 128)", BlendLerp(0, 255, 128), 128},
        {"BlendLerp(10, 200, 0)", BlendLerp(10, 200, 0), 10},
        {"BlendLerp(10, 200, 255)", BlendLerp(10, 200, 255), 200},
        {"ColorToGrey white", ColorToGrey(255, 255, 255), 254},
        {"ColorToGrey red", ColorToGrey(255, 0, 0), 75},
        {"ColorToGrey green", ColorToGrey(0, 255, 0), 149},
        {"ColorToGrey blue", ColorToGrey(0, 0, 255), 28},
        {"AlphaUnion(200, 100)", AlphaUnion(200, 100), 222},
        {"AlphaUnion(0, 77)", AlphaUnion(0, 77), 77},
        {"AlphaUnion(255, 3)", AlphaUnion(255, 3), 255},
        {"Clamp255(-4)", Clamp255(-4), 0},
        {"Clamp255(300)", Clamp255(300), 255},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.got, c.expected) << c.what;
    }
}

TEST(PixelMath, BlendLerpStaysInRangeAndAlphaUnionIsALerpTowardOpaque)
{
    for (int d = 0; d <= 255; ++d) {
        for (int v = 0; v <= 255; ++v) {
            for (int a = 0; a <= 255; a += 15) {
                int r = BlendLerp(d, v, a);
                // For every d and v, and every fifteenth alpha, the result lies between d and v.
                ASSERT_TRUE(r >= (d < v ? d : v) && r <= (d > v ? d : v)) << d << " " << v << " " << a;
            }
            // The vector form treats an alpha byte as one more colour relying on this.
            ASSERT_EQ(AlphaUnion(d, v), BlendLerp(d, 255, v)) << d << " " << v;
        }
    }
}

// Plain and weighted results of the modes at the values the modes are known by.
TEST(BlendModes, KnownValues)
{
    struct Case {
        int mode, d, s, weight, expected;  // weight 255: the plain form
    };
    // Cases are keyed by mode code. Weighted is not a lerp from d toward the plain result. Code 2
    // at weight 128 gives 250, which is 200 plus 100 scaled by 128/255; halfway toward the plain
    // 255 would be 228.
    const Case cases[] = {
        {2, 200, 100, 255, 255},  // add saturates
        {3, 100, 200, 255, 0},    // subtract floors
        {4, 200, 100, 255, 78},
        {8, 0, 255, 255, 0},  // dodge with a white source
        {8, 1, 255, 255, 255},
        {8, 254, 255, 255, 255},
        {9, 255, 0, 255, 255},  // burn with a black source
        {9, 254, 0, 255, 0},
        {9, 0, 0, 255, 0},
        {14, 100, 127, 255, 99},
        {14, 100, 128, 255, 100},
        {14, 255, 255, 255, 254},
        {13, 0, 0, 255, 1},
        {13, 255, 255, 255, 1},
        {13, 0, 255, 255, 254},
        {13, 255, 0, 255, 254},
        {13, 128, 128, 255, 127},
        {13, 100, 255, 255, 154},
        {7, 209, 57, 255, 189},
        {15, 209, 57, 255, 187},
        // Weight 128.
        {2, 200, 100, 128, 250},
        {3, 200, 100, 128, 150},
        {12, 200, 100, 128, 150},
        {8, 100, 128, 128, 133},
        {4, 200, 100, 128, 139},
    };
    for (const Case& c : cases) {
        int got = -1;
        // WithMode calls the generic lambda with the mode's type and reports whether the code had
        // one. If the code has no mode, got stays -1.
        ASSERT_TRUE(blend::WithMode(uint8_t(c.mode), [&]<class M>() {
            got = c.weight == 255 ? M::Plain(c.d, c.s) : blend::Weighted<M>(c.d, c.s, c.weight);
        }));
        EXPECT_EQ(got, c.expected) << "mode " << c.mode << " d " << c.d << " s " << c.s
                                   << " weight " << c.weight;
    }
}

TEST(BlendModes, PropertiesOverAllBytePairs)
{
    int softLightDifferences = 0;
    int softLightLargest = 0;
    for (int d = 0; d <= 255; ++d) {
        for (int s = 0; s <= 255; ++s) {
            for (int mode : {2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}) {
                int plain = -1, full = -1, none = -1;
                blend::WithMode(uint8_t(mode), [&]<class M>() {
                    plain = M::Plain(d, s);
                    full = blend::Weighted<M>(d, s, 255);
                    none = blend::Weighted<M>(d, s, 0);
                });
                // Codes 13 and 14 top out at 254, as in the known values, and the others at 255.
                // Weight 255 must equal Plain and weight 0 must return d unchanged.
                ASSERT_TRUE(plain >= 0 && plain <= (mode == 13 || mode == 14 ? 254 : 255))
                    << mode << " " << d << " " << s;
                ASSERT_EQ(full, plain) << mode << " " << d << " " << s;
                ASSERT_EQ(none, d) << mode << " " << d << " " << s;
            }
            // The two soft light forms are compared over all 65536 pairs. The counts below pin
            // that they differ on 20347 pairs, by at most 2.
            int product = blend::SoftLight::Plain(d, s);
            int screened = blend::SoftLightScreen::Plain(d, s);
            softLightDifferences += product != screened;
            softLightLargest = std::max(softLightLargest, std::abs(product - screened));
        }
        for (int mode : {2, 3, 8, 12}) {
            // Codes 2, 3, 8 and 12 leave d unchanged when the source is 0.
            blend::WithMode(uint8_t(mode), [&]<class M>() { EXPECT_EQ(M::Plain(d, 0), d); });
        }
    }
    EXPECT_EQ(softLightDifferences, 20347);
    EXPECT_EQ(softLightLargest, 2);
}

TEST(BlendModes, CodesWithoutAModeAreRefused)
{
    for (int code : {0, 5, 16, 200, 255}) {
        bool called = false;
        // A refused code never calls the lambda.
        EXPECT_FALSE(blend::WithMode(uint8_t(code), [&]<class M>() { called = true; })) << code;
        EXPECT_FALSE(called);
    }
}

}  // namespace
