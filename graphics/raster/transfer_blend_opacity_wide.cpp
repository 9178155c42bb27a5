// Built with AVX2 enabled; reached only through the look-ups, on processors that have it.
#include "graphics/raster/simd_wide.h"
#include "graphics/raster/transfer_pairs.h"

namespace raster {

const BlendOpacityRoutine* WideBlendOpacityTable()
{
    return BlendOpacityTables<256>::kBlendOpacity;
}

}  // namespace raster
