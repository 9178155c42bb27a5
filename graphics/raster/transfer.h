#pragma once
#include "graphics/image.h"

#include <cstdint>

// The pair routines of the transfer families, one per pair of channel counts. Each takes the
// destination's and the source's pointer to the first pixel of the rectangle, each image's
// width in pixels and the rectangle's w and h (both at least 1), walks the rectangle row by row
// and returns true; a blend routine returns false, writing nothing, for a mode code that names
// no mode. Routines of the normal mode (copy at full opacity, with opacity), of the blend
// modes (at full opacity, with opacity 1 to 254) and of a colour through a mask.
using CopyRoutine = bool (*)(uint8_t* dst, const uint8_t* src, int dstWidth, int srcWidth, int w,
                             int h);
using OpacityRoutine = bool (*)(uint8_t* dst, const uint8_t* src, int dstWidth, int srcWidth,
                                int w, int h, int opacity);
using BlendRoutine = bool (*)(uint8_t* dst, const uint8_t* src, int dstWidth, int srcWidth, int w,
                              int h, uint8_t mode);
using BlendOpacityRoutine = bool (*)(uint8_t* dst, const uint8_t* src, int dstWidth,
                                     int srcWidth, int w, int h, int opacity, uint8_t mode);
using MaskRoutine = bool (*)(uint8_t* dst, const uint8_t* mask, int dstWidth, int maskWidth, int w,
                             int h, const RgbColor& colour);

// Look-ups by pair code ((destination channels << 4) | source channels); null for a code that
// is none of the sixteen.
CopyRoutine FindCopyRoutine(int8_t pairCode);
OpacityRoutine FindOpacityRoutine(int8_t pairCode);
BlendRoutine FindBlendRoutine(int8_t pairCode);
BlendOpacityRoutine FindBlendOpacityRoutine(int8_t pairCode);
MaskRoutine FindMaskRoutine(int8_t pairCode);

// The look-ups hand out routines with 256-bit vectors where the processor has AVX2. Tests turn
// that off to check the 128-bit routines too; the results are the same bytes either way.
void AllowWideRoutines(bool allow);
// Whether routines with 256-bit vectors are to be used now; every other routine that has both
// widths follows it too.
bool UseWideRoutines();

// 0 to 15 for the sixteen pair codes, -1 for any other.
inline int PairIndex(int8_t pairCode)
{
    int dc = (pairCode >> 4) & 0xF;
    int sc = pairCode & 0xF;
    if (pairCode < 0 || dc < 1 || dc > 4 || sc < 1 || sc > 4) {
        return -1;
    }
    return (dc - 1) * 4 + (sc - 1);
}
