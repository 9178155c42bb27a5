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

// Writes n groups of Pixels::kPixels pixels from the 3-byte pixels at s to the surface at d when
// any of them differs there; true when it did.
template <class V, class Pixels, int N>
RASTER_INLINE bool WriteGroups(uint8_t* d, const uint8_t* s)
{
    V pixels[N];
    V same = simd::CmpEq32(simd::Zero<V>(), simd::Zero<V>());
    for (int k = 0; k < N; ++k) {
        pixels[k] = Pixels::Load(s + 3 * k * Pixels::kPixels);
        same = simd::And(same, simd::CmpEq32(pixels[k], simd::Load<V>(d + 4 * k * Pixels::kPixels)));
    }
    if (simd::AllSet(same)) {
        return false;
    }
    for (int k = 0; k < N; ++k) {
        simd::Store(d + 4 * k * Pixels::kPixels, pixels[k]);
    }
    return true;
}

// Writes Pixels::kPixels pixels from the 3-byte pixels at s to the surface at d, unread.
template <class V, class Pixels>
RASTER_INLINE void WriteGroup(uint8_t* d, const uint8_t* s)
{
    simd::Store(d, Pixels::Load(s));
}

// After this many pairs of groups changed in a row, the rest of the row is taken as new and
// written without reading the surface first: a new frame then costs its writes alone, while the
// small changes of a waiting game's frames are still found pixel-close.
inline constexpr int kChangedPairsBeforeWriting = 4;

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
        auto readable = [&](int groups) {
            return int64_t{x + (groups - 1) * kPixels} * 3 + Pixels::kReads <= int64_t{width} * 3;
        };
        auto note = [&](int pixels) {
            first = std::min(first, x);
            last = x + pixels;
        };
        // Mostly two groups at a time: one test for every 64 bytes of the surface.
        int changedPairs = 0;
        for (; changedPairs < kChangedPairsBeforeWriting && readable(2); x += 2 * kPixels) {
            if (WriteGroups<V, Pixels, 2>(d + 4 * x, s + 3 * x)) {
                note(2 * kPixels);
                ++changedPairs;
            } else {
                changedPairs = 0;
            }
        }
        const bool writing = changedPairs == kChangedPairsBeforeWriting;
        for (; readable(1); x += kPixels) {
            if (writing) {
                WriteGroup<V, Pixels>(d + 4 * x, s + 3 * x);
            } else if (WriteGroups<V, Pixels, 1>(d + 4 * x, s + 3 * x)) {
                note(kPixels);
            }
        }
        for (; x < width; ++x) {
            const uint8_t* p = s + 3 * x;
            const uint8_t pixel[4] = {p[0], p[1], p[2], 255};
            if (writing || std::memcmp(d + 4 * x, pixel, 4) != 0) {
                std::memcpy(d + 4 * x, pixel, 4);
                note(1);
            }
        }
        if (writing) {
            last = width;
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
