/*
 * Prepares a glyph image: empty with pen advances only, or a placed one-channel buffer.
 */
#include "graphics/font_image.h"

void cFontImage::ResetWithAdvance(int32_t x, int32_t y)
{
    Reset();
    advanceX = x;
    advanceY = y;
}

uint8_t* cFontImage::CreateAt(int32_t x, int32_t y, int32_t width, int32_t height)
{
    Create(1, width, height);
    SetPosition(x, y);
    return GetPixels();
}
