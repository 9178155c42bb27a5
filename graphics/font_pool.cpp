/*
 * Renders the kana and full-width punctuation codes once into square one-channel cells of a tall
 * strip and serves them as glyphs. SetFont gives each pooled code the next cell number in a map
 * and draws its rendering into that cell. GetGlyph copies a whole cell into the caller's glyph
 * when the strip has pixels and the code has a cell, and otherwise renders the code through the
 * rasterizer. Each SetFont rebuilds the strip, the map and the cell size together.
 */
#include "graphics/font_pool.h"

#include "graphics/canvas.h"
#include "graphics/font_rasterizer.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <map>

namespace {

struct CodeRange {
    uint16_t first;
    int32_t count;
};

// Pre-rendered in this order: hiragana, katakana, full-width space and punctuation, full-width
// signs and brackets.
constexpr std::array<CodeRange, 4> kPooledRanges = {{
    {0x829F, 83},
    {0x8340, 87},
    {0x8140, 23},
    {0x8160, 27},
}};

constexpr int32_t CountPooled()
{
    int32_t total = 0;
    for (const CodeRange& range : kPooledRanges) {
        total += range.count;
    }
    return total;
}

}  // namespace

// Summed at compile time from the ranges: 83 + 87 + 23 + 27 = 220 cells.
const int32_t cFontPool::kPooledCount = CountPooled();

class cFontPool::impl {
public:
    cFontRasterizer rasterizer;
    cCanvas strip;
    std::map<uint32_t, uint32_t> cells;  // character code -> cell number
    int32_t size = 0;
    int32_t count = 0;
    // 1 when the face name starts with '@'; chooses whether a pooled glyph advances down or right.
    uint8_t vertical = 0;
};

cFontPool::cFontPool() : m_impl(new impl) {}

cFontPool::~cFontPool() = default;

bool cFontPool::SetFont(const char* face, int32_t size, bool bold)
{
    impl& s = *m_impl.Get();
    s.size = size;
    s.rasterizer.SetFont(face, size, bold);
    s.vertical = face && face[0] == '@' ? 1 : 0;
    // A strip larger than an image may be gets no pixels; every character is then rendered on
    // request.
    const int64_t height = int64_t{size} * kPooledCount;
    if (!cImage::IsShapeAllowed(1, size, height)) {
        s.strip.Reset();
    } else {
        s.strip.Create(1, size, static_cast<int32_t>(height));
    }
    s.count = 0;
    s.cells.clear();
    for (const CodeRange& range : kPooledRanges) {
        for (int32_t i = 0; i < range.count; ++i) {
            const uint16_t code = static_cast<uint16_t>(range.first + i);
            cFontImage glyph;
            s.rasterizer.RenderGlyph(glyph, code);
            // Numbered even when the strip has no pixels or rendering fails, so cell numbers
            // follow range order; a failed render leaves a blank cell.
            const int32_t n = s.count++;
            s.cells[code] = static_cast<uint32_t>(n);
            if (!s.strip.GetPixels()) {
                continue;
            }
            // Drawn clipped to its own cell, so ink reaching past the cell never lands in a
            // neighbour.
            const int32_t top = n * size;
            int32_t dy = glyph.GetY() + top;
            int32_t sy = 0;
            int32_t h = glyph.GetHeight();
            // E.g. size 16, cell 2 (top 32), glyph y -3 and height 20: dy 29 becomes 32 with sy 3
            // and h 17, then h is cut to 16, so source rows 3 to 18 fill strip rows 32 to 47.
            if (dy < top) {
                sy = top - dy;
                h -= sy;
                dy = top;
            }
            h = std::min(h, top + size - dy);
            if (h > 0) {
                s.strip.DrawPart(glyph, glyph.GetX(), dy, glyph.GetWidth(), h, 0, sy);
            }
        }
    }
    return true;
}

bool cFontPool::GetGlyph(cFontImage& glyph, uint16_t code)
{
    impl& s = *m_impl.Get();
    if (s.strip.GetPixels()) {
        if (auto cell = s.cells.find(code); cell != s.cells.end()) {
            if (s.vertical) {
                glyph.ResetWithAdvance(0, s.size);
            } else {
                glyph.ResetWithAdvance(s.size, 0);
            }
            if (uint8_t* pixels = glyph.CreateAt(0, 0, s.size, s.size)) {
                const int32_t row = static_cast<int32_t>(cell->second) * s.size;
                // The strip is size pixels wide, so a cell is contiguous and one copy of size x
                // size bytes takes it; cell 2 at size 16 starts at row 32.
                std::memcpy(pixels, s.strip.GetPixelAt(0, row), size_t(s.size) * size_t(s.size));
                return true;
            }
        }
    }
    // The glyph may still hold the pooled advances set above; RenderGlyph replaces them unless it
    // fails before its own reset.
    s.rasterizer.RenderGlyph(glyph, code);
    return true;
}

bool cFontPool::IsPooledChar(uint32_t code)
{
    struct Span {
        uint16_t first;
        uint16_t last;
    };
    static constexpr Span kSpans[] = {
        {0x829F, 0x82F1}, {0x8340, 0x8396}, {0x8260, 0x8279}, {0x8281, 0x829A},
        {0x824F, 0x8258}, {0x8140, 0x8156}, {0x8160, 0x817A},
    };
    // Only the low 16 bits are compared, so 0x1829F matches as 0x829F does.
    const uint32_t low = code & 0xFFFF;
    for (const Span& span : kSpans) {
        if (low >= span.first && low <= span.last) {
            return true;
        }
    }
    return false;
}

const cImage& cFontPool::GetStrip() const
{
    return m_impl->strip;
}
