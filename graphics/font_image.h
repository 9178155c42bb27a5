#pragma once
#include "graphics/image.h"

#include <cstdint>

// One rendered character: a 1-channel coverage image (0 to 255) placed at the glyph's offset
// from the pen, and how far the pen moves after it. A glyph without ink has no pixels.
class cFontImage : public cImage {
public:
    cFontImage() = default;

    int32_t GetAdvanceX() const { return advanceX; }
    int32_t GetAdvanceY() const { return advanceY; }

    // An empty image with these advances.
    void ResetWithAdvance(int32_t x, int32_t y);
    // A zero-filled 1-channel image at (x, y); its writable pixels, null when it could not be made.
    uint8_t* CreateAt(int32_t x, int32_t y, int32_t width, int32_t height);

private:
    int32_t advanceX = 0;
    int32_t advanceY = 0;
};
