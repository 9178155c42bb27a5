// Built with AVX2 enabled; reached only through surface.cpp, on processors that have it.
#include "graphics/raster/simd_wide.h"
#include "graphics/raster/surface_rows.h"

namespace raster {

namespace {

// Eight 3-byte pixels from one load: the 32-bit words holding bytes 12 to 27 go to the upper
// half, then each half's four pixels are spread in place with 255 in the fourth byte. Reads 32
// bytes from p.
struct WidePixels {
    static constexpr int kPixels = 8;
    static constexpr int kReads = 32;
    RASTER_INLINE static simd::V256 Load(const uint8_t* p)
    {
        simd::V256 halves = _mm256_permutevar8x32_epi32(simd::Load<simd::V256>(p), _mm256_setr_epi32(0, 1, 2, 3, 3, 4, 5, 6));
        const simd::V256 spread = _mm256_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1,
                                                   0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
        return simd::Or(_mm256_shuffle_epi8(halves, spread), simd::Splat32<simd::V256>(static_cast<int32_t>(0xFF000000u)));
    }
};

}  // namespace

cRect WriteChangedRowsWide(uint8_t* dst, int64_t dstStride, const uint8_t* src, int64_t srcStride, int32_t width,
                           int32_t height)
{
    return WriteChangedRows<simd::V256, WidePixels>(dst, dstStride, src, srcStride, width, height);
}

}  // namespace raster
