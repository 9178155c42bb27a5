/*
 * Sends each byte transition to its 256-bit instance when UseWideRoutines() is true, otherwise to
 * the 128-bit template instantiated here. Both widths give the bytes of the scalar forms, so the
 * choice changes speed only.
 */
#include "graphics/screen_transitions.h"

#include "graphics/raster/transfer.h"
#include "graphics/screen_transition_lanes.h"

void CrossFadeBytes(uint8_t* dst, const uint8_t* from, const uint8_t* to, size_t n, int a)
{
    // The wide forms live in a file built with AVX2 enabled, so they are reached only behind this
    // check.
    if (UseWideRoutines()) {
        transition::CrossFadeWide(dst, from, to, n, a);
    } else {
        transition::CrossFade<simd::V128>(dst, from, to, n, a);
    }
}

void WipeHardBytes(uint8_t* dst, const uint8_t* from, const uint8_t* to, const uint8_t* rule, size_t n, int a,
                   bool mmx)
{
    if (UseWideRoutines()) {
        transition::WipeHardWide(dst, from, to, rule, n, a, mmx);
    } else {
        transition::WipeHard<simd::V128>(dst, from, to, rule, n, a, mmx);
    }
}

void WipeSoftBytes(uint8_t* dst, const uint8_t* from, const uint8_t* to, const uint8_t* rule, size_t n, int a,
                   bool mmx)
{
    if (UseWideRoutines()) {
        transition::WipeSoftWide(dst, from, to, rule, n, a, mmx);
    } else {
        transition::WipeSoft<simd::V128>(dst, from, to, rule, n, a, mmx);
    }
}
