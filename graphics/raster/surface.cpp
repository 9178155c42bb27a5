/*
 * Picks at each call the 256-bit build of the changed-pixel write when UseWideRoutines allows it,
 * else the 128-bit build below.
 */
#include "graphics/raster/surface.h"

#include "graphics/raster/surface_rows.h"
#include "graphics/raster/transfer.h"

cRect WriteChangedPixels(uint8_t* dst, int64_t dstStride, const uint8_t* src, int64_t srcStride, int32_t width,
                         int32_t height)
{
    if (UseWideRoutines()) {
        return raster::WriteChangedRowsWide(dst, dstStride, src, srcStride, width, height);
    }
    // Four pixels a group, with 16 source bytes read for each.
    return raster::WriteChangedRows<simd::V128, raster::SpreadPixels>(dst, dstStride, src, srcStride, width,
                                                                      height);
}
