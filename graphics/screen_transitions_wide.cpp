// Built with AVX2 enabled; reached only through screen_transitions.cpp, on processors that have it.
#include "graphics/raster/simd_wide.h"
#include "graphics/screen_transition_lanes.h"

namespace transition {

void CrossFadeWide(uint8_t* dst, const uint8_t* from, const uint8_t* to, size_t n, int a)
{
    CrossFade<simd::V256>(dst, from, to, n, a);
}

void WipeHardWide(uint8_t* dst, const uint8_t* from, const uint8_t* to, const uint8_t* rule, size_t n, int a,
                  bool mmx)
{
    WipeHard<simd::V256>(dst, from, to, rule, n, a, mmx);
}

void WipeSoftWide(uint8_t* dst, const uint8_t* from, const uint8_t* to, const uint8_t* rule, size_t n, int a,
                  bool mmx)
{
    WipeSoft<simd::V256>(dst, from, to, rule, n, a, mmx);
}

}  // namespace transition
