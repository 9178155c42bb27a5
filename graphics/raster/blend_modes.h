#pragma once
#include "graphics/image.h"
#include "graphics/raster/pixel_math.h"
#include "graphics/raster/simd.h"

#include <cstdint>

// One functor per blend mode: the plain per-channel result f(d, s) for a destination byte d and
// a source value s, in a scalar form and a vector form that agree for every pair of bytes.
// kWeakensSource marks the modes whose weighted form scales the source before the formula;
// every other mode mixes its plain result into the destination.
namespace blend {

using simd::V;

struct Normal {
    static constexpr BlendMode kCode = kBlendNormal;
    static constexpr bool kWeakensSource = false;
    static int Plain(int, int s) { return s; }
    static V Plain(V, V s) { return s; }
};

struct Add {
    static constexpr BlendMode kCode = kBlendAdd;
    static constexpr bool kWeakensSource = true;
    static int Plain(int d, int s) { return d + s > 255 ? 255 : d + s; }
    static V Plain(V d, V s) { return _mm_min_epi16(_mm_add_epi16(d, s), simd::Splat(255)); }
};

struct Subtract {
    static constexpr BlendMode kCode = kBlendSubtract;
    static constexpr bool kWeakensSource = true;
    static int Plain(int d, int s) { return d - s < 0 ? 0 : d - s; }
    static V Plain(V d, V s) { return _mm_subs_epu16(d, s); }
};

struct Multiply {
    static constexpr BlendMode kCode = kBlendMultiply;
    static constexpr bool kWeakensSource = false;
    static int Plain(int d, int s) { return Mul255(d, s); }
    static V Plain(V d, V s) { return simd::Mul255(d, s); }
};

struct Screen {
    static constexpr BlendMode kCode = kBlendScreen;
    static constexpr bool kWeakensSource = false;
    static int Plain(int d, int s) { return 255 - Mul255(255 - d, 255 - s); }
    static V Plain(V d, V s)
    {
        V white = simd::Splat(255);
        return _mm_sub_epi16(white, simd::Mul255(_mm_sub_epi16(white, d), _mm_sub_epi16(white, s)));
    }
};

struct SoftLight {
    static constexpr BlendMode kCode = kBlendSoftLight;
    static constexpr bool kWeakensSource = false;
    static int Plain(int d, int s) { return Mul255(d, d + Mul255(2 * s, 255 - d)); }
    static V Plain(V d, V s)
    {
        // Mul255(2s, y) overflows 16 bits; with m = s * y + 64 it equals (m + (m >> 8)) >> 7.
        V m = _mm_add_epi16(_mm_mullo_epi16(s, _mm_sub_epi16(simd::Splat(255), d)), simd::Splat(64));
        V inner = _mm_srli_epi16(_mm_add_epi16(m, _mm_srli_epi16(m, 8)), 7);
        // d * (d + inner) stays within 255 * 255 because inner <= 2 * (255 - d).
        return simd::Mul255(d, _mm_add_epi16(d, inner));
    }
};

namespace detail {
// min(numerator / denominator, 255) with truncation, for numerators up to 65280 and
// denominators 1 to 256. Single-precision division is exact enough: below 256 a quotient that
// is not whole lies at least 1/256 from the next integer, far above the rounding error.
inline V DivideTruncMax255(V numerator, V denominator)
{
    V zero = _mm_setzero_si128();
    __m128 cap = _mm_set1_ps(255.0f);
    __m128 qLow = _mm_div_ps(_mm_cvtepi32_ps(_mm_unpacklo_epi16(numerator, zero)),
                             _mm_cvtepi32_ps(_mm_unpacklo_epi16(denominator, zero)));
    __m128 qHigh = _mm_div_ps(_mm_cvtepi32_ps(_mm_unpackhi_epi16(numerator, zero)),
                              _mm_cvtepi32_ps(_mm_unpackhi_epi16(denominator, zero)));
    return _mm_packs_epi32(_mm_cvttps_epi32(_mm_min_ps(qLow, cap)),
                           _mm_cvttps_epi32(_mm_min_ps(qHigh, cap)));
}
}  // namespace detail

struct Dodge {
    static constexpr BlendMode kCode = kBlendDodge;
    static constexpr bool kWeakensSource = true;
    static int Plain(int d, int s)
    {
        int q = 256 * d / (256 - s);
        return q > 255 ? 255 : q;
    }
    static V Plain(V d, V s)
    {
        return detail::DivideTruncMax255(_mm_slli_epi16(d, 8), _mm_sub_epi16(simd::Splat(256), s));
    }
};

struct Burn {
    static constexpr BlendMode kCode = kBlendBurn;
    static constexpr bool kWeakensSource = false;
    static int Plain(int d, int s) { return Clamp255(255 - 256 * (255 - d) / (s + 1)); }
    static V Plain(V d, V s)
    {
        V white = simd::Splat(255);
        V q = detail::DivideTruncMax255(_mm_slli_epi16(_mm_sub_epi16(white, d), 8),
                                        _mm_add_epi16(s, simd::Splat(1)));
        return _mm_sub_epi16(white, q);
    }
};

struct Darken {
    static constexpr BlendMode kCode = kBlendDarken;
    static constexpr bool kWeakensSource = false;
    static int Plain(int d, int s) { return d < s ? d : s; }
    static V Plain(V d, V s) { return _mm_min_epi16(d, s); }
};

struct Lighten {
    static constexpr BlendMode kCode = kBlendLighten;
    static constexpr bool kWeakensSource = false;
    static int Plain(int d, int s) { return d > s ? d : s; }
    static V Plain(V d, V s) { return _mm_max_epi16(d, s); }
};

struct Difference {
    static constexpr BlendMode kCode = kBlendDifference;
    static constexpr bool kWeakensSource = true;
    static int Plain(int d, int s) { return d > s ? d - s : s - d; }
    static V Plain(V d, V s) { return _mm_sub_epi16(_mm_max_epi16(d, s), _mm_min_epi16(d, s)); }
};

struct Exclusion {
    static constexpr BlendMode kCode = kBlendExclusion;
    static constexpr bool kWeakensSource = false;
    static int Plain(int d, int s)
    {
        int t = (((127 - s) * (127 - d)) >> 7) - 127;
        return t < 0 ? -t : t;
    }
    static V Plain(V d, V s)
    {
        V k = simd::Splat(127);
        // The product lies in -16256 to 16384: it fits a signed lane.
        V t = _mm_sub_epi16(
            _mm_srai_epi16(_mm_mullo_epi16(_mm_sub_epi16(k, s), _mm_sub_epi16(k, d)), 7), k);
        return _mm_max_epi16(t, _mm_sub_epi16(_mm_setzero_si128(), t));
    }
};

struct HardLight {
    static constexpr BlendMode kCode = kBlendHardLight;
    static constexpr bool kWeakensSource = false;
    // 32512 is 127 * 256, so white over white gives 254.
    static int Plain(int d, int s)
    {
        return s < 128 ? (d * s) >> 7 : (32512 - (255 - d) * (255 - s)) >> 7;
    }
    static V Plain(V d, V s)
    {
        V white = simd::Splat(255);
        V dark = _mm_srli_epi16(_mm_mullo_epi16(d, s), 7);
        V light = _mm_srli_epi16(
            _mm_sub_epi16(simd::Splat(32512),
                          _mm_mullo_epi16(_mm_sub_epi16(white, d), _mm_sub_epi16(white, s))),
            7);
        return simd::Select(_mm_cmpgt_epi16(s, simd::Splat(127)), light, dark);
    }
};

struct SoftLightScreen {
    static constexpr BlendMode kCode = kBlendSoftLightScreen;
    static constexpr bool kWeakensSource = false;
    static int Plain(int d, int s)
    {
        int screen = Screen::Plain(d, s);
        return Mul255(d, screen) + Mul255(255 - d, Mul255(d, s));
    }
    static V Plain(V d, V s)
    {
        V screen = Screen::Plain(d, s);
        return _mm_add_epi16(simd::Mul255(d, screen),
                             simd::Mul255(_mm_sub_epi16(simd::Splat(255), d), simd::Mul255(d, s)));
    }
};

// The form with a weight a (0 to 255); a = 255 gives the plain form.
template <class M>
inline int Weighted(int d, int s, int a)
{
    if constexpr (M::kWeakensSource) {
        return M::Plain(d, Mul255(s, a));
    } else {
        return BlendLerp(d, M::Plain(d, s), a);
    }
}

template <class M>
inline V Weighted(V d, V s, V a)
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
inline bool WithMode(uint8_t code, Fn&& fn)
{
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
