#pragma once
#include "graphics/raster/pixel_math.h"
#include "graphics/raster/simd_lanes.h"

#include <cstddef>
#include <cstdint>

// The byte rules of screen_transitions.h on vectors of any width V: each vector of bytes is
// widened to two vectors of 16-bit lanes, which widening and packing keep in order at either
// width. Built for 128 bits in screen_transitions.cpp and for 256 bits in
// screen_transitions_wide.cpp; both give the bytes of the scalar forms below.
namespace transition {

// Runs vectorRule(f, t, r) over whole vectors of bytes, then the bytes after the last one
// through scalarRule(f, t, r). Without a rule, r is 0.
template <class V, class VectorRule, class ScalarRule>
RASTER_INLINE void ForEachByte(uint8_t* dst, const uint8_t* from, const uint8_t* to, const uint8_t* rule, size_t n,
                               VectorRule vectorRule, ScalarRule scalarRule)
{
    constexpr size_t kStep = sizeof(V);
    size_t i = 0;
    for (; i + kStep <= n; i += kStep) {
        V f = simd::Load<V>(from + i);
        V t = simd::Load<V>(to + i);
        V r = rule ? simd::Load<V>(rule + i) : simd::Zero<V>();
        V low = vectorRule(simd::WidenLow(f), simd::WidenLow(t), simd::WidenLow(r));
        V high = vectorRule(simd::WidenHigh(f), simd::WidenHigh(t), simd::WidenHigh(r));
        simd::Store(dst + i, simd::PackBytes(low, high));
    }
    for (; i < n; ++i) {
        dst[i] = static_cast<uint8_t>(scalarRule(from[i], to[i], rule ? rule[i] : 0));
    }
}

inline int SoftWeight(int r, int a)
{
    return Clamp255(r + 2 * a - 255);
}

template <class V>
void CrossFade(uint8_t* dst, const uint8_t* from, const uint8_t* to, size_t n, int a)
{
    // f * (255 - a) + t * a stays below 65536, so 16-bit lanes hold it whole.
    const V keep = simd::Splat<V>(255 - a);
    const V take = simd::Splat<V>(a);
    ForEachByte<V>(
        dst, from, to, nullptr, n,
        [&](V f, V t, V) { return simd::ShiftRight(simd::Add(simd::MulLo(f, keep), simd::MulLo(t, take)), 8); },
        [a](int f, int t, int) { return (f * (255 - a) + t * a) >> 8; });
}

template <class V>
void WipeHard(uint8_t* dst, const uint8_t* from, const uint8_t* to, const uint8_t* rule, size_t n, int a, bool mmx)
{
    // r + a >= limit, as r >= limit - a.
    const int threshold = (mmx ? 255 : 256) - a;
    const V below = simd::Splat<V>(threshold - 1);
    ForEachByte<V>(
        dst, from, to, rule, n, [&](V f, V t, V r) { return simd::Select(simd::CmpGt(r, below), t, f); },
        [threshold](int f, int t, int r) { return r >= threshold ? t : f; });
}

template <class V>
void WipeSoft(uint8_t* dst, const uint8_t* from, const uint8_t* to, const uint8_t* rule, size_t n, int a, bool mmx)
{
    const V offset = simd::Splat<V>(2 * a - 255);
    const V top = simd::Splat<V>(255);
    const V zero = simd::Zero<V>();
    auto weight = [&](V r) { return simd::Min(simd::Max(simd::Add(r, offset), zero), top); };
    if (mmx) {
        ForEachByte<V>(
            dst, from, to, rule, n, [&](V f, V t, V r) { return simd::ShiftLerp(f, t, weight(r)); },
            [a](int f, int t, int r) { return f + (((t - f) * SoftWeight(r, a)) >> 8); });
    } else {
        // BlendLerp reaches t at w = 255, so holding w there also gives t for every w above.
        ForEachByte<V>(
            dst, from, to, rule, n, [&](V f, V t, V r) { return simd::BlendLerp(f, t, weight(r)); },
            [a](int f, int t, int r) { return BlendLerp(f, t, SoftWeight(r, a)); });
    }
}

// The 256-bit forms, only for processors with AVX2.
void CrossFadeWide(uint8_t* dst, const uint8_t* from, const uint8_t* to, size_t n, int a);
void WipeHardWide(uint8_t* dst, const uint8_t* from, const uint8_t* to, const uint8_t* rule, size_t n, int a,
                  bool mmx);
void WipeSoftWide(uint8_t* dst, const uint8_t* from, const uint8_t* to, const uint8_t* rule, size_t n, int a,
                  bool mmx);

}  // namespace transition
