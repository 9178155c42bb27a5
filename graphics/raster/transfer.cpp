/*
 * Hands out the transfer routines by pair code, from the 128-bit or the 256-bit table of each
 * family. The width is chosen anew at every look-up, from the processor's AVX2 support and a
 * switch that tests can turn off.
 */
#include "graphics/raster/transfer.h"

#include "graphics/raster/transfer_pairs.h"

namespace {

bool wideAllowed = true;

template <class Routine>
Routine Find(int8_t pairCode, const Routine* (*narrow)(), const Routine* (*wide)())
{
    // A code that PairIndex rejects gives null before any table is fetched.
    int i = PairIndex(pairCode);
    if (i < 0) {
        return nullptr;
    }
    // A wide table is fetched only when UseWideRoutines says yes, which needs AVX2.
    return (UseWideRoutines() ? wide() : narrow())[i];
}

}  // namespace

void AllowWideRoutines(bool allow) { wideAllowed = allow; }

bool UseWideRoutines()
{
    // The processor's answer is asked once.
    static const bool hasAvx2 = __builtin_cpu_supports("avx2");
    return hasAvx2 && wideAllowed;
}

CopyRoutine FindCopyRoutine(int8_t pairCode)
{
    return Find(pairCode, raster::NarrowCopyTable, raster::WideCopyTable);
}

OpacityRoutine FindOpacityRoutine(int8_t pairCode)
{
    return Find(pairCode, raster::NarrowOpacityTable, raster::WideOpacityTable);
}

BlendRoutine FindBlendRoutine(int8_t pairCode)
{
    return Find(pairCode, raster::NarrowBlendTable, raster::WideBlendTable);
}

BlendOpacityRoutine FindBlendOpacityRoutine(int8_t pairCode)
{
    return Find(pairCode, raster::NarrowBlendOpacityTable, raster::WideBlendOpacityTable);
}

MaskRoutine FindMaskRoutine(int8_t pairCode)
{
    return Find(pairCode, raster::NarrowMaskTable, raster::WideMaskTable);
}
