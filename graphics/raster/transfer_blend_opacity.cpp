/*
 * Builds the 128-bit blend-with-opacity table for FindBlendOpacityRoutine.
 */
#include "graphics/raster/transfer_pairs.h"

namespace raster {

const BlendOpacityRoutine* NarrowBlendOpacityTable()
{
    return BlendOpacityTables<128>::kBlendOpacity;
}

}  // namespace raster
