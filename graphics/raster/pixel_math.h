#pragma once
#include "graphics/raster/force_inline.h"

// The pixel arithmetic of every raster operation and of the screens. Arguments and results are
// bytes held in int; shifts are arithmetic, which is what gives BlendLerp its asymmetric rounding.

// x * y / 255 rounded to nearest for 0 <= x, y <= 255 (no ties occur); Mul255(255, y) = y.
RASTER_INLINE constexpr int Mul255(int x, int y)
{
    int t = x * y + 128;
    return ((t >> 8) + t) >> 8;
}

// Moves d toward v by a / 255: a = 0 gives d, a = 255 gives v. BlendLerp(255, 0, 128) = 127 but
// BlendLerp(0, 255, 128) = 128.
RASTER_INLINE constexpr int BlendLerp(int d, int v, int a)
{
    return d + Mul255(v - d, a);
}

// The weights sum to 255, so white gives 254.
RASTER_INLINE constexpr int ColorToGrey(int red, int green, int blue)
{
    return (76 * red + 150 * green + 29 * blue) >> 8;
}

// Coverage of two layers one over the other.
RASTER_INLINE constexpr int AlphaUnion(int a, int b)
{
    return (a + b - Mul255(a, b)) & 0xFF;
}

RASTER_INLINE constexpr int Clamp255(int x)
{
    return x < 0 ? 0 : (x > 255 ? 255 : x);
}
