#pragma once
#include <emmintrin.h>

#include "graphics/raster/force_inline.h"

#include <cstdint>
#include <cstring>

// Vector forms of the pixel arithmetic, written once for any width. A vector holds 16-bit lanes,
// each a byte value 0 to 255, four lanes per pixel (alpha or unused, blue, green, red). This
// header has the 128-bit forms (two pixels per vector); simd_wide.h adds the 256-bit ones.
// Every form gives the same result as the scalar one in pixel_math.h for every input byte.
namespace simd {

using V128 = __m128i;

template <class V>
V Splat(int x);
template <>
RASTER_INLINE V128 Splat<V128>(int x) { return _mm_set1_epi16(short(x)); }
template <class V>
V Splat32(int x);
template <>
RASTER_INLINE V128 Splat32<V128>(int x) { return _mm_set1_epi32(x); }
template <class V>
V Splat64(int64_t x);
template <>
RASTER_INLINE V128 Splat64<V128>(int64_t x) { return _mm_set1_epi64x(x); }
template <class V>
V Zero();
template <>
RASTER_INLINE V128 Zero<V128>() { return _mm_setzero_si128(); }

RASTER_INLINE V128 Add(V128 a, V128 b) { return _mm_add_epi16(a, b); }
RASTER_INLINE V128 Sub(V128 a, V128 b) { return _mm_sub_epi16(a, b); }
RASTER_INLINE V128 MulLo(V128 a, V128 b) { return _mm_mullo_epi16(a, b); }
RASTER_INLINE V128 MulHiU(V128 a, V128 b) { return _mm_mulhi_epu16(a, b); }
RASTER_INLINE V128 Min(V128 a, V128 b) { return _mm_min_epi16(a, b); }
RASTER_INLINE V128 Max(V128 a, V128 b) { return _mm_max_epi16(a, b); }
RASTER_INLINE V128 SubSatU(V128 a, V128 b) { return _mm_subs_epu16(a, b); }
RASTER_INLINE V128 And(V128 a, V128 b) { return _mm_and_si128(a, b); }
RASTER_INLINE V128 Or(V128 a, V128 b) { return _mm_or_si128(a, b); }
RASTER_INLINE V128 Xor(V128 a, V128 b) { return _mm_xor_si128(a, b); }
RASTER_INLINE V128 AndNot(V128 a, V128 b) { return _mm_andnot_si128(a, b); }
RASTER_INLINE V128 CmpEq(V128 a, V128 b) { return _mm_cmpeq_epi16(a, b); }
RASTER_INLINE V128 CmpEq32(V128 a, V128 b) { return _mm_cmpeq_epi32(a, b); }
RASTER_INLINE V128 CmpGt(V128 a, V128 b) { return _mm_cmpgt_epi16(a, b); }
RASTER_INLINE V128 ShiftRightArith(V128 a, int n) { return _mm_srai_epi16(a, n); }
RASTER_INLINE V128 ShiftRight(V128 a, int n) { return _mm_srli_epi16(a, n); }
RASTER_INLINE V128 ShiftLeft(V128 a, int n) { return _mm_slli_epi16(a, n); }
RASTER_INLINE V128 ShiftRight32(V128 a, int n) { return _mm_srli_epi32(a, n); }
RASTER_INLINE bool AllSet(V128 mask) { return _mm_movemask_epi8(mask) == 0xFFFF; }
RASTER_INLINE bool AnySet(V128 mask) { return _mm_movemask_epi8(mask) != 0; }
RASTER_INLINE V128 PackBytes(V128 a, V128 b) { return _mm_packus_epi16(a, b); }
RASTER_INLINE V128 WidenLow(V128 bytes) { return _mm_unpacklo_epi8(bytes, _mm_setzero_si128()); }
RASTER_INLINE V128 WidenHigh(V128 bytes) { return _mm_unpackhi_epi8(bytes, _mm_setzero_si128()); }
// Lane 0 of each pixel copied to its four lanes.
RASTER_INLINE V128 BroadcastFirst(V128 x)
{
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(x, 0), 0);
}

// x / y truncated, at most 255, for x up to 65280 and y 1 to 256. Single precision is exact
// enough: below 256 a quotient that is not whole lies at least 1/256 from the next integer, far
// above the rounding error.
RASTER_INLINE V128 DivideTruncMax255(V128 x, V128 y)
{
    V128 zero = _mm_setzero_si128();
    __m128 cap = _mm_set1_ps(255.0f);
    __m128 qLow = _mm_div_ps(_mm_cvtepi32_ps(_mm_unpacklo_epi16(x, zero)),
                             _mm_cvtepi32_ps(_mm_unpacklo_epi16(y, zero)));
    __m128 qHigh = _mm_div_ps(_mm_cvtepi32_ps(_mm_unpackhi_epi16(x, zero)),
                              _mm_cvtepi32_ps(_mm_unpackhi_epi16(y, zero)));
    return _mm_packs_epi32(_mm_cvttps_epi32(_mm_min_ps(qLow, cap)),
                           _mm_cvttps_epi32(_mm_min_ps(qHigh, cap)));
}

