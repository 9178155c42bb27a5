/*
 * Builds the 128-bit blend table for FindBlendRoutine.
 */
#include "graphics/raster/transfer_pairs.h"

namespace raster {

const BlendRoutine* NarrowBlendTable() { return BlendTables<128>::kBlend; }

}  // namespace raster
