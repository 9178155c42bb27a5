#pragma once
#include "graphics/raster/simd.h"

#include <immintrin.h>

// The 256-bit forms (eight pixels per vector of bytes). Only sources built for AVX2 include
// this, and they run only where the processor has it. Byte-to-lane widening and packing work
// within each 128-bit half, so a vector of lanes holds pixels 0, 1, 4, 5 or 2, 3, 6, 7; packing
// puts them back in order.
namespace simd {

using V256 = __m256i;

template <>
RASTER_INLINE V256 Splat<V256>(int x) { return _mm256_set1_epi16(short(x)); }
template <>
RASTER_INLINE V256 Splat32<V256>(int x) { return _mm256_set1_epi32(x); }
template <>
RASTER_INLINE V256 Splat64<V256>(int64_t x) { return _mm256_set1_epi64x(x); }
template <>
RASTER_INLINE V256 Zero<V256>() { return _mm256_setzero_si256(); }

RASTER_INLINE V256 Add(V256 a, V256 b) { return _mm256_add_epi16(a, b); }
RASTER_INLINE V256 Sub(V256 a, V256 b) { return _mm256_sub_epi16(a, b); }
RASTER_INLINE V256 MulLo(V256 a, V256 b) { return _mm256_mullo_epi16(a, b); }
RASTER_INLINE V256 MulHiU(V256 a, V256 b) { return _mm256_mulhi_epu16(a, b); }
RASTER_INLINE V256 Min(V256 a, V256 b) { return _mm256_min_epi16(a, b); }
RASTER_INLINE V256 Max(V256 a, V256 b) { return _mm256_max_epi16(a, b); }
RASTER_INLINE V256 SubSatU(V256 a, V256 b) { return _mm256_subs_epu16(a, b); }
RASTER_INLINE V256 And(V256 a, V256 b) { return _mm256_and_si256(a, b); }
RASTER_INLINE V256 Or(V256 a, V256 b) { return _mm256_or_si256(a, b); }
RASTER_INLINE V256 Xor(V256 a, V256 b) { return _mm256_xor_si256(a, b); }
RASTER_INLINE V256 AndNot(V256 a, V256 b) { return _mm256_andnot_si256(a, b); }
RASTER_INLINE V256 CmpEq(V256 a, V256 b) { return _mm256_cmpeq_epi16(a, b); }
RASTER_INLINE V256 CmpEq32(V256 a, V256 b) { return _mm256_cmpeq_epi32(a, b); }
RASTER_INLINE V256 CmpGt(V256 a, V256 b) { return _mm256_cmpgt_epi16(a, b); }
RASTER_INLINE V256 ShiftRightArith(V256 a, int n) { return _mm256_srai_epi16(a, n); }
RASTER_INLINE V256 ShiftRight(V256 a, int n) { return _mm256_srli_epi16(a, n); }
RASTER_INLINE V256 ShiftLeft(V256 a, int n) { return _mm256_slli_epi16(a, n); }
RASTER_INLINE V256 ShiftRight32(V256 a, int n) { return _mm256_srli_epi32(a, n); }
RASTER_INLINE bool AllSet(V256 mask) { return _mm256_movemask_epi8(mask) == -1; }
RASTER_INLINE bool AnySet(V256 mask) { return _mm256_movemask_epi8(mask) != 0; }
RASTER_INLINE V256 PackBytes(V256 a, V256 b) { return _mm256_packus_epi16(a, b); }
RASTER_INLINE V256 WidenLow(V256 bytes)
{
    return _mm256_unpacklo_epi8(bytes, _mm256_setzero_si256());
}
RASTER_INLINE V256 WidenHigh(V256 bytes)
{
    return _mm256_unpackhi_epi8(bytes, _mm256_setzero_si256());
}
RASTER_INLINE V256 BroadcastFirst(V256 x)
{
    return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(x, 0), 0);
}

RASTER_INLINE V256 DivideTruncMax255(V256 x, V256 y)
{
    V256 zero = _mm256_setzero_si256();
    __m256 cap = _mm256_set1_ps(255.0f);
    __m256 qLow = _mm256_div_ps(_mm256_cvtepi32_ps(_mm256_unpacklo_epi16(x, zero)),
                                _mm256_cvtepi32_ps(_mm256_unpacklo_epi16(y, zero)));
    __m256 qHigh = _mm256_div_ps(_mm256_cvtepi32_ps(_mm256_unpackhi_epi16(x, zero)),
                                 _mm256_cvtepi32_ps(_mm256_unpackhi_epi16(y, zero)));
    return _mm256_packs_epi32(_mm256_cvttps_epi32(_mm256_min_ps(qLow, cap)),
                              _mm256_cvttps_epi32(_mm256_min_ps(qHigh, cap)));
}

template <>
RASTER_INLINE V256 Load<V256>(const uint8_t* p) { return _mm256_loadu_si256(reinterpret_cast<const V256*>(p)); }
RASTER_INLINE void Store(uint8_t* p, V256 x) { _mm256_storeu_si256(reinterpret_cast<V256*>(p), x); }

// BlendLerp with the sign instructions this build has: the same bias and negation as the
// generic form (simd_lanes.h), in two fewer steps. A zero difference gives m = 0 either way.
RASTER_INLINE V256 BlendLerp(V256 d, V256 v, V256 a)
{
    V256 diff = _mm256_sub_epi16(v, d);
    V256 bias = _mm256_add_epi16(_mm256_set1_epi16(128), _mm256_srai_epi16(diff, 15));
    V256 p = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_abs_epi16(diff), a), bias);
    V256 m = _mm256_mulhi_epu16(p, _mm256_set1_epi16(257));
    return _mm256_add_epi16(d, _mm256_sign_epi16(m, diff));
}

// The 3-byte layout with one byte shuffle each way (a set -1 byte gives 0).
RASTER_INLINE V128 Spread3To4(V128 x, Width<32>)
{
    return _mm_shuffle_epi8(x, _mm_setr_epi8(-1, 0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11));
}

RASTER_INLINE V128 Pack4To3(V128 x, Width<32>)
{
    return _mm_shuffle_epi8(x, _mm_setr_epi8(1, 2, 3, 5, 6, 7, 9, 10, 11, 13, 14, 15, -1, -1, -1, -1));
}

template <>
struct VectorOf<256> {
    using type = V256;
};

template <>
struct Memory<32> {
    static constexpr int kPixels = 8;
    template <class Piece>
    RASTER_INLINE static V256 Gather(const uint8_t* p, int step)
    {
        return _mm256_set_m128i(Piece::template Load<32>(p + step), Piece::template Load<32>(p));
    }
    template <class Piece>
    RASTER_INLINE static void Scatter(uint8_t* p, int step, V256 x)
    {
        Piece::template Store<32>(p, _mm256_castsi256_si128(x));
        Piece::template Store<32>(p + step, _mm256_extracti128_si256(x, 1));
    }
};

}  // namespace simd
