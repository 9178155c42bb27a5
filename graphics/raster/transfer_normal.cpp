/*
 * Builds the 128-bit copy, opacity and mask tables from one NormalTables instantiation.
 */
#include "graphics/raster/transfer_pairs.h"

namespace raster {

const CopyRoutine* NarrowCopyTable() { return NormalTables<128>::kCopy; }
const OpacityRoutine* NarrowOpacityTable() { return NormalTables<128>::kOpacity; }
const MaskRoutine* NarrowMaskTable() { return NormalTables<128>::kMask; }

}  // namespace raster
