#pragma once
#include "graphics/raster/blend_modes.h"
#include "graphics/raster/pixel_math.h"
#include "graphics/raster/simd.h"

#include <cstddef>
#include <cstdint>

// The building blocks every transfer, fill and mask routine is generated from: a source kind
// (how a destination channel reads its value and how a pixel's weight is found), a rule (what a
// destination pixel becomes from its value and weight) and a weight form (full or with
// opacity). Run walks a rectangle with them.
//
// Destinations of 3 and 4 channels also run a vector path on four pixels at a time, in lanes
// (alpha or unused, blue, green, red) per pixel; the scalar path does the rest of each row and
// every 1- and 2-channel destination. Both paths give the same bytes.
namespace raster {

using simd::V;

template <int DC>
struct Dest {
    static constexpr bool kHasAlpha = DC == 2 || DC == 4;
    static constexpr int kColours = DC >= 3 ? 3 : 1;
    static constexpr int kFirstColour = kHasAlpha ? 1 : 0;
};

// Value and weight of a source pixel of an image. Colour k is blue, green or red.
template <int SC>
struct ImageSource {
    static constexpr int kChannels = SC;
    static constexpr bool kHasAlpha = SC == 2 || SC == 4;

    int Weight(const uint8_t* p) const { return kHasAlpha ? p[0] : 255; }

    template <int DC>
    void Values(const uint8_t* p, int* v) const
    {
        if constexpr (DC <= 2) {
            if constexpr (SC == 1) {
                v[0] = p[0];
            } else if constexpr (SC == 2) {
                v[0] = p[1];
            } else if constexpr (SC == 3) {
                v[0] = ColorToGrey(p[2], p[1], p[0]);
            } else {
                v[0] = ColorToGrey(p[3], p[2], p[1]);
            }
        } else {
            for (int k = 0; k < 3; ++k) {
                v[k] = SC == 1 ? p[0] : SC == 2 ? p[1] : SC == 3 ? p[k] : p[k + 1];
            }
        }
    }

    // Four pixels as two vectors of values and two of weights.
    void Load(const uint8_t* p, V& v0, V& v1, V& a0, V& a1) const
    {
        if constexpr (SC == 1) {
            V g = simd::WidenLow(simd::Load4(p));
            V pairs = _mm_unpacklo_epi16(g, g);
            v0 = _mm_unpacklo_epi32(pairs, pairs);
            v1 = _mm_unpackhi_epi32(pairs, pairs);
        } else if constexpr (SC == 2) {
            V x = simd::WidenLow(_mm_loadl_epi64(reinterpret_cast<const V*>(p)));
            constexpr int kAlphaGreyGreyGrey = _MM_SHUFFLE(1, 1, 1, 0);
            V lo = _mm_unpacklo_epi32(x, x);
            V hi = _mm_unpackhi_epi32(x, x);
            v0 = _mm_shufflehi_epi16(_mm_shufflelo_epi16(lo, kAlphaGreyGreyGrey), kAlphaGreyGreyGrey);
            v1 = _mm_shufflehi_epi16(_mm_shufflelo_epi16(hi, kAlphaGreyGreyGrey), kAlphaGreyGreyGrey);
        } else if constexpr (SC == 3) {
            V x = simd::Spread3To4(simd::Load12(p));
            v0 = simd::WidenLow(x);
            v1 = simd::WidenHigh(x);
        } else {
            V x = simd::Load16(p);
            v0 = simd::WidenLow(x);
            v1 = simd::WidenHigh(x);
        }
        if constexpr (kHasAlpha) {
            a0 = simd::BroadcastFirst(v0);
            a1 = simd::BroadcastFirst(v1);
        } else {
            a0 = a1 = simd::Splat(255);
        }
    }
};

// A solid colour painted through a mask: the weight is the mask's intensity.
template <int MC>
struct MaskSource {
    static constexpr int kChannels = MC;
    static constexpr bool kHasAlpha = true;
    int blue, green, red, grey;

    MaskSource(int blue, int green, int red)
        : blue(blue), green(green), red(red), grey(ColorToGrey(red, green, blue)) {}

    int Weight(const uint8_t* p) const
    {
        if constexpr (MC == 1) {
            return p[0];
        } else if constexpr (MC == 2) {
            return p[1];  // the grey byte; the mask's alpha is not used
        } else if constexpr (MC == 3) {
            return ColorToGrey(p[2], p[1], p[0]);
        } else {
            return ColorToGrey(p[3], p[2], p[1]);
        }
    }

    template <int DC>
    void Values(const uint8_t*, int* v) const
    {
        if constexpr (DC <= 2) {
            v[0] = grey;
        } else {
            v[0] = blue;
            v[1] = green;
            v[2] = red;
        }
    }

