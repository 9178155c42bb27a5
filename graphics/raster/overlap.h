#pragma once
#include "graphics/image.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

namespace raster {

// Runs draw(dstPointer, srcPointer, srcWidth, w, h) over a clipped rectangle so that every
// source pixel is read before the same call overwrites it, as when both rectangles lie in one
// image: rows go bottom-up when the destination is lower, and rows that are their own source go
// through a small copy of the source, piece by piece, away from the side being written.
template <class Draw>
bool DrawInSafeOrder(cImage& dst, const cImage& src, int dx, int dy, int w, int h, int sx, int sy,
                     Draw&& draw)
{
    uint8_t* d = dst.GetPixelsToWrite(dx, dy, w, h);
    const uint8_t* s = src.GetPixelAt(sx, sy);
    const int sWidth = src.GetWidth();
    if (std::as_const(dst).GetPixels() != src.GetPixels()) {
        return draw(d, s, sWidth, w, h);
    }
    const ptrdiff_t stride = ptrdiff_t(dst.GetWidth()) * dst.GetChannels();
    if (dy > sy) {
        for (int row = h - 1; row >= 0; --row) {
            if (!draw(d + row * stride, s + row * stride, sWidth, w, 1)) {
                return false;
            }
        }
        return true;
    }
    if (dy < sy || dx - sx >= w || sx - dx >= w) {
        return draw(d, s, sWidth, w, h);
    }
    const int channels = dst.GetChannels();
    constexpr int kPiece = 256;
    uint8_t copy[kPiece * 4];
    for (int row = 0; row < h; ++row, d += stride, s += stride) {
        for (int done = 0; done < w; done += kPiece) {
            const int n = std::min(kPiece, w - done);
            const int at = dx > sx ? w - done - n : done;
            std::memcpy(copy, s + ptrdiff_t(at) * channels, size_t(n) * channels);
            if (!draw(d + ptrdiff_t(at) * channels, copy, 0, n, 1)) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace raster
