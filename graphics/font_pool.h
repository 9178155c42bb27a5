#pragma once
#include "foundation/smart_ptr.h"
#include "graphics/font_image.h"

#include <cstdint>

class cImage;

// The kana and full-width punctuation of one font, rendered once into square cells of one tall
// coverage strip; any other character is rendered on request. A pooled glyph is its whole cell:
// size x size pixels at (0, 0), advancing by size. Main thread only.
class cFontPool {
public:
    // Characters pre-rendered, in cell order.
    static const int32_t kPooledCount;

    cFontPool();
    ~cFontPool();
    cFontPool(const cFontPool&) = delete;
    cFontPool& operator=(const cFontPool&) = delete;

    // Rebuilds the strip and its cells for the face at this size (the cell height, also the
    // cells' width). Always true: a character the font cannot render leaves a blank cell.
    bool SetFont(const char* face, int32_t size, bool bold);

    // The character's cell, or else the rasterizer's own rendering (no pixels when that fails).
    // Always true.
    bool GetGlyph(cFontImage& glyph, uint16_t code);

    // Whether the low 16 bits fall in the pooled ranges or among the full-width Latin letters and
    // digits, which the pool does not pre-render. For classing characters.
    static bool IsPooledChar(uint32_t code);

    // The strip (size wide, kPooledCount cells high); for diagnosis and tests.
    const cImage& GetStrip() const;

    class impl;

private:
    simple_ptr<impl> m_impl;
};
