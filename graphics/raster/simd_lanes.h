#pragma once
#include "graphics/raster/force_inline.h"
#include "graphics/raster/simd.h"

// The pixel arithmetic on vectors of any width, from the forms of simd.h (and, in sources built
// for AVX2, simd_wide.h, which must come first so these templates see its forms).
namespace simd {

// Lanes 0 and 4 of every 128 bits: the alpha lanes.
template <class V>
RASTER_INLINE V AlphaLanes()
{
    return Splat64<V>(0xFFFF);
}

template <class V>
RASTER_INLINE bool AllZero(V x) { return AllSet(CmpEq(x, Zero<V>())); }
template <class V>
RASTER_INLINE bool AllEqual(V x, int value) { return AllSet(CmpEq(x, Splat<V>(value))); }

template <class V>
RASTER_INLINE V Mul255(V x, V y)
{
    // ((t >> 8) + t) >> 8 equals (t * 257) >> 16 while t < 65536.
    return MulHiU(Add(MulLo(x, y), Splat<V>(128)), Splat<V>(257));
}

// BlendLerp. For v < d the scalar form shifts a negative product; with p = |v - d| * a that is
// -(((p + 127) * 257) >> 16), so the bias drops to 127 and the result is negated.
template <class V>
RASTER_INLINE V BlendLerp(V d, V v, V a)
{
    V diff = Sub(v, d);
    V neg = ShiftRightArith(diff, 15);
    V mag = Sub(Xor(diff, neg), neg);
    V p = Add(MulLo(mag, a), Add(Splat<V>(128), neg));
    V m = MulHiU(p, Splat<V>(257));
    return Add(d, Sub(Xor(m, neg), neg));
}

// c + floor(a * (v - c) / 256): 256c + a(v - c) lies in 0 to 65280, so it is exact modulo 2^16.
template <class V>
RASTER_INLINE V ShiftLerp(V c, V v, V a)
{
    return ShiftRight(Add(ShiftLeft(c, 8), MulLo(a, Sub(v, c))), 8);
}

template <class V>
RASTER_INLINE V Select(V mask, V ifSet, V ifClear)
{
    return Or(And(mask, ifSet), AndNot(mask, ifClear));
}

}  // namespace simd