    void Load(const uint8_t* p, V& v0, V& v1, V& a0, V& a1) const
    {
        if constexpr (MC == 1) {
            V m = simd::WidenLow(simd::Load4(p));
            V pairs = _mm_unpacklo_epi16(m, m);
            a0 = _mm_unpacklo_epi32(pairs, pairs);
            a1 = _mm_unpackhi_epi32(pairs, pairs);
        } else {
            int m[4];
            for (int i = 0; i < 4; ++i) {
                m[i] = Weight(p + i * MC);
            }
            a0 = _mm_set_epi16(short(m[1]), short(m[1]), short(m[1]), short(m[1]), short(m[0]),
                               short(m[0]), short(m[0]), short(m[0]));
            a1 = _mm_set_epi16(short(m[3]), short(m[3]), short(m[3]), short(m[3]), short(m[2]),
                               short(m[2]), short(m[2]), short(m[2]));
        }
        v0 = v1 = _mm_set_epi16(short(red), short(green), short(blue), 0, short(red), short(green),
                                short(blue), 0);
    }
};

// Weight forms. Full: the source's own weight. With opacity: the opacity scaled by it.
struct FullWeight {
    template <class S>
    static int Scalar(int sourceWeight, int) { return sourceWeight; }
    template <class S>
    static V Vector(V sourceWeight, V) { return sourceWeight; }
};

struct OpacityWeight {
    template <class S>
    static int Scalar(int sourceWeight, int opacity)
    {
        return S::kHasAlpha ? Mul255(opacity, sourceWeight) : opacity;
    }
    template <class S>
    static V Vector(V sourceWeight, V opacity)
    {
        return S::kHasAlpha ? simd::Mul255(opacity, sourceWeight) : opacity;
    }
};

// A group of four pixels: bytes holds them as four 32-bit groups (alpha or unused, blue, green,
// red), v0/v1 and w0/w1 their source values and weights as lanes. The default works register by
// register; rules with cheaper exact answers for some groups add them in front.
template <class Rule, int DC>
inline V GroupByRegister(V bytes, V v0, V v1, V w0, V w1)
{
    return _mm_packus_epi16(Rule::template Vector<DC>(simd::WidenLow(bytes), v0, w0),
                            Rule::template Vector<DC>(simd::WidenHigh(bytes), v1, w1));
}

// Normal drawing with a weight. A transparent destination pixel (alpha 0) takes the weight as
// its alpha and the source values; any other takes the union of the alphas and moves its colour
// toward the source by the weight. Alpha union equals BlendLerp toward 255, which lets the
// vector form treat the alpha lane as one more colour.
struct NormalRule {
    template <int DC>
    static void Pixel(uint8_t* dp, const int* v, int w)
    {
        if constexpr (Dest<DC>::kHasAlpha) {
            if (dp[0] == 0) {
                dp[0] = uint8_t(w);
                for (int k = 0; k < Dest<DC>::kColours; ++k) {
                    dp[1 + k] = uint8_t(v[k]);
                }
                return;
            }
            dp[0] = uint8_t(AlphaUnion(dp[0], w));
        }
        for (int k = 0; k < Dest<DC>::kColours; ++k) {
            uint8_t& c = dp[Dest<DC>::kFirstColour + k];
            c = uint8_t(BlendLerp(c, v[k], w));
        }
    }

    template <int DC>
    static V Group(V bytes, V v0, V v1, V w0, V w1)
    {
        const V alpha = simd::AlphaLanes();
        const V opaque = _mm_and_si128(alpha, simd::Splat(DC == 4 ? 255 : 0));
        const V target0 = _mm_or_si128(v0, opaque);
        const V target1 = _mm_or_si128(v1, opaque);
        // Weight 255 everywhere gives the source itself (with alpha 255) whatever lay below.
        if (simd::AllEqual(_mm_and_si128(w0, w1), 255)) {
            return _mm_packus_epi16(target0, target1);
        }
        const bool weightless = simd::AllZero(_mm_or_si128(w0, w1));
        int clearPixels = 0;
        if constexpr (DC == 4) {
            const V alphaBytes = _mm_set1_epi32(0xFF);
            clearPixels = _mm_movemask_epi8(
                _mm_cmpeq_epi32(_mm_and_si128(bytes, alphaBytes), _mm_setzero_si128()));
        }
        if (clearPixels == 0) {
            if (weightless) {
                return bytes;
            }
            return _mm_packus_epi16(simd::BlendLerp(simd::WidenLow(bytes), target0, w0),
                                    simd::BlendLerp(simd::WidenHigh(bytes), target1, w1));
        }
        // Transparent destination pixels start from the source values, so the lerp keeps them.
        const V d0 = simd::WidenLow(bytes);
        const V d1 = simd::WidenHigh(bytes);
        const V clear0 = _mm_andnot_si128(
            alpha, _mm_cmpeq_epi16(simd::BroadcastFirst(d0), _mm_setzero_si128()));
        const V clear1 = _mm_andnot_si128(
            alpha, _mm_cmpeq_epi16(simd::BroadcastFirst(d1), _mm_setzero_si128()));
        return _mm_packus_epi16(simd::BlendLerp(simd::Select(clear0, target0, d0), target0, w0),
                                simd::BlendLerp(simd::Select(clear1, target1, d1), target1, w1));
    }
};

// A source without alpha at full opacity: the values replace the colour, alpha becomes 255.
struct OpaqueRule {
    template <int DC>
    static void Pixel(uint8_t* dp, const int* v, int)
    {
        if constexpr (Dest<DC>::kHasAlpha) {
            dp[0] = 255;
        }
        for (int k = 0; k < Dest<DC>::kColours; ++k) {
            dp[Dest<DC>::kFirstColour + k] = uint8_t(v[k]);
        }
    }

