// Built with AVX2 enabled; reached only through the look-ups, on processors that have it.
#include "graphics/raster/simd_wide.h"
#include "graphics/raster/transfer_pairs.h"

namespace raster {

const CopyRoutine* WideCopyTable() { return NormalTables<256>::kCopy; }
const OpacityRoutine* WideOpacityTable() { return NormalTables<256>::kOpacity; }
const MaskRoutine* WideMaskTable() { return NormalTables<256>::kMask; }

}  // namespace raster
