#pragma once
#include "graphics/raster/blend_modes.h"
#include "graphics/raster/force_inline.h"
#include "graphics/raster/pixel_math.h"
#include "graphics/raster/simd_lanes.h"

#include <cstddef>
#include <cstdint>

// The building blocks every transfer, fill and mask routine is generated from: a source kind
// (how a destination channel reads its value and how a pixel's weight is found), a rule (what a
// destination pixel becomes from its value and weight) and a weight form (full or with
// opacity). Run walks a rectangle with them.
//
// Destinations of 3 and 4 channels also run a vector path on groups of pixels, in lanes (alpha
// or unused, blue, green, red) per pixel, at the width V the routine was built for; the scalar
// path does the rest of each row and every 1- and 2-channel destination. Both give the same
// bytes.
namespace raster {

using simd::V128;

template <int DC>
struct Dest {
    static constexpr bool kHasAlpha = DC == 2 || DC == 4;
    static constexpr int kColours = DC >= 3 ? 3 : 1;
    static constexpr int kFirstColour = kHasAlpha ? 1 : 0;
};

// 128-bit pieces of four pixels of each layout, as 32-bit groups (alpha or unused, b, g, r).
template <int Channels>
struct Piece;

template <>
struct Piece<1> {
    template <int Bytes>
    RASTER_INLINE static V128 Load(const uint8_t* p) { return simd::Repeat1To4(simd::Load4(p)); }
};
template <>
struct Piece<2> {
    template <int Bytes>
    RASTER_INLINE static V128 Load(const uint8_t* p) { return simd::Spread2To4(simd::Load8(p)); }
};
template <>
struct Piece<3> {
    template <int Bytes>
    RASTER_INLINE static V128 Load(const uint8_t* p)
    {
        return Spread3To4(simd::Load12(p), simd::Width<Bytes>{});
    }
    template <int Bytes>
    RASTER_INLINE static void Store(uint8_t* p, V128 x)
    {
        simd::Store12(p, Pack4To3(x, simd::Width<Bytes>{}));
    }
};
template <>
struct Piece<4> {
    template <int Bytes>
    RASTER_INLINE static V128 Load(const uint8_t* p) { return simd::Load16(p); }
    template <int Bytes>
    RASTER_INLINE static void Store(uint8_t* p, V128 x) { simd::Store16(p, x); }
};

// Value and weight of a source pixel of an image. Colour k is blue, green or red.
template <int SC>
struct ImageSource {
    static constexpr int kChannels = SC;
    static constexpr bool kHasAlpha = SC == 2 || SC == 4;

    RASTER_INLINE int Weight(const uint8_t* p) const { return kHasAlpha ? p[0] : 255; }

    template <int DC>
    RASTER_INLINE void Values(const uint8_t* p, int* v) const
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

    // A group of pixels as two vectors of values and two of weights.
    template <class V>
    RASTER_INLINE void Load(const uint8_t* p, V& v0, V& v1, V& a0, V& a1) const
    {
        V bytes = simd::Memory<sizeof(V)>::template Gather<Piece<SC>>(p, 4 * SC);
        v0 = simd::WidenLow(bytes);
        v1 = simd::WidenHigh(bytes);
        if constexpr (kHasAlpha) {
            a0 = simd::BroadcastFirst(v0);
            a1 = simd::BroadcastFirst(v1);
        } else {
            a0 = a1 = simd::Splat<V>(255);
        }
    }
};

// A solid colour painted through a mask: the weight is the mask's intensity.
template <int MC>
struct MaskSource {
    static constexpr int kChannels = MC;
    static constexpr bool kHasAlpha = true;
    int blue, green, red, grey;

    RASTER_INLINE MaskSource(int blue, int green, int red)
        : blue(blue), green(green), red(red), grey(ColorToGrey(red, green, blue)) {}

    RASTER_INLINE static int Intensity(const uint8_t* p)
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

    RASTER_INLINE int Weight(const uint8_t* p) const { return Intensity(p); }

    template <int DC>
    RASTER_INLINE void Values(const uint8_t*, int* v) const
    {
        if constexpr (DC <= 2) {
            v[0] = grey;
        } else {
            v[0] = blue;
            v[1] = green;
            v[2] = red;
        }
    }

    // Four intensities, each over its pixel's four bytes.
    struct Intensities {
        template <int Bytes>
        RASTER_INLINE static V128 Load(const uint8_t* p)
        {
            if constexpr (MC == 1) {
                return simd::Repeat1To4(simd::Load4(p));
            } else {
                constexpr uint32_t kEveryByte = 0x01010101u;
                return _mm_setr_epi32(int32_t(uint32_t(Intensity(p)) * kEveryByte),
                                      int32_t(uint32_t(Intensity(p + MC)) * kEveryByte),
                                      int32_t(uint32_t(Intensity(p + 2 * MC)) * kEveryByte),
                                      int32_t(uint32_t(Intensity(p + 3 * MC)) * kEveryByte));
            }
        }
    };

