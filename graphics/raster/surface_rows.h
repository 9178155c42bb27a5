#pragma once
#include "graphics/image.h"
#include "graphics/raster/simd_lanes.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

// WriteChangedPixels (surface.h) at a vector width V: surface.cpp builds it for 128 bits,
// surface_wide.cpp for 256, each with its own way of spreading 3-byte pixels.
namespace raster {

// Four 3-byte pixels as the surface's (b, g, r, 255), from the spread form (0, b, g, r). Reads 16
// bytes from p.
struct SpreadPixels {
    static constexpr int kPixels = 4;
    static constexpr int kReads = 16;
    RASTER_INLINE static simd::V128 Load(const uint8_t* p)
    {
        simd::V128 spread = simd::Spread3To4(simd::Load16(p));
        return simd::Or(simd::ShiftRight32(spread, 8), simd::Splat32<simd::V128>(static_cast<int32_t>(0xFF000000u)));
    }
};

// Pixels::Load(p) gives Pixels::kPixels pixels of the surface from the 3-byte pixels at p, reading
// Pixels::kReads bytes; a row's last pixels, where fewer bytes are left, go one at a time.
template <class V, class Pixels>
cRect WriteChangedRows(uint8_t* dst, int64_t dstStride, const uint8_t* src, int64_t srcStride, int32_t width,
                       int32_t height)
{
    constexpr int kPixels = Pixels::kPixels;
    int32_t left = width, right = 0, top = height, bottom = 0;
    for (int32_t y = 0; y < height; ++y) {
        const uint8_t* s = src + y * srcStride;
        uint8_t* d = dst + y * dstStride;
        int32_t first = width, last = 0;  // the row's changed columns
        int32_t x = 0;
        for (; int64_t{x} * 3 + Pixels::kReads <= int64_t{width} * 3; x += kPixels) {
            V pixels = Pixels::Load(s + 3 * x);
            if (!simd::AllSet(simd::CmpEq32(pixels, simd::Load<V>(d + 4 * x)))) {
                simd::Store(d + 4 * x, pixels);
                first = std::min(first, x);
                last = x + kPixels;
            }
        }
        for (; x < width; ++x) {
            const uint8_t* p = s + 3 * x;
            const uint8_t pixel[4] = {p[0], p[1], p[2], 255};
            if (std::memcmp(d + 4 * x, pixel, 4) != 0) {
                std::memcpy(d + 4 * x, pixel, 4);
                first = std::min(first, x);
                last = x + 1;
            }
        }
        if (first < last) {
            left = std::min(left, first);
            right = std::max(right, last);
            top = std::min(top, y);
            bottom = y + 1;
        }
    }
    return top < bottom ? cRect(left, top, right - left, bottom - top) : cRect();
}

cRect WriteChangedRowsWide(uint8_t* dst, int64_t dstStride, const uint8_t* src, int64_t srcStride, int32_t width,
                           int32_t height);

}  // namespace raster
