#pragma once
#include "foundation/smart_ptr.h"
#include "graphics/font_image.h"

#include <cstdint>

// Renders characters of one font as coverage glyphs: each is asked for as a one-bit bitmap at
// eight times its size, and every 8 x 8 block of sub-pixels becomes one pixel of coverage.
// Main thread only.
class cFontRasterizer {
public:
    cFontRasterizer();
    ~cFontRasterizer();
    cFontRasterizer(const cFontRasterizer&) = delete;
    cFontRasterizer& operator=(const cFontRasterizer&) = delete;

    // Replaces the font (the old one is released first, so a failure leaves none); height > 0 is
    // the cell height. A face name beginning with "@" renders for vertical text.
    bool SetFont(const char* face, int32_t height, bool bold);

    // code: lead byte x 256 + trail byte, or a single byte. False without a font, for code 0 and
    // for a character the font cannot give; the glyph then keeps whatever was made of it.
    bool RenderGlyph(cFontImage& glyph, uint16_t code);

    class impl;

private:
    simple_ptr<impl> m_impl;
};

// Reduces a one-bit bitmap to coverage. src holds srcRows rows of srcRowBytes bytes, the leftmost
// sub-pixel in the high bit. Output pixel (c, r) is byte c of source rows 8r to 8r + 7: the sum
// of one table entry per byte (set bits x 32 - 1, 0 for none) shifted right by 3, so 64 inked
// sub-pixels give 255, one row of 8 gives 31 and one sub-pixel 3; a last row of fewer source
// rows sums only those. dst receives (srcRows + 7) / 8 rows, stride dstStride >= srcRowBytes.
void ReduceGlyphBitmap(const uint8_t* src, uint32_t srcRowBytes, uint32_t srcRows, uint8_t* dst,
                       uint32_t dstStride);

// The image position of a glyph from its 8x origin (the black box's top-left seen from the pen,
// y up): each origin is divided by 8 rounding toward minus infinity; a horizontal font counts y
// down from the top of the line, a vertical one from the pen and moves x right by the descent.
void PlaceGlyph(int32_t originX, int32_t originY, int32_t ascent, int32_t descent, bool vertical,
                int32_t& x, int32_t& y);

// Synthetic bold on coverage: in every row, from column inkColumns - 1 down to 1, each pixel adds
// its left neighbour's value from before this step (capped at 255), widening strokes one pixel.
void WidenGlyphBold(uint8_t* pixels, uint32_t stride, uint32_t rows, uint32_t inkColumns);
