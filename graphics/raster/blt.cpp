/*
 * Clips a draw to both images and checks that both have pixels. It then picks a transfer routine
 * by the pair of channel counts and by whether an opacity and a mode code must travel with it. The
 * routine runs through DrawInSafeOrder, so a draw within one image reads its source unchanged.
 */
#include "graphics/raster/blt.h"

#include "graphics/raster/overlap.h"
#include "graphics/raster/transfer.h"

#include <algorithm>

bool ClipBlt(int& dx, int& dy, int& w, int& h, int& sx, int& sy, int dstWidth, int dstHeight,
             int srcWidth, int srcHeight)
{
    // In 64 bits: the steps may move values by a whole int range.
    int64_t x = dx, y = dy, cw = w, ch = h, u = sx, v = sy;
    // Source offsets are cut first, then destination ones, each step moving both corners: dx = -3,
    // sx = 2, w = 10 leaves dx 0, sx 5, w 7.
    if (u < 0) {
        x -= u;
        cw += u;
        u = 0;
    }
    if (v < 0) {
        y -= v;
        ch += v;
        v = 0;
    }
    if (x < 0) {
        cw += x;
        u -= x;
        x = 0;
    }
    if (y < 0) {
        ch += y;
        v -= y;
        y = 0;
    }
    cw = std::min({cw, int64_t(dstWidth) - x, int64_t(srcWidth) - u});
    ch = std::min({ch, int64_t(dstHeight) - y, int64_t(srcHeight) - v});
    dx = Saturate(x);
    dy = Saturate(y);
    w = Saturate(cw);
    h = Saturate(ch);
    sx = Saturate(u);
    sy = Saturate(v);
    return cw > 0 && ch > 0;
}

int8_t ChannelPairCode(const cImage& dst, const cImage& src)
{
    return int8_t(uint8_t((dst.GetChannels() << 4) | src.GetChannels()));
}

bool IsImageReady(const cImage& image)
{
    return image.GetPixels() != nullptr && image.GetByteSize() != 0;
}

bool BltImage(cImage& dst, const cImage& src, BlendMode mode, int dx, int dy, int w, int h, int sx,
              int sy, int opacity)
{
    if (!ClipBlt(dx, dy, w, h, sx, sy, dst.GetWidth(), dst.GetHeight(), src.GetWidth(),
                 src.GetHeight())) {
        // Clipping comes first, so a draw that falls entirely outside reports true even onto an
        // image without pixels.
        return true;
    }
    if (!IsImageReady(dst) || !IsImageReady(src)) {
        return false;
    }
    if (opacity <= 0 || mode == kBlendNone) {
        return true;
    }
    const int8_t code = ChannelPairCode(dst, src);
    const int dWidth = dst.GetWidth();
    // A pair of channel counts with no routine gives a null pointer and so false; extra carries
    // the opacity and the mode code through to the routine.
    auto run = [&](auto routine, auto... extra) {
        if (!routine) {
            return false;
        }
        return raster::DrawInSafeOrder(
            dst, src, dx, dy, w, h, sx, sy,
            [&](uint8_t* d, const uint8_t* s, int sWidth, int rw, int rh) {
                return routine(d, s, dWidth, sWidth, rw, rh, extra...);
            });
    };
    if (mode == kBlendNormal) {
        return opacity >= 255 ? run(FindCopyRoutine(code)) : run(FindOpacityRoutine(code), opacity);
    }
    if (!IsBlendModeCode(mode)) {
        return false;
    }
    return opacity >= 255 ? run(FindBlendRoutine(code), uint8_t(mode))
                          : run(FindBlendOpacityRoutine(code), opacity, uint8_t(mode));
}
