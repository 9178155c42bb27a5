/*
 * Turns a font's one-bit glyph bitmaps into placed single-channel coverage images. RenderGlyph
 * asks the font once for the bitmap size and metrics and again for the bits, sets the advances,
 * and refuses a bitmap too small for its black box or a shape an image may not take. It then
 * places the image with PlaceGlyph, shrinks each 8 x 8 block with ReduceGlyphBitmap and, for a
 * bold font, widens strokes with WidenGlyphBold. SetFont keeps the ascent and descent that
 * placement needs.
 */
#include "graphics/font_rasterizer.h"

#include "foundation/api_font.h"
#include "platform/text/font_service.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

namespace {

// Eighth-pixels per pixel: glyph bitmaps and their metrics come at eight times the size.
constexpr int32_t kScale = 8;

// Counts the set bits of each byte at compile time; e.g. 0xA0 has two, giving 63.
constexpr std::array<int32_t, 256> MakeCoverageTable()
{
    std::array<int32_t, 256> table{};
    for (int v = 1; v < 256; ++v) {
        int bits = 0;
        for (int b = v; b != 0; b >>= 1) {
            bits += b & 1;
        }
        table[v] = bits * 32 - 1;
    }
    return table;
}

constexpr std::array<int32_t, 256> kCoverage = MakeCoverageTable();

}  // namespace

class cFontRasterizer::impl {
public:
    cAPI_Font font;
    int32_t ascent = 0;
    int32_t descent = 0;
    std::vector<uint8_t> bitmap;  // the last 8x bitmap, kept to spare an allocation per glyph
};

cFontRasterizer::cFontRasterizer() : m_impl(new impl) {}

cFontRasterizer::~cFontRasterizer() = default;

bool cFontRasterizer::SetFont(const char* face, int32_t height, bool bold)
{
    impl& s = *m_impl.Get();
    // On failure the ascent and descent keep their previous values.
    if (!s.font.Create(face, height, bold, 0)) {
        return false;
    }
    const platform::FontMetrics metrics = s.font.GetHandle()->GetMetrics();
    s.ascent = metrics.ascent;
    s.descent = metrics.descent;
    return true;
}

bool cFontRasterizer::RenderGlyph(cFontImage& glyph, uint16_t code)
{
    impl& s = *m_impl.Get();
    platform::Font* font = s.font.GetHandle();
    if (code == 0 || !font) {
        return false;
    }
    platform::GlyphMetrics gm;
    // Without a buffer the call reports the byte size and fills gm; size 0 counts as a glyph
    // without ink, which still gets its advances.
    const uint32_t size = font->GetGlyphBitmap(code, gm, nullptr, 0);
    if (size == platform::kGlyphError) {
        return false;
    }
    // E.g. cellIncX -130 gives an advance of 16: magnitude first, then division rounding down.
    glyph.ResetWithAdvance(static_cast<int32_t>(std::abs(int64_t{gm.cellIncX}) / kScale),
                           static_cast<int32_t>(std::abs(int64_t{gm.cellIncY}) / kScale));
    if (size == 0) {
        return true;
    }

    const bool bold = s.font.IsBold();
    // Rows are padded to 32 bits and each byte becomes one output column: blackBoxX 33 gives 8
    // bytes and 5 inked columns (6 with bold), blackBoxY 20 gives 3 rows.
    const uint64_t srcRowBytes = (uint64_t{gm.blackBoxX} + 31) / 32 * 4;
    const uint64_t outRows = (uint64_t{gm.blackBoxY} + 7) / 8;
    const uint64_t outWidth = srcRowBytes + (bold ? 1 : 0);
    const uint64_t inkColumns = (uint64_t{gm.blackBoxX} + 7) / 8 + (bold ? 1 : 0);
    // The reduction reads every row of the black box: a bitmap smaller than that is refused.
    if (srcRowBytes * gm.blackBoxY > size || !cImage::IsShapeAllowed(1, int64_t(outWidth), int64_t(outRows))) {
        return false;
    }

    s.bitmap.assign(size, 0);
    if (font->GetGlyphBitmap(code, gm, s.bitmap.data(), size) != size) {
        return false;
    }

    int32_t x = 0;
    int32_t y = 0;
    PlaceGlyph(gm.originX, gm.originY, s.ascent, s.descent, s.font.IsVertical(), x, y);

    // The width follows the padded source rows, so every source byte, padding included, has a
    // column.
    uint8_t* pixels = glyph.CreateAt(x, y, static_cast<int32_t>(outWidth), static_cast<int32_t>(outRows));
    if (!pixels) {
        return false;
    }
    ReduceGlyphBitmap(s.bitmap.data(), static_cast<uint32_t>(srcRowBytes), gm.blackBoxY, pixels,
                      static_cast<uint32_t>(outWidth));
    if (bold) {
        WidenGlyphBold(pixels, static_cast<uint32_t>(outWidth), static_cast<uint32_t>(outRows),
                       static_cast<uint32_t>(inkColumns));
    }
    return true;
}

void PlaceGlyph(int32_t originX, int32_t originY, int32_t ascent, int32_t descent, bool vertical,
                int32_t& x, int32_t& y)
{
    // An arithmetic shift rounds a negative origin down: originY -9 gives -2; ascent 14 with
    // originY 88 puts a horizontal glyph at y 3.
    const int32_t ox = originX >> 3;
    const int32_t oy = originY >> 3;
    x = vertical ? ox + descent : ox;
    y = vertical ? -oy : ascent - oy;
}

void ReduceGlyphBitmap(const uint8_t* src, uint32_t srcRowBytes, uint32_t srcRows, uint8_t* dst,
                       uint32_t dstStride)
{
    for (uint32_t top = 0; top < srcRows; top += 8) {
        const uint32_t rows = std::min<uint32_t>(8, srcRows - top);
        const uint8_t* block = src + size_t{top} * srcRowBytes;
        for (uint32_t c = 0; c < srcRowBytes; ++c) {
            int32_t sum = 0;
            for (uint32_t r = 0; r < rows; ++r) {
                sum += kCoverage[block[size_t{r} * srcRowBytes + c]];
            }
            // At most 8 x 255 = 2040, which shifts to 255, so the byte never wraps.
            dst[c] = static_cast<uint8_t>(sum >> 3);
        }
        dst += dstStride;
    }
}

void WidenGlyphBold(uint8_t* pixels, uint32_t stride, uint32_t rows, uint32_t inkColumns)
{
    for (uint32_t r = 0; r < rows; ++r) {
        uint8_t* row = pixels + size_t{r} * stride;
        // Right to left, so each pixel adds its neighbour before that one is widened, and column 0
        // stays: 0, 200, 100 becomes 0, 200, 255. inkColumns fits the stride, since ceil(blackBoxX
        // / 8) fits in the padded row.
        for (uint32_t c = inkColumns; c-- > 1;) {
            row[c] = static_cast<uint8_t>(std::min(row[c] + row[c - 1], 255));
        }
    }
}
