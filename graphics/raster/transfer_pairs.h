/*
 * Generates one routine for each pair of destination and source channel counts in each family; all
 * but the byte-block copies walk the rectangle through Run with a pixel rule, a weight and a
 * source reader. The tables list their sixteen routines in PairIndex order, so code 0x34 gives
 * index (3-1)*4+(4-1) = 11, which is CopyPair<V, 3, 4> in kCopy. Each table is a member of a
 * template over the bit width, so a source that names NormalTables<128> or NormalTables<256> gets
 * that width's whole set.
 */
#pragma once
#include "graphics/raster/pixel_rules.h"
#include "graphics/raster/transfer.h"

#include <cstddef>
#include <cstring>

// The pair routines of every family, generated from the building blocks for a vector width V,
// and their tables in pair order (1<-1, 1<-2, ... 4<-4). Each width's tables are built in
// sources of their own (transfer_*.cpp, and transfer_*_wide.cpp for 256 bits).
namespace raster {

// The path is chosen at compile time: byte copies for equal counts of 1 or 3, ShiftRule for 4 into
// 3, else NormalRule or OpaqueRule by whether the source type has alpha.
template <class V, int DC, int SC>
bool CopyPair(uint8_t* d, const uint8_t* s, int dWidth, int sWidth, int w, int h)
{
    if constexpr (DC == SC && (DC == 1 || DC == 3)) {
        // Rows of these pairs are byte blocks.
        for (int row = 0; row < h; ++row) {
            // Rows lie dWidth*DC and sWidth*SC bytes apart, so images of different widths pair up,
            // and only w*DC bytes of each row are written. The ptrdiff_t cast does the
            // multiplication outside int.
            std::memcpy(d + ptrdiff_t(row) * dWidth * DC, s + ptrdiff_t(row) * sWidth * SC,
                        size_t(w) * DC);
        }
    } else if constexpr (DC == 3 && SC == 4) {
        Run<V, DC, ShiftRule, FullWeight>(d, s, dWidth, sWidth, w, h, 255, ImageSource<SC>{});
    } else if constexpr (ImageSource<SC>::kHasAlpha) {
        Run<V, DC, NormalRule, FullWeight>(d, s, dWidth, sWidth, w, h, 255, ImageSource<SC>{});
    } else {
        Run<V, DC, OpaqueRule, FullWeight>(d, s, dWidth, sWidth, w, h, 255, ImageSource<SC>{});
    }
    return true;
}

template <class V, int DC, int SC>
bool OpacityPair(uint8_t* d, const uint8_t* s, int dWidth, int sWidth, int w, int h, int opacity)
{
    // No shortcut per pair here: all sixteen pairs take NormalRule with OpacityWeight and the
    // caller's opacity.
    Run<V, DC, NormalRule, OpacityWeight>(d, s, dWidth, sWidth, w, h, opacity, ImageSource<SC>{});
    return true;
}

// A source without alpha at full opacity weighs 255 everywhere: the plain form stands.
template <class V, int DC, int SC>
bool BlendPair(uint8_t* d, const uint8_t* s, int dWidth, int sWidth, int w, int h, uint8_t mode)
{
    // Fixed per source type, so each mode is instantiated in one form per pair.
    constexpr bool kPlain = !ImageSource<SC>::kHasAlpha;
    // WithMode turns the mode byte into a type M and calls the lambda with it; its result is the
    // routine's, false for a code that names no mode.
    return blend::WithMode(mode, [&]<class M>() {
        Run<V, DC, BlendRule<M, kPlain>, FullWeight>(d, s, dWidth, sWidth, w, h, 255,
                                                      ImageSource<SC>{});
    });
}

template <class V, int DC, int SC>
bool BlendOpacityPair(uint8_t* d, const uint8_t* s, int dWidth, int sWidth, int w, int h,
                      int opacity, uint8_t mode)
{
    // Always the general form, kPlain false, whatever the source's channels.
    return blend::WithMode(mode, [&]<class M>() {
        Run<V, DC, BlendRule<M, false>, OpacityWeight>(d, s, dWidth, sWidth, w, h, opacity,
                                                        ImageSource<SC>{});
    });
}

// The rule of drawing with opacity, from a colour without alpha, weighed by the mask.
template <class V, int DC, int MC>
bool MaskPair(uint8_t* d, const uint8_t* m, int dWidth, int mWidth, int w, int h,
              const RgbColor& colour)
{
    // The mask stands where a source image would: MaskSource reads its MC channels and carries the
    // colour as blue, green, red.
    Run<V, DC, NormalRule, FullWeight>(d, m, dWidth, mWidth, w, h, 255,
                                       MaskSource<MC>(colour.b, colour.g, colour.r));
    return true;
}

// Static constexpr data members are implicitly inline, so each width's tables exist once however
// many sources include this header.
template <int Bits>
struct NormalTables {
    using V = typename simd::VectorOf<Bits>::type;
    static constexpr CopyRoutine kCopy[16] = {
        CopyPair<V, 1, 1>, CopyPair<V, 1, 2>, CopyPair<V, 1, 3>, CopyPair<V, 1, 4>,
        CopyPair<V, 2, 1>, CopyPair<V, 2, 2>, CopyPair<V, 2, 3>, CopyPair<V, 2, 4>,
        CopyPair<V, 3, 1>, CopyPair<V, 3, 2>, CopyPair<V, 3, 3>, CopyPair<V, 3, 4>,
        CopyPair<V, 4, 1>, CopyPair<V, 4, 2>, CopyPair<V, 4, 3>, CopyPair<V, 4, 4>,
    };
    static constexpr OpacityRoutine kOpacity[16] = {
        OpacityPair<V, 1, 1>, OpacityPair<V, 1, 2>, OpacityPair<V, 1, 3>, OpacityPair<V, 1, 4>,
        OpacityPair<V, 2, 1>, OpacityPair<V, 2, 2>, OpacityPair<V, 2, 3>, OpacityPair<V, 2, 4>,
        OpacityPair<V, 3, 1>, OpacityPair<V, 3, 2>, OpacityPair<V, 3, 3>, OpacityPair<V, 3, 4>,
        OpacityPair<V, 4, 1>, OpacityPair<V, 4, 2>, OpacityPair<V, 4, 3>, OpacityPair<V, 4, 4>,
    };
    static constexpr MaskRoutine kMask[16] = {
        MaskPair<V, 1, 1>, MaskPair<V, 1, 2>, MaskPair<V, 1, 3>, MaskPair<V, 1, 4>,
        MaskPair<V, 2, 1>, MaskPair<V, 2, 2>, MaskPair<V, 2, 3>, MaskPair<V, 2, 4>,
        MaskPair<V, 3, 1>, MaskPair<V, 3, 2>, MaskPair<V, 3, 3>, MaskPair<V, 3, 4>,
        MaskPair<V, 4, 1>, MaskPair<V, 4, 2>, MaskPair<V, 4, 3>, MaskPair<V, 4, 4>,
    };
};

template <int Bits>
struct BlendTables {
    using V = typename simd::VectorOf<Bits>::type;
    static constexpr BlendRoutine kBlend[16] = {
        BlendPair<V, 1, 1>, BlendPair<V, 1, 2>, BlendPair<V, 1, 3>, BlendPair<V, 1, 4>,
        BlendPair<V, 2, 1>, BlendPair<V, 2, 2>, BlendPair<V, 2, 3>, BlendPair<V, 2, 4>,
        BlendPair<V, 3, 1>, BlendPair<V, 3, 2>, BlendPair<V, 3, 3>, BlendPair<V, 3, 4>,
        BlendPair<V, 4, 1>, BlendPair<V, 4, 2>, BlendPair<V, 4, 3>, BlendPair<V, 4, 4>,
    };
};

template <int Bits>
struct BlendOpacityTables {
    using V = typename simd::VectorOf<Bits>::type;
    // Three to a line but in the same order: index 11 is BlendOpacityPair<V, 3, 4>.
    static constexpr BlendOpacityRoutine kBlendOpacity[16] = {
        BlendOpacityPair<V, 1, 1>, BlendOpacityPair<V, 1, 2>, BlendOpacityPair<V, 1, 3>,
        BlendOpacityPair<V, 1, 4>, BlendOpacityPair<V, 2, 1>, BlendOpacityPair<V, 2, 2>,
        BlendOpacityPair<V, 2, 3>, BlendOpacityPair<V, 2, 4>, BlendOpacityPair<V, 3, 1>,
        BlendOpacityPair<V, 3, 2>, BlendOpacityPair<V, 3, 3>, BlendOpacityPair<V, 3, 4>,
        BlendOpacityPair<V, 4, 1>, BlendOpacityPair<V, 4, 2>, BlendOpacityPair<V, 4, 3>,
        BlendOpacityPair<V, 4, 4>,
    };
};

// The tables of each width, defined in the sources that build them.
const CopyRoutine* NarrowCopyTable();
const OpacityRoutine* NarrowOpacityTable();
const MaskRoutine* NarrowMaskTable();
const BlendRoutine* NarrowBlendTable();
const BlendOpacityRoutine* NarrowBlendOpacityTable();
// Only to be called where the processor has AVX2.
const CopyRoutine* WideCopyTable();
const OpacityRoutine* WideOpacityTable();
const MaskRoutine* WideMaskTable();
const BlendRoutine* WideBlendTable();
const BlendOpacityRoutine* WideBlendOpacityTable();

}  // namespace raster
