/*
 * Defines each blend mode as a stateless functor whose per-channel formula exists twice, once on
 * ints and once on vector lanes, so the raster loops can run either form and get the same bytes.
 * Weighted turns a plain formula into one with a 0 to 255 weight, either by scaling the source
 * first or by mixing the plain result back toward the destination, as each functor's
 * kWeakensSource says. WithMode is the bridge from a runtime mode code to these compile-time
 * types: callers pass a generic lambda and get it instantiated for the chosen functor.
 */
#pragma once
#include "graphics/image.h"
#include "graphics/raster/pixel_math.h"
#include "graphics/raster/simd_lanes.h"

#include <cstdint>

// One functor per blend mode: the plain per-channel result f(d, s) for a destination byte d and
// a source value s, in a scalar form and a vector form (any width) that agree for every pair of
// bytes. kWeakensSource marks the modes whose weighted form scales the source before the
// formula; every other mode mixes its plain result into the destination.
namespace blend {

using namespace simd;

struct Normal {
    static constexpr BlendMode kCode = kBlendNormal;
    static constexpr bool kWeakensSource = false;
    RASTER_INLINE static int Plain(int, int s) { return s; }
    template <class V>
    RASTER_INLINE static V Plain(V, V s) { return s; }
};

struct Add {
    static constexpr BlendMode kCode = kBlendAdd;
    static constexpr bool kWeakensSource = true;
    RASTER_INLINE static int Plain(int d, int s) { return d + s > 255 ? 255 : d + s; }
    template <class V>
    RASTER_INLINE static V Plain(V d, V s) { return Min(simd::Add(d, s), Splat<V>(255)); }
};

struct Subtract {
    static constexpr BlendMode kCode = kBlendSubtract;
    static constexpr bool kWeakensSource = true;
    RASTER_INLINE static int Plain(int d, int s) { return d - s < 0 ? 0 : d - s; }
    template <class V>
    RASTER_INLINE static V Plain(V d, V s) { return SubSatU(d, s); }
};

struct Multiply {
    static constexpr BlendMode kCode = kBlendMultiply;
    static constexpr bool kWeakensSource = false;
    RASTER_INLINE static int Plain(int d, int s) { return ::Mul255(d, s); }
    template <class V>
    RASTER_INLINE static V Plain(V d, V s) { return simd::Mul255(d, s); }
};

struct Screen {
    static constexpr BlendMode kCode = kBlendScreen;
    static constexpr bool kWeakensSource = false;
    RASTER_INLINE static int Plain(int d, int s) { return 255 - ::Mul255(255 - d, 255 - s); }
    template <class V>
    RASTER_INLINE static V Plain(V d, V s)
    {
        V white = Splat<V>(255);
        return Sub(white, simd::Mul255(Sub(white, d), Sub(white, s)));
    }
};

struct SoftLight {
    static constexpr BlendMode kCode = kBlendSoftLight;
    static constexpr bool kWeakensSource = false;
    RASTER_INLINE static int Plain(int d, int s) { return ::Mul255(d, d + ::Mul255(2 * s, 255 - d)); }
    template <class V>
    RASTER_INLINE static V Plain(V d, V s)
    {
        // Mul255(2s, y) overflows 16 bits; with m = s * y + 64 it equals (m + (m >> 8)) >> 7.
        V m = simd::Add(MulLo(s, Sub(Splat<V>(255), d)), Splat<V>(64));
        V inner = ShiftRight(simd::Add(m, ShiftRight(m, 8)), 7);
        // d * (d + inner) stays within 255 * 255 because inner <= 2 * (255 - d).
        return simd::Mul255(d, simd::Add(d, inner));
    }
};

struct Dodge {
    static constexpr BlendMode kCode = kBlendDodge;
    static constexpr bool kWeakensSource = true;
    RASTER_INLINE static int Plain(int d, int s)
    {
        // The divisor 256 - s is at least 1 for a byte source. With d = 100 and s = 128, 25600 /
        // 128 gives 200; with d = 200 and s = 200, 51200 / 56 gives 914, which is held at 255.
        int q = 256 * d / (256 - s);
        return q > 255 ? 255 : q;
    }
    template <class V>
    RASTER_INLINE static V Plain(V d, V s)
    {
        // 256 * d is at most 65280, so the shifted destination fits a 16-bit unsigned lane.
        return DivideTruncMax255(ShiftLeft(d, 8), Sub(Splat<V>(256), s));
    }
};

struct Burn {
    static constexpr BlendMode kCode = kBlendBurn;
    static constexpr bool kWeakensSource = false;
    // The divisor s + 1 is never 0. With d = 100 and s = 127, 256 * 155 / 128 gives 310, and 255 -
    // 310 = -55 clamps to 0; with d = 200 and s = 255, 256 * 55 / 256 gives 55, and the result is
    // 200.
    RASTER_INLINE static int Plain(int d, int s) { return Clamp255(255 - 256 * (255 - d) / (s + 1)); }
    template <class V>
    RASTER_INLINE static V Plain(V d, V s)
    {
        V white = Splat<V>(255);
        // Capping the quotient at 255 before subtracting it from white gives the same floor at 0
        // that Clamp255 gives in the scalar form.
        return Sub(white, DivideTruncMax255(ShiftLeft(Sub(white, d), 8), simd::Add(s, Splat<V>(1))));
    }
};

struct Darken {
    static constexpr BlendMode kCode = kBlendDarken;
    static constexpr bool kWeakensSource = false;
    RASTER_INLINE static int Plain(int d, int s) { return d < s ? d : s; }
    template <class V>
    RASTER_INLINE static V Plain(V d, V s) { return Min(d, s); }
};

struct Lighten {
    static constexpr BlendMode kCode = kBlendLighten;
    static constexpr bool kWeakensSource = false;
    RASTER_INLINE static int Plain(int d, int s) { return d > s ? d : s; }
    template <class V>
    RASTER_INLINE static V Plain(V d, V s) { return Max(d, s); }
};

struct Difference {
    static constexpr BlendMode kCode = kBlendDifference;
    static constexpr bool kWeakensSource = true;
    RASTER_INLINE static int Plain(int d, int s) { return d > s ? d - s : s - d; }
    template <class V>
    RASTER_INLINE static V Plain(V d, V s) { return Sub(Max(d, s), Min(d, s)); }
};

struct Exclusion {
    static constexpr BlendMode kCode = kBlendExclusion;
    static constexpr bool kWeakensSource = false;
    RASTER_INLINE static int Plain(int d, int s)
    {
        // With d = 0 and s = 0, 16129 >> 7 gives 126, minus 127 is -1, so the result is 1; with d
        // = 255 and s = 0, -16256 >> 7 gives -127, minus 127 is -254, so the result is 254.
        int t = (((127 - s) * (127 - d)) >> 7) - 127;
        return t < 0 ? -t : t;
    }
    template <class V>
    RASTER_INLINE static V Plain(V d, V s)
    {
        V k = Splat<V>(127);
        // The product lies in -16256 to 16384: it fits a signed lane.
        V t = Sub(ShiftRightArith(MulLo(Sub(k, s), Sub(k, d)), 7), k);
        // The larger of t and 0 - t is the absolute value; ShiftRightArith above keeps the sign,
        // as the scalar >> does on a negative product.
        return Max(t, Sub(Zero<V>(), t));
    }
};

struct HardLight {
    static constexpr BlendMode kCode = kBlendHardLight;
    static constexpr bool kWeakensSource = false;
    // 32512 is 127 * 256, so white over white gives 254.
    RASTER_INLINE static int Plain(int d, int s)
    {
        // In the dark half, d = 100 and s = 64 give 6400 >> 7 = 50. In the light half, d = 0 and s
        // = 128 give (32512 - 255 * 127) >> 7 = 127 >> 7 = 0.
        return s < 128 ? (d * s) >> 7 : (32512 - (255 - d) * (255 - s)) >> 7;
    }
    template <class V>
    RASTER_INLINE static V Plain(V d, V s)
    {
        V white = Splat<V>(255);
        V dark = ShiftRight(MulLo(d, s), 7);
        V light = ShiftRight(Sub(Splat<V>(32512), MulLo(Sub(white, d), Sub(white, s))), 7);
        // Both halves are computed in every lane, and Select keeps the light one where s is 128 or
        // more, the same split as the scalar s < 128 test.
        return Select(CmpGt(s, Splat<V>(127)), light, dark);
    }
};

struct SoftLightScreen {
    static constexpr BlendMode kCode = kBlendSoftLightScreen;
    static constexpr bool kWeakensSource = false;
    RASTER_INLINE static int Plain(int d, int s)
    {
        int screen = Screen::Plain(d, s);
        return ::Mul255(d, screen) + ::Mul255(255 - d, ::Mul255(d, s));
    }
    template <class V>
    RASTER_INLINE static V Plain(V d, V s)
    {
        V screen = Screen::Plain(d, s);
        return simd::Add(simd::Mul255(d, screen),
                         simd::Mul255(Sub(Splat<V>(255), d), simd::Mul255(d, s)));
    }
};

// The form with a weight a (0 to 255); a = 255 gives the plain form.
template <class M>
RASTER_INLINE int Weighted(int d, int s, int a)
{
    // Add, Subtract, Dodge and Difference each leave d unchanged for a zero source (d + 0, d - 0,
    // 256d / 256, |d - 0|), so scaling the source toward 0 moves the result toward d, as the mix
    // of the other modes does.
    if constexpr (M::kWeakensSource) {
        return M::Plain(d, ::Mul255(s, a));
    } else {
        return ::BlendLerp(d, M::Plain(d, s), a);
    }
}

template <class M, class V>
RASTER_INLINE V Weighted(V d, V s, V a)
{
    if constexpr (M::kWeakensSource) {
        return M::Plain(d, simd::Mul255(s, a));
    } else {
        return simd::BlendLerp(d, M::Plain(d, s), a);
    }
}

// Calls fn.template operator()<M>() with the functor of a mode code; false for codes that name no
// mode (0, 5, 16 and above).
template <class Fn>
RASTER_INLINE bool WithMode(uint8_t code, Fn&& fn)
{
    // Each case instantiates the caller's generic lambda for one functor, so the chosen mode's
    // loop is compiled with its formula inline; the explicit template call is needed because M
    // appears in no argument.
    switch (code) {
    case kBlendNormal: fn.template operator()<Normal>(); return true;
    case kBlendAdd: fn.template operator()<Add>(); return true;
    case kBlendSubtract: fn.template operator()<Subtract>(); return true;
    case kBlendMultiply: fn.template operator()<Multiply>(); return true;
    case kBlendScreen: fn.template operator()<Screen>(); return true;
    case kBlendSoftLight: fn.template operator()<SoftLight>(); return true;
    case kBlendDodge: fn.template operator()<Dodge>(); return true;
    case kBlendBurn: fn.template operator()<Burn>(); return true;
    case kBlendDarken: fn.template operator()<Darken>(); return true;
    case kBlendLighten: fn.template operator()<Lighten>(); return true;
    case kBlendDifference: fn.template operator()<Difference>(); return true;
    case kBlendExclusion: fn.template operator()<Exclusion>(); return true;
    case kBlendHardLight: fn.template operator()<HardLight>(); return true;
    case kBlendSoftLightScreen: fn.template operator()<SoftLightScreen>(); return true;
    default: return false;
    }
}

}  // namespace blend