// --- 128-bit memory forms: four pixels ---

RASTER_INLINE V128 Load16(const uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const V128*>(p)); }
RASTER_INLINE void Store16(uint8_t* p, V128 x) { _mm_storeu_si128(reinterpret_cast<V128*>(p), x); }

// A whole vector of bytes, at any width.
template <class V>
V Load(const uint8_t* p);
template <>
RASTER_INLINE V128 Load<V128>(const uint8_t* p) { return Load16(p); }
RASTER_INLINE void Store(uint8_t* p, V128 x) { Store16(p, x); }

RASTER_INLINE V128 Load4(const uint8_t* p)
{
    int32_t x;
    std::memcpy(&x, p, 4);
    return _mm_cvtsi32_si128(x);
}

RASTER_INLINE V128 Load8(const uint8_t* p) { return _mm_loadl_epi64(reinterpret_cast<const V128*>(p)); }

// Exactly 12 bytes, as 8 + 4, so that a store never half-covers the next load (a 16-byte
// store overlapping the following 16-byte load stalls store forwarding).
RASTER_INLINE V128 Load12(const uint8_t* p) { return _mm_unpacklo_epi64(Load8(p), Load4(p + 8)); }

RASTER_INLINE void Store12(uint8_t* p, V128 x)
{
    _mm_storel_epi64(reinterpret_cast<V128*>(p), x);
    int32_t tail = _mm_cvtsi128_si32(_mm_srli_si128(x, 8));
    std::memcpy(p + 8, &tail, 4);
}

// Names the vector width (in bytes) a routine is built for, so that a form with a faster
// instruction of that build is found by argument lookup.
template <int Bytes>
struct Width {};

// Four 3-byte pixels (bytes 0 to 11) spread to four 32-bit groups (0, b, g, r).
RASTER_INLINE V128 Spread3To4(V128 x, Width<16> = {})
{
    V128 z = _mm_unpacklo_epi64(x, _mm_srli_si128(x, 6));
    V128 first = _mm_and_si128(_mm_slli_epi64(z, 8), _mm_set1_epi64x(0x00000000FFFFFF00LL));
    V128 second =
        _mm_and_si128(_mm_slli_epi64(z, 16), _mm_set1_epi64x(int64_t(0xFFFFFF0000000000ULL)));
    return _mm_or_si128(first, second);
}

// The reverse of Spread3To4: the four pixels in bytes 0 to 11.
RASTER_INLINE V128 Pack4To3(V128 x, Width<16> = {})
{
    V128 first = _mm_and_si128(_mm_srli_epi64(x, 8), _mm_set1_epi64x(0x0000000000FFFFFFLL));
    V128 second = _mm_and_si128(_mm_srli_epi64(x, 16), _mm_set1_epi64x(0x0000FFFFFF000000LL));
    V128 p = _mm_or_si128(first, second);
    return _mm_or_si128(_mm_move_epi64(p),
                        _mm_slli_si128(_mm_unpackhi_epi64(p, _mm_setzero_si128()), 6));
}

// Four 1-byte values, each repeated over its pixel's four bytes.
RASTER_INLINE V128 Repeat1To4(V128 x)
{
    V128 pairs = _mm_unpacklo_epi8(x, x);
    return _mm_unpacklo_epi16(pairs, pairs);
}

// Four 2-byte pixels (alpha, grey) as (alpha, grey, grey, grey).
RASTER_INLINE V128 Spread2To4(V128 x)
{
    V128 doubled = _mm_unpacklo_epi16(x, x);  // a g a g per pixel
    V128 keep = _mm_and_si128(doubled, _mm_set1_epi32(int32_t(0xFF00FFFFu)));
    return _mm_or_si128(keep, _mm_slli_epi32(_mm_and_si128(doubled, _mm_set1_epi32(0xFF00)), 8));
}

// The vector type of a width in bits.
template <int Bits>
struct VectorOf;
template <>
struct VectorOf<128> {
    using type = V128;
};

// How vectors of a width meet memory: pixels per vector of bytes, and loads and stores of that
// many pixels made of 128-bit pieces of four pixels (Piece::Load, Piece::Store; step is the byte
// distance between pieces).
// Keyed by the vector's size in bytes: a vector type itself as a template argument loses its
// attributes (GCC warns).
template <int Bytes>
struct Memory;

template <>
struct Memory<16> {
    static constexpr int kPixels = 4;
    template <class Piece>
    RASTER_INLINE static V128 Gather(const uint8_t* p, int) { return Piece::template Load<16>(p); }
    template <class Piece>
    RASTER_INLINE static void Scatter(uint8_t* p, int, V128 x) { Piece::template Store<16>(p, x); }
};

}  // namespace simd
