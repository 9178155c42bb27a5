#pragma once
#include <emmintrin.h>

#include <cstdint>
#include <cstring>

// Vector forms of the pixel arithmetic. A vector holds eight 16-bit lanes, each a byte value
// 0 to 255 (two pixels of four lanes: alpha or unused, blue, green, red). Every form gives the
// same result as the scalar one in pixel_math.h for every input byte.
namespace simd {

using V = __m128i;

inline V Splat(int x) { return _mm_set1_epi16(short(x)); }

// Mul255 for lanes 0 to 255: ((t >> 8) + t) >> 8 equals (t * 257) >> 16 while t < 65536.
inline V Mul255(V x, V y)
{
    V t = _mm_add_epi16(_mm_mullo_epi16(x, y), Splat(128));
    return _mm_mulhi_epu16(t, Splat(257));
}

// BlendLerp. For v < d the scalar form shifts a negative product; with p = |v - d| * a that is
// -(((p + 127) * 257) >> 16), so the bias drops to 127 and the result is negated.
inline V BlendLerp(V d, V v, V a)
{
    V diff = _mm_sub_epi16(v, d);
    V neg = _mm_srai_epi16(diff, 15);
    V mag = _mm_sub_epi16(_mm_xor_si128(diff, neg), neg);
    V p = _mm_add_epi16(_mm_mullo_epi16(mag, a), _mm_add_epi16(Splat(128), neg));
    V m = _mm_mulhi_epu16(p, Splat(257));
    return _mm_add_epi16(d, _mm_sub_epi16(_mm_xor_si128(m, neg), neg));
}

// c + floor(a * (v - c) / 256): 256c + a(v - c) lies in 0 to 65280, so it is exact modulo 2^16.
inline V ShiftLerp(V c, V v, V a)
{
    V sum = _mm_add_epi16(_mm_slli_epi16(c, 8), _mm_mullo_epi16(a, _mm_sub_epi16(v, c)));
    return _mm_srli_epi16(sum, 8);
}

inline V Select(V mask, V ifSet, V ifClear)
{
    return _mm_or_si128(_mm_and_si128(mask, ifSet), _mm_andnot_si128(mask, ifClear));
}

// Lane 0 of each pixel copied to its four lanes.
inline V BroadcastFirst(V x)
{
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(x, 0), 0);
}

inline bool AllZero(V x)
{
    return _mm_movemask_epi8(_mm_cmpeq_epi16(x, _mm_setzero_si128())) == 0xFFFF;
}

inline bool AllEqual(V x, int value)
{
    return _mm_movemask_epi8(_mm_cmpeq_epi16(x, Splat(value))) == 0xFFFF;
}

// Lanes 0 and 4 (the alpha lanes of two 4-channel pixels).
inline V AlphaLanes() { return _mm_set_epi16(0, 0, 0, -1, 0, 0, 0, -1); }

inline V Load16(const uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const V*>(p)); }
inline void Store16(uint8_t* p, V x) { _mm_storeu_si128(reinterpret_cast<V*>(p), x); }

inline V Load4(const uint8_t* p)
{
    int32_t x;
    std::memcpy(&x, p, 4);
    return _mm_cvtsi32_si128(x);
}

inline V WidenLow(V bytes) { return _mm_unpacklo_epi8(bytes, _mm_setzero_si128()); }
inline V WidenHigh(V bytes) { return _mm_unpackhi_epi8(bytes, _mm_setzero_si128()); }

// Four 3-byte pixels (bytes 0 to 11) spread to four 32-bit groups (0, b, g, r).
inline V Spread3To4(V x)
{
    V z = _mm_unpacklo_epi64(x, _mm_srli_si128(x, 6));
    V first = _mm_and_si128(_mm_slli_epi64(z, 8), _mm_set1_epi64x(0x00000000FFFFFF00LL));
    V second = _mm_and_si128(_mm_slli_epi64(z, 16), _mm_set1_epi64x(int64_t(0xFFFFFF0000000000ULL)));
    return _mm_or_si128(first, second);
}

// The reverse of Spread3To4: the four pixels in bytes 0 to 11.
inline V Pack4To3(V x)
{
    V first = _mm_and_si128(_mm_srli_epi64(x, 8), _mm_set1_epi64x(0x0000000000FFFFFFLL));
    V second = _mm_and_si128(_mm_srli_epi64(x, 16), _mm_set1_epi64x(0x0000FFFFFF000000LL));
    V p = _mm_or_si128(first, second);
    return _mm_or_si128(_mm_move_epi64(p),
                        _mm_slli_si128(_mm_unpackhi_epi64(p, _mm_setzero_si128()), 6));
}

// Exactly 12 bytes, as 8 + 4, so that a store never half-covers the next load (a 16-byte
// store overlapping the following 16-byte load stalls store forwarding).
inline V Load12(const uint8_t* p)
{
    return _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const V*>(p)), Load4(p + 8));
}

inline void Store12(uint8_t* p, V x)
{
    _mm_storel_epi64(reinterpret_cast<V*>(p), x);
    int32_t tail = _mm_cvtsi128_si32(_mm_srli_si128(x, 8));
    std::memcpy(p + 8, &tail, 4);
}

}  // namespace simd
