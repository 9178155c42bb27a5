#include "graphics/raster/pixel_rules.h"
#include "graphics/raster/transfer.h"

namespace {

using namespace raster;

template <int DC, int SC>
bool BlendOpacityPair(uint8_t* d, const uint8_t* s, int dWidth, int sWidth, int w, int h,
                      int opacity, uint8_t mode)
{
    return blend::WithMode(mode, [&]<class M>() {
        Run<DC, BlendRule<M, false>, OpacityWeight>(d, s, dWidth, sWidth, w, h, opacity,
                                                     ImageSource<SC>{});
    });
}

constexpr BlendOpacityRoutine kBlendOpacity[16] = {
    BlendOpacityPair<1, 1>, BlendOpacityPair<1, 2>, BlendOpacityPair<1, 3>, BlendOpacityPair<1, 4>,
    BlendOpacityPair<2, 1>, BlendOpacityPair<2, 2>, BlendOpacityPair<2, 3>, BlendOpacityPair<2, 4>,
    BlendOpacityPair<3, 1>, BlendOpacityPair<3, 2>, BlendOpacityPair<3, 3>, BlendOpacityPair<3, 4>,
    BlendOpacityPair<4, 1>, BlendOpacityPair<4, 2>, BlendOpacityPair<4, 3>, BlendOpacityPair<4, 4>,
};

}  // namespace

BlendOpacityRoutine FindBlendOpacityRoutine(int8_t pairCode)
{
    int i = PairIndex(pairCode);
    return i < 0 ? nullptr : kBlendOpacity[i];
}
