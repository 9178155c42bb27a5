/*
 * Writes a solid colour into a clipped rectangle of one image in three ways. FillImage builds one
 * pixel in the image's byte order and replicates it. FillImageBlend feeds a stack row of 3-channel
 * colour pixels to the blend routine for a 3-channel source. DrawMaskColor places a mask's corner
 * at (x, y) and lets a mask routine weigh the colour, going through DrawInSafeOrder because the
 * mask may be the destination itself.
 */
#include "graphics/raster/fill.h"

#include "graphics/raster/blt.h"
#include "graphics/raster/overlap.h"
#include "graphics/raster/pixel_math.h"
#include "graphics/raster/transfer.h"

#include <algorithm>
#include <climits>
#include <cstring>

bool FillClip(int& x, int& y, int& w, int& h, int width, int height)
{
    int64_t cx = x, cy = y, cw = w, ch = h;
    if (cx < 0) {
        cw += cx;
        cx = 0;
    }
    if (cy < 0) {
        ch += cy;
        cy = 0;
    }
    // After these steps x and y are never negative, which is why only their upper end is held when
    // they are written back.
    cw = std::min(cw, int64_t(width) - cx);
    ch = std::min(ch, int64_t(height) - cy);
    // Written back saturated: the steps may move values by a whole int range.
    x = int(std::min<int64_t>(cx, INT_MAX));
    y = int(std::min<int64_t>(cy, INT_MAX));
    w = int(std::clamp<int64_t>(cw, INT_MIN, INT_MAX));
    h = int(std::clamp<int64_t>(ch, INT_MIN, INT_MAX));
    return cw >= 1 && ch >= 1;
}

bool FillImage(cImage& image, const RgbColor colour, int x, int y, int w, int h)
{
    if (!IsImageReady(image)) {
        return false;
    }
    if (!FillClip(x, y, w, h, image.GetWidth(), image.GetHeight())) {
        return true;
    }
    const int channels = image.GetChannels();
    uint8_t pixel[4];
    switch (channels) {
    case 1: pixel[0] = uint8_t(ColorToGrey(colour.r, colour.g, colour.b)); break;
    case 2:
        // Alpha comes first in the byte layout and is set opaque.
        pixel[0] = 255;
        pixel[1] = uint8_t(ColorToGrey(colour.r, colour.g, colour.b));
        break;
    case 3:
        pixel[0] = colour.b;
        pixel[1] = colour.g;
        pixel[2] = colour.r;
        break;
    case 4:
        pixel[0] = 255;
        pixel[1] = colour.b;
        pixel[2] = colour.g;
        pixel[3] = colour.r;
        break;
    default: return false;
    }
    // The first row is filled pixel by pixel, the others are copies of it.
    uint8_t* first = image.GetPixelsToWrite(x, y, w, h);
    for (int i = 0; i < w; ++i) {
        std::memcpy(first + ptrdiff_t(i) * channels, pixel, size_t(channels));
    }
    const ptrdiff_t stride = ptrdiff_t(image.GetWidth()) * channels;
    for (int row = 1; row < h; ++row) {
        // row * stride is a ptrdiff_t product, so offsets far into the image do not overflow int.
        std::memcpy(first + row * stride, first, size_t(w) * channels);
    }
    return true;
}

bool FillImageBlend(cImage& image, const RgbColor colour, BlendMode mode, int x, int y, int w,
                    int h)
{
    if (!IsImageReady(image)) {
        return false;
    }
    if (!FillClip(x, y, w, h, image.GetWidth(), image.GetHeight())) {
        return true;
    }
    const int channels = image.GetChannels();
    // This is the pair code for this channel count over a 3-channel source; mode 0 gives false
    // here, unlike in BltImage.
    BlendRoutine routine = FindBlendRoutine(int8_t((channels << 4) | 3));
    if (!routine || !IsBlendModeCode(mode)) {
        return false;
    }
    // The colour as a row of 3-channel source pixels, drawn column piece by column piece with a
    // source width of 0 so every destination row reads the same row.
    constexpr int kPiece = 64;
    uint8_t row[kPiece * 3];
    for (int i = 0; i < kPiece; ++i) {
        row[i * 3] = colour.b;
        row[i * 3 + 1] = colour.g;
        row[i * 3 + 2] = colour.r;
    }
    const int width = image.GetWidth();
    uint8_t* first = image.GetPixelsToWrite(x, y, w, h);
    for (int done = 0; done < w; done += kPiece) {
        // With w = 150 the pieces are 64, 64 and 22 columns wide, each drawn over all h rows.
        routine(first + ptrdiff_t(done) * channels, row, width, 0, std::min(kPiece, w - done), h,
                uint8_t(mode));
    }
    return true;
}

bool DrawMaskColor(cImage& dst, const cImage& mask, const RgbColor colour, int x, int y, int w,
                   int h)
{
    if (!IsImageReady(dst) || !IsImageReady(mask)) {
        return false;
    }
    // The mask is read from its own corner, and ClipBlt moves mx and my when x or y is negative: x
    // = -5 starts the mask at column 5.
    int mx = 0;
    int my = 0;
    if (!ClipBlt(x, y, w, h, mx, my, dst.GetWidth(), dst.GetHeight(), mask.GetWidth(),
                 mask.GetHeight())) {
        return true;
    }
    const MaskRoutine routine = FindMaskRoutine(ChannelPairCode(dst, mask));
    if (!routine) {
        return false;
    }
    const int dWidth = dst.GetWidth();
    return raster::DrawInSafeOrder(dst, mask, x, y, w, h, mx, my,
                                   [&](uint8_t* d, const uint8_t* m, int mWidth, int rw, int rh) {
                                       return routine(d, m, dWidth, mWidth, rw, rh, colour);
                                   });
}
