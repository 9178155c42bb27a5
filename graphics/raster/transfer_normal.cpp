#include "graphics/raster/pixel_rules.h"
#include "graphics/raster/transfer.h"

#include <cstring>

namespace {

using namespace raster;

template <int DC, int SC>
bool CopyPair(uint8_t* d, const uint8_t* s, int dWidth, int sWidth, int w, int h)
{
    if constexpr (DC == SC && (DC == 1 || DC == 3)) {
        // Rows of these pairs are byte blocks.
        for (int row = 0; row < h; ++row) {
            std::memcpy(d + ptrdiff_t(row) * dWidth * DC, s + ptrdiff_t(row) * sWidth * SC,
                        size_t(w) * DC);
        }
    } else if constexpr (DC == 3 && SC == 4) {
        Run<DC, ShiftRule, FullWeight>(d, s, dWidth, sWidth, w, h, 255, ImageSource<SC>{});
    } else if constexpr (ImageSource<SC>::kHasAlpha) {
        Run<DC, NormalRule, FullWeight>(d, s, dWidth, sWidth, w, h, 255, ImageSource<SC>{});
    } else {
        Run<DC, OpaqueRule, FullWeight>(d, s, dWidth, sWidth, w, h, 255, ImageSource<SC>{});
    }
    return true;
}

template <int DC, int SC>
bool OpacityPair(uint8_t* d, const uint8_t* s, int dWidth, int sWidth, int w, int h, int opacity)
{
    Run<DC, NormalRule, OpacityWeight>(d, s, dWidth, sWidth, w, h, opacity, ImageSource<SC>{});
    return true;
}

constexpr CopyRoutine kCopy[16] = {
    CopyPair<1, 1>, CopyPair<1, 2>, CopyPair<1, 3>, CopyPair<1, 4>,
    CopyPair<2, 1>, CopyPair<2, 2>, CopyPair<2, 3>, CopyPair<2, 4>,
    CopyPair<3, 1>, CopyPair<3, 2>, CopyPair<3, 3>, CopyPair<3, 4>,
    CopyPair<4, 1>, CopyPair<4, 2>, CopyPair<4, 3>, CopyPair<4, 4>,
};

constexpr OpacityRoutine kOpacity[16] = {
    OpacityPair<1, 1>, OpacityPair<1, 2>, OpacityPair<1, 3>, OpacityPair<1, 4>,
    OpacityPair<2, 1>, OpacityPair<2, 2>, OpacityPair<2, 3>, OpacityPair<2, 4>,
    OpacityPair<3, 1>, OpacityPair<3, 2>, OpacityPair<3, 3>, OpacityPair<3, 4>,
    OpacityPair<4, 1>, OpacityPair<4, 2>, OpacityPair<4, 3>, OpacityPair<4, 4>,
};

}  // namespace

CopyRoutine FindCopyRoutine(int8_t pairCode)
{
    int i = PairIndex(pairCode);
    return i < 0 ? nullptr : kCopy[i];
}

OpacityRoutine FindOpacityRoutine(int8_t pairCode)
{
    int i = PairIndex(pairCode);
    return i < 0 ? nullptr : kOpacity[i];
}
