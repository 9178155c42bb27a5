#include "graphics/raster/pixel_rules.h"
#include "graphics/raster/transfer.h"

namespace {

using namespace raster;

// A source without alpha at full opacity weighs 255 everywhere: the plain form stands.
template <int DC, int SC>
bool BlendPair(uint8_t* d, const uint8_t* s, int dWidth, int sWidth, int w, int h, uint8_t mode)
{
    constexpr bool kPlain = !ImageSource<SC>::kHasAlpha;
    return blend::WithMode(mode, [&]<class M>() {
        Run<DC, BlendRule<M, kPlain>, FullWeight>(d, s, dWidth, sWidth, w, h, 255,
                                                   ImageSource<SC>{});
    });
}

constexpr BlendRoutine kBlend[16] = {
    BlendPair<1, 1>, BlendPair<1, 2>, BlendPair<1, 3>, BlendPair<1, 4>,
    BlendPair<2, 1>, BlendPair<2, 2>, BlendPair<2, 3>, BlendPair<2, 4>,
    BlendPair<3, 1>, BlendPair<3, 2>, BlendPair<3, 3>, BlendPair<3, 4>,
    BlendPair<4, 1>, BlendPair<4, 2>, BlendPair<4, 3>, BlendPair<4, 4>,
};

}  // namespace

BlendRoutine FindBlendRoutine(int8_t pairCode)
{
    int i = PairIndex(pairCode);
    return i < 0 ? nullptr : kBlend[i];
}