    template <class V>
    RASTER_INLINE void Load(const uint8_t* p, V& v0, V& v1, V& a0, V& a1) const
    {
        V bytes = simd::Memory<sizeof(V)>::template Gather<Intensities>(p, 4 * MC);
        a0 = simd::WidenLow(bytes);
        a1 = simd::WidenHigh(bytes);
        v0 = v1 = simd::Splat64<V>(int64_t(blue) << 16 | int64_t(green) << 32 | int64_t(red) << 48);
    }
};

// Weight forms. Full: the source's own weight. With opacity: the opacity scaled by it.
struct FullWeight {
    static constexpr bool kMayBeOpaque = true;
    template <class S>
    RASTER_INLINE static int Scalar(int sourceWeight, int) { return sourceWeight; }
    template <class S, class V>
    RASTER_INLINE static V Vector(V sourceWeight, V) { return sourceWeight; }
};

struct OpacityWeight {
    static constexpr bool kMayBeOpaque = false;  // the opacity is below 255
    template <class S>
    RASTER_INLINE static int Scalar(int sourceWeight, int opacity)
    {
        return S::kHasAlpha ? Mul255(opacity, sourceWeight) : opacity;
    }
    template <class S, class V>
    RASTER_INLINE static V Vector(V sourceWeight, V opacity)
    {
        if constexpr (S::kHasAlpha) {
            return simd::Mul255(opacity, sourceWeight);
        } else {
            return opacity;
        }
    }
};

// A group of pixels: bytes holds them as 32-bit groups (alpha or unused, blue, green, red),
// v0/v1 and w0/w1 their source values and weights as lanes. The default works register by
// register; rules with cheaper exact answers for some groups add them in front.
template <class Rule, int DC, class V>
RASTER_INLINE V GroupByRegister(V bytes, V v0, V v1, V w0, V w1)
{
    return simd::PackBytes(Rule::template Vector<DC>(simd::WidenLow(bytes), v0, w0),
                           Rule::template Vector<DC>(simd::WidenHigh(bytes), v1, w1));
}

// Normal drawing with a weight. A transparent destination pixel (alpha 0) takes the weight as
// its alpha and the source values; any other takes the union of the alphas and moves its colour
// toward the source by the weight. Alpha union equals BlendLerp toward 255, which lets the
// vector form treat the alpha lane as one more colour.
struct NormalRule {
    // A transparent destination pixel takes the source values even at weight 0.
    template <int DC>
    static constexpr bool kWeightlessKeeps = !Dest<DC>::kHasAlpha;

    template <int DC>
    RASTER_INLINE static void Pixel(uint8_t* dp, const int* v, int w)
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

    template <int DC, bool kMayBeOpaque, class V>
    RASTER_INLINE static V Group(V bytes, V v0, V v1, V w0, V w1)
    {
        using namespace simd;
        const V alpha = AlphaLanes<V>();
        const V opaque = And(alpha, Splat<V>(DC == 4 ? 255 : 0));
        const V target0 = Or(v0, opaque);
        const V target1 = Or(v1, opaque);
        // Weight 255 everywhere gives the source itself (with alpha 255) whatever lay below.
        if (kMayBeOpaque && AllEqual(And(w0, w1), 255)) {
            return PackBytes(target0, target1);
        }
        const bool weightless = AllZero(Or(w0, w1));
        bool anyClear = false;
        if constexpr (DC == 4) {
            anyClear = AnySet(CmpEq32(And(bytes, Splat32<V>(0xFF)), Zero<V>()));
        }
        if (!anyClear) {
            if (weightless) {
                return bytes;
            }
            return PackBytes(simd::BlendLerp(WidenLow(bytes), target0, w0),
                             simd::BlendLerp(WidenHigh(bytes), target1, w1));
        }
        // Transparent destination pixels start from the source values, so the lerp keeps them.
        const V d0 = WidenLow(bytes);
        const V d1 = WidenHigh(bytes);
        const V clear0 = AndNot(alpha, CmpEq(BroadcastFirst(d0), Zero<V>()));
        const V clear1 = AndNot(alpha, CmpEq(BroadcastFirst(d1), Zero<V>()));
        return PackBytes(simd::BlendLerp(Select(clear0, target0, d0), target0, w0),
                         simd::BlendLerp(Select(clear1, target1, d1), target1, w1));
    }
};

// A source without alpha at full opacity: the values replace the colour, alpha becomes 255.
struct OpaqueRule {
    template <int DC>
    static constexpr bool kWeightlessKeeps = false;

    template <int DC>
    RASTER_INLINE static void Pixel(uint8_t* dp, const int* v, int)
    {
        if constexpr (Dest<DC>::kHasAlpha) {
            dp[0] = 255;
        }
        for (int k = 0; k < Dest<DC>::kColours; ++k) {
            dp[Dest<DC>::kFirstColour + k] = uint8_t(v[k]);
        }
    }