    template <int DC>
    static V Group(V, V v0, V v1, V, V)
    {
        const V opaque = _mm_and_si128(simd::AlphaLanes(), simd::Splat(DC == 4 ? 255 : 0));
        return _mm_packus_epi16(_mm_or_si128(v0, opaque), _mm_or_si128(v1, opaque));
    }
};

// The sprite-onto-screen rule (3 <- 4 at full opacity): c + floor(w * (v - c) / 256), so an
// opaque white pixel over black gives 254.
struct ShiftRule {
    template <int DC>
    static void Pixel(uint8_t* dp, const int* v, int w)
    {
        static_assert(DC == 3);
        for (int k = 0; k < 3; ++k) {
            dp[k] = uint8_t(dp[k] - ((w * (dp[k] - v[k]) + 255) >> 8));
        }
    }

    template <int DC>
    static V Vector(V d, V v, V w) { return simd::ShiftLerp(d, v, w); }

    template <int DC>
    static V Group(V bytes, V v0, V v1, V w0, V w1)
    {
        if (simd::AllZero(_mm_or_si128(w0, w1))) {
            return bytes;
        }
        return GroupByRegister<ShiftRule, DC>(bytes, v0, v1, w0, w1);
    }
};

// A blend mode; the destination's alpha byte is never read or written. kPlain: the weight is
// always 255, so the plain form stands.
template <class M, bool kPlain>
struct BlendRule {
    template <int DC>
    static void Pixel(uint8_t* dp, const int* v, int w)
    {
        for (int k = 0; k < Dest<DC>::kColours; ++k) {
            uint8_t& c = dp[Dest<DC>::kFirstColour + k];
            c = uint8_t(kPlain ? M::Plain(c, v[k]) : blend::Weighted<M>(c, v[k], w));
        }
    }

    template <int DC>
    static V Vector(V d, V v, V w)
    {
        V f;
        if constexpr (kPlain) {
            f = M::Plain(d, v);
        } else {
            f = blend::Weighted<M>(d, v, w);
        }
        return DC == 4 ? simd::Select(simd::AlphaLanes(), d, f) : f;
    }

    template <int DC>
    static V Group(V bytes, V v0, V v1, V w0, V w1)
    {
        if (!kPlain && simd::AllZero(_mm_or_si128(w0, w1))) {
            return bytes;
        }
        return GroupByRegister<BlendRule, DC>(bytes, v0, v1, w0, w1);
    }
};

// Walks the w x h rectangle: rows from the top, pixels from the left; after each row both
// pointers advance by their image's width x channels bytes. A source width of 0 repeats one
// source row for every destination row.
template <int DC, class Rule, class Weight, class S>
inline void Run(uint8_t* d, const uint8_t* s, int dWidth, int sWidth, int w, int h, int opacity,
                const S& source)
{
    constexpr int SC = S::kChannels;
    const ptrdiff_t dStride = ptrdiff_t(dWidth) * DC;
    const ptrdiff_t sStride = ptrdiff_t(sWidth) * SC;
    const V opacityLanes = simd::Splat(opacity);
    for (int row = 0; row < h; ++row, d += dStride, s += sStride) {
        uint8_t* dp = d;
        const uint8_t* sp = s;
        int i = 0;
        if constexpr (DC >= 3) {
            for (; i + 4 <= w; i += 4, dp += 4 * DC, sp += 4 * SC) {
                V bytes = DC == 4 ? simd::Load16(dp) : simd::Spread3To4(simd::Load12(dp));
                V v0, v1, a0, a1;
                source.Load(sp, v0, v1, a0, a1);
                V out = Rule::template Group<DC>(bytes, v0, v1,
                                                 Weight::template Vector<S>(a0, opacityLanes),
                                                 Weight::template Vector<S>(a1, opacityLanes));
                if constexpr (DC == 4) {
                    simd::Store16(dp, out);
                } else {
                    simd::Store12(dp, simd::Pack4To3(out));
                }
            }
        }
        for (; i < w; ++i, dp += DC, sp += SC) {
            int v[3];
            source.template Values<DC>(sp, v);
            Rule::template Pixel<DC>(dp, v, Weight::template Scalar<S>(source.Weight(sp), opacity));
        }
    }
}

}  // namespace raster
