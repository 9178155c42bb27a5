#include "game/kernel/view/kernel_view_impl.h"

#include "game/kernel/save_info.h"
#include "graphics/image.h"
#include "graphics/screen.h"

#include <algorithm>
#include <cstdint>

namespace {

// The share of source pixel l in destination pixel j along one axis, in 1/256 units of the
// destination, where [first, last] is the run of source pixels that j covers and scale the
// destination size over the source size in 1/256 units. The first pixel's share subtracts
// l * scale rounded down to a multiple of 256 rather than j * 256; thumbnails of saved games
// hold the bytes this gives.
int64_t Share(int64_t l, int64_t first, int64_t last, int64_t j, int64_t scale)
{
    if (l == last) {
        return (j + 1) * 256 - l * scale;
    }
    if (l == first) {
        return (l + 1) * scale - ((l * scale) & ~int64_t{255});
    }
    return scale;
}

struct cRun {
    int64_t first;
    int64_t last;
};

// The source pixels destination pixel j covers, by the inverse scale in 1/256 units.
cRun RunOf(int64_t j, int64_t inverse, int64_t sourceSize)
{
    return {std::max<int64_t>((j * inverse) >> 8, 0),
            std::min<int64_t>((((j + 1) * inverse + 128) >> 8) - 1, sourceSize - 1)};
}

}  // namespace

bool AreaDownscale(cImage& destination, const cImage& source)
{
    if (destination.GetChannels() != 3 || source.GetChannels() != 3 || !destination.GetPixels() ||
        !source.GetPixels()) {
        return false;
    }
    const int64_t wd = destination.GetWidth();
    const int64_t hd = destination.GetHeight();
    const int64_t ws = source.GetWidth();
    const int64_t hs = source.GetHeight();
    if (wd <= 0 || hd <= 0 || ws <= 0 || hs <= 0) {
        return false;
    }
    const int64_t sx = wd * 256 / ws;
    const int64_t sy = hd * 256 / hs;
    const int64_t ix = ws * 256 / wd;
    const int64_t iy = hs * 256 / hd;
    for (int64_t i = 0; i < hd; ++i) {
        const cRun rows = RunOf(i, iy, hs);
        uint8_t* out = destination.GetPixelAt(0, static_cast<int32_t>(i));
        for (int64_t j = 0; j < wd; ++j, out += 3) {
            const cRun columns = RunOf(j, ix, ws);
            int64_t sums[3] = {};
            int64_t weights = 0;
            for (int64_t k = rows.first; k <= rows.last; ++k) {
                const int64_t wy = Share(k, rows.first, rows.last, i, sy);
                const uint8_t* in = source.GetPixelAt(static_cast<int32_t>(columns.first), static_cast<int32_t>(k));
                for (int64_t l = columns.first; l <= columns.last; ++l, in += 3) {
                    const int64_t w = Share(l, columns.first, columns.last, j, sx) * wy;
                    sums[0] += w * in[0];
                    sums[1] += w * in[1];
                    sums[2] += w * in[2];
                    weights += w;
                }
            }
            if (weights <= 0) {
                // A source smaller than the destination covers some pixels with no weight at
                // all: they take the source pixel they start on.
                const uint8_t* nearest = source.GetPixelAt(static_cast<int32_t>(std::min(columns.first, ws - 1)),
                                                           static_cast<int32_t>(std::min(rows.first, hs - 1)));
                std::copy(nearest, nearest + 3, out);
                continue;
            }
            for (int c = 0; c < 3; ++c) {
                out[c] = static_cast<uint8_t>(std::clamp<int64_t>(sums[c] / weights, 0, 255));
            }
        }
    }
    return true;
}

bool cKernelView::impl::MakeThumbnail(cSaveInfo& info)
{
    return AreaDownscale(info.thumbnail, cScreen::BackInstance());
}