    template <int DC, bool kMayBeOpaque, class V>
    RASTER_INLINE static V Group(V, V v0, V v1, V, V)
    {
        const V opaque = simd::And(simd::AlphaLanes<V>(), simd::Splat<V>(DC == 4 ? 255 : 0));
        return simd::PackBytes(simd::Or(v0, opaque), simd::Or(v1, opaque));
    }
};

// The sprite-onto-screen rule (3 <- 4 at full opacity): c + floor(w * (v - c) / 256), so an
// opaque white pixel over black gives 254.
struct ShiftRule {
    template <int DC>
    static constexpr bool kWeightlessKeeps = true;

    template <int DC>
    RASTER_INLINE static void Pixel(uint8_t* dp, const int* v, int w)
    {
        static_assert(DC == 3);
        for (int k = 0; k < 3; ++k) {
            dp[k] = uint8_t(dp[k] - ((w * (dp[k] - v[k]) + 255) >> 8));
        }
    }

    template <int DC, class V>
    RASTER_INLINE static V Vector(V d, V v, V w) { return simd::ShiftLerp(d, v, w); }

    template <int DC, bool kMayBeOpaque, class V>
    RASTER_INLINE static V Group(V bytes, V v0, V v1, V w0, V w1)
    {
        if (simd::AllZero(simd::Or(w0, w1))) {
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
    static constexpr bool kWeightlessKeeps = !kPlain;

    template <int DC>
    RASTER_INLINE static void Pixel(uint8_t* dp, const int* v, int w)
    {
        for (int k = 0; k < Dest<DC>::kColours; ++k) {
            uint8_t& c = dp[Dest<DC>::kFirstColour + k];
            c = uint8_t(kPlain ? M::Plain(c, v[k]) : blend::Weighted<M>(c, v[k], w));
        }
    }

    template <int DC, class V>
    RASTER_INLINE static V Vector(V d, V v, V w)
    {
        V f;
        if constexpr (kPlain) {
            f = M::Plain(d, v);
        } else {
            f = blend::Weighted<M>(d, v, w);
        }
        if constexpr (DC == 4) {
            return simd::Select(simd::AlphaLanes<V>(), d, f);
        } else {
            return f;
        }
    }

    template <int DC, bool kMayBeOpaque, class V>
    RASTER_INLINE static V Group(V bytes, V v0, V v1, V w0, V w1)
    {
        if (!kPlain && simd::AllZero(simd::Or(w0, w1))) {
            return bytes;
        }
        return GroupByRegister<BlendRule, DC>(bytes, v0, v1, w0, w1);
    }
};

// One group of pixels at width V.
// Where the rule keeps a pixel of weight 0 as it is, a group without weight is not even read:
// the clear parts of an overlay cost only their own bytes.
template <class V, int DC, class Rule, class Weight, class S>
RASTER_INLINE void RunGroup(uint8_t* dp, const uint8_t* sp, V opacityLanes, const S& source)
{
    V v0, v1, a0, a1;
    source.Load(sp, v0, v1, a0, a1);
    const V w0 = Weight::template Vector<S>(a0, opacityLanes);
    const V w1 = Weight::template Vector<S>(a1, opacityLanes);
    if constexpr (Rule::template kWeightlessKeeps<DC>) {
        if (simd::AllZero(simd::Or(w0, w1))) {
            return;
        }
    }
    V bytes = simd::Memory<sizeof(V)>::template Gather<Piece<DC>>(dp, 4 * DC);
    V out = Rule::template Group<DC, Weight::kMayBeOpaque>(bytes, v0, v1, w0, w1);
    simd::Memory<sizeof(V)>::template Scatter<Piece<DC>>(dp, 4 * DC, out);
}

// Walks the w x h rectangle: rows from the top, pixels from the left; after each row both
// pointers advance by their image's width x channels bytes. A source width of 0 repeats one
// source row for every destination row. V is the widest vector the routine may use; what is
// left of a row goes in 128-bit groups, then pixel by pixel.
template <class V, int DC, class Rule, class Weight, class S>
RASTER_INLINE void Run(uint8_t* d, const uint8_t* s, int dWidth, int sWidth, int w, int h,
                       int opacity, const S& source)
{
    constexpr int SC = S::kChannels;
    constexpr int kWide = simd::Memory<sizeof(V)>::kPixels;
    const ptrdiff_t dStride = ptrdiff_t(dWidth) * DC;
    const ptrdiff_t sStride = ptrdiff_t(sWidth) * SC;
    const V wideOpacity = simd::Splat<V>(opacity);
    const V128 narrowOpacity = simd::Splat<V128>(opacity);
    for (int row = 0; row < h; ++row, d += dStride, s += sStride) {
        uint8_t* dp = d;
        const uint8_t* sp = s;
        int i = 0;
        if constexpr (DC >= 3) {
            for (; i + kWide <= w; i += kWide, dp += kWide * DC, sp += kWide * SC) {
                RunGroup<V, DC, Rule, Weight>(dp, sp, wideOpacity, source);
            }
            if constexpr (kWide > 4) {
                if (i + 4 <= w) {
                    RunGroup<V128, DC, Rule, Weight>(dp, sp, narrowOpacity, source);
                    i += 4;
                    dp += 4 * DC;
                    sp += 4 * SC;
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
