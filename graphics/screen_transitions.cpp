#include "graphics/screen_transitions.h"

#include "graphics/raster/pixel_math.h"
#include "graphics/raster/simd_lanes.h"


namespace {

using V = simd::V128;

// Runs rule(f, t, r) over 16 bytes at a time as two halves of eight 16-bit lanes, then the
// bytes after the last whole block one at a time through scalar(f, t, r).
template <class VectorRule, class ScalarRule>
void ForEachByte(uint8_t* dst, const uint8_t* from, const uint8_t* to, const uint8_t* rule, size_t n,
                 VectorRule vectorRule, ScalarRule scalarRule)
{
    const V zero = _mm_setzero_si128();
    size_t i = 0;
    for (; i + 16 <= n; i += 16) {
        V f = simd::Load16(from + i);
        V t = simd::Load16(to + i);
        V r = rule ? simd::Load16(rule + i) : zero;
        V low = vectorRule(simd::WidenLow(f), simd::WidenLow(t), simd::WidenLow(r));
        V high = vectorRule(simd::WidenHigh(f), simd::WidenHigh(t), simd::WidenHigh(r));
        simd::Store16(dst + i, _mm_packus_epi16(low, high));
    }
    for (; i < n; ++i) {
        dst[i] = static_cast<uint8_t>(scalarRule(from[i], to[i], rule ? rule[i] : 0));
    }
}

int SoftWeight(int r, int a)
{
    return Clamp255(r + 2 * a - 255);
}

}  // namespace

void CrossFadeBytes(uint8_t* dst, const uint8_t* from, const uint8_t* to, size_t n, int a)
{
    // f * (255 - a) + t * a stays below 65536, so 16-bit lanes hold it whole.
    const V keep = simd::Splat<V>(255 - a);
    const V take = simd::Splat<V>(a);
    ForEachByte(
        dst, from, to, nullptr, n,
        [&](V f, V t, V) { return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(f, keep), _mm_mullo_epi16(t, take)), 8); },
        [a](int f, int t, int) { return (f * (255 - a) + t * a) >> 8; });
}

void WipeHardBytes(uint8_t* dst, const uint8_t* from, const uint8_t* to, const uint8_t* rule, size_t n, int a,
                   bool mmx)
{
    // r + a >= limit, as r >= limit - a.
    const int threshold = (mmx ? 255 : 256) - a;
    const V below = simd::Splat<V>(threshold - 1);
    ForEachByte(
        dst, from, to, rule, n, [&](V f, V t, V r) { return simd::Select<V>(_mm_cmpgt_epi16(r, below), t, f); },
        [threshold](int f, int t, int r) { return r >= threshold ? t : f; });
}

void WipeSoftBytes(uint8_t* dst, const uint8_t* from, const uint8_t* to, const uint8_t* rule, size_t n, int a,
                   bool mmx)
{
    const V offset = simd::Splat<V>(2 * a - 255);
    const V top = simd::Splat<V>(255);
    const V zero = _mm_setzero_si128();
    auto weight = [&](V r) { return _mm_min_epi16(_mm_max_epi16(_mm_add_epi16(r, offset), zero), top); };
    if (mmx) {
        ForEachByte(
            dst, from, to, rule, n, [&](V f, V t, V r) { return simd::ShiftLerp<V>(f, t, weight(r)); },
            [a](int f, int t, int r) { return f + (((t - f) * SoftWeight(r, a)) >> 8); });
    } else {
        // BlendLerp reaches t at w = 255, so holding w there also gives t for every w above.
        ForEachByte(
            dst, from, to, rule, n, [&](V f, V t, V r) { return simd::BlendLerp<V>(f, t, weight(r)); },
            [a](int f, int t, int r) { return BlendLerp(f, t, SoftWeight(r, a)); });
    }
}
