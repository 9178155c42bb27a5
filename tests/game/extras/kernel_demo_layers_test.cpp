/*
 * Checks the pure timing functions behind the credit show's layers: the foreground fade progress
 * as a 64-bit number, its clamp to a drawable opacity, the background's fade in or out, and its
 * scroll position. Each table case gives elapsed milliseconds and a layer setting and expects one
 * exact value.
 */
#include "game/extras/kernel_demo_layers.h"

#include <gtest/gtest.h>

#include <cstdint>

TEST(CreditLayers, ForegroundFadeRisesByElapsedOverItsTime)
{
    struct Case {
        uint32_t elapsed;
        int64_t fade;
        int64_t progress;
    };
    // Progress is elapsed times 255 over the fade, truncated toward zero and not clamped: 250 of
    // 500 gives 127, 2000 of 1000 gives 510, 100 over -1000 gives -25. A fade of 0 behaves as
    // 1000, and the largest elapsed times 255 needs the 64-bit result.
    const Case cases[] = {
        {0, 1000, 0},          {500, 1000, 127},      {1000, 1000, 255},     {2000, 1000, 510},
        {500, 0, 127},         {250, 500, 127},       {100, -1000, -25},     {4294967295u, 1, 1095216660225},
        {255000, 1, 65025000}, {1, 2147483647, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CreditFadeIn(c.elapsed, c.fade), c.progress) << c.elapsed << " over " << c.fade;
    }
}

TEST(CreditLayers, OpacityIsHeldToTheDrawableRange)
{
    EXPECT_EQ(CreditOpacity(-5), 0);
    EXPECT_EQ(CreditOpacity(0), 0);
    EXPECT_EQ(CreditOpacity(127), 127);
    EXPECT_EQ(CreditOpacity(255), 255);
    EXPECT_EQ(CreditOpacity(int64_t{1} << 40), 255) << "no wrap past 32 bits";
}

TEST(CreditLayers, BackgroundFadesInOrOutByTheSignOfItsFade)
{
    struct Case {
        uint32_t elapsed;
        int32_t fade;
        int32_t opacity;
    };
    // A fade of 0 behaves as 1000 here too. A negative fade counts down from 255, so 1000 of 2000
    // leaves 255 - 127 = 128. A fade of INT32_MIN must still give 255 at 100 ms.
    const Case cases[] = {
        {0, 0, 0},          {500, 0, 127},       {1000, 0, 255},      {3000, 2000, 255},
        {1000, 2000, 127},  {0, -2000, 255},     {1000, -2000, 128},  {2000, -2000, 0},
        {9000, -2000, 0},   {100, INT32_MIN, 255}, {4294967295u, 1, 255}, {4294967295u, -1, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BackgroundOpacity(c.elapsed, c.fade), c.opacity) << c.elapsed << " over " << c.fade;
    }
}

TEST(CreditLayers, BackgroundScrollsUntilItsOtherEdgeMeetsTheScreens)
{
    struct Case {
        uint32_t elapsed;
        int32_t speed;
        int32_t width;
        int32_t x;
    };
    // The limits imply a screen 800 wide: 1200 wide stops at -400 and 100000 wide at -99200.
    const Case cases[] = {
        // 1200 wide at -40 a second: from 0 to -400 after 10 s, where it stays.
        {0, -40, 1200, 0},
        {5000, -40, 1200, -200},
        {10000, -40, 1200, -400},
        {60000, -40, 1200, -400},
        // At +40 from the right edge, -400, towards 0.
        {0, 40, 1200, -400},
        {5000, 40, 1200, -200},
        {30000, 40, 1200, 0},
        // Standing still, or no wider than the screen: right-aligned.
        {5000, 0, 1200, 0},
        {5000, -40, 600, 200},
        {5000, 40, 800, 0},
        // Products beyond 32 bits.
        {255000, INT32_MAX, 1200, 0},
        {255000, INT32_MIN, 1200, -400},
        {4294967295u, -1000000, 100000, -99200},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BackgroundX(c.elapsed, c.speed, c.width), c.x)
            << c.elapsed << " ms at " << c.speed << ", " << c.width << " wide";
    }
}
