/*
 * Implements the canvas operations as thin forwards to the raster routines. Sprite draws pass the
 * image with its position, blend mode and opacity to BltImage; fills go to FillImage or
 * FillImageBlend; masks go to DrawMaskColor. Text uses one function-local state holding a colour
 * and a rasterizer, created on the first Text call and shared by every canvas. SetTextColor and
 * SetTextFont change that state, and DrawText reads it, painting each decoded character as a mask.
 */
#include "graphics/canvas.h"

#include "foundation/sjis.h"
#include "foundation/str_util.h"
#include "graphics/font_rasterizer.h"
#include "graphics/raster/blt.h"
#include "graphics/raster/fill.h"

#include <algorithm>
#include <cstdint>

namespace {

// The process-wide text state, made on first use and destroyed at exit.
struct TextState {
    RgbColor colour;
    cFontRasterizer rasterizer;
};

TextState& Text()
{
    // A function-local static is built on first use, so the rasterizer exists only once text is
    // first coloured, given a font or drawn.
    static TextState state;
    return state;
}

}  // namespace

bool cCanvas::Draw(cSprite& sprite)
{
    cImage& image = sprite.GetImage();
    // The opacity passed on is the image's own; the position and blend mode are taken inside
    // DrawOffsetOpacity.
    return DrawOffsetOpacity(image, 0, 0, image.GetOpacity());
}

bool cCanvas::DrawOffset(cSprite& sprite, int32_t dx, int32_t dy)
{
    cImage& image = sprite.GetImage();
    return DrawOffsetOpacity(image, dx, dy, image.GetOpacity());
}

bool cCanvas::DrawOpacity(cSprite& sprite, int32_t opacity)
{
    return DrawOffsetOpacity(sprite, 0, 0, opacity);
}

bool cCanvas::DrawOffsetOpacity(cSprite& sprite, int32_t dx, int32_t dy, int32_t opacity)
{
    cImage& image = sprite.GetImage();
    // The destination is the image's position plus the offset, and the whole image is copied from
    // its top-left source corner.
    return BltImage(*this, image, image.GetBlendMode(), image.GetX() + dx, image.GetY() + dy,
                    image.GetWidth(), image.GetHeight(), 0, 0, opacity);
}

bool cCanvas::DrawAnchored(cSprite& sprite, int32_t x, int32_t y, int32_t anchor)
{
    cImage& image = sprite.GetImage();
    // Only the low byte selects the anchor, and x and y are changed in place before the blit,
    // which starts at them.
    ApplyAnchor(x, y, image.GetWidth(), image.GetHeight(), anchor & 0xFF);
    return BltImage(*this, image, image.GetBlendMode(), x, y, image.GetWidth(), image.GetHeight(), 0, 0,
                    image.GetOpacity());
}

bool cCanvas::DrawPart(cSprite& sprite, int32_t dx, int32_t dy, int32_t w, int32_t h, int32_t sx, int32_t sy)
{
    cImage& image = sprite.GetImage();
    return BltImage(*this, image, image.GetBlendMode(), dx, dy, w, h, sx, sy, image.GetOpacity());
}

bool cCanvas::FillRect(const RgbColor& colour, int32_t x, int32_t y, int32_t w, int32_t h)
{
    return FillImage(*this, colour, x, y, w, h);
}

void cCanvas::Fill(const RgbColor& colour)
{
    FillRect(colour, 0, 0, GetWidth(), GetHeight());
}

bool cCanvas::FillRectBlend(const RgbColor& colour, BlendMode mode, int32_t x, int32_t y, int32_t w, int32_t h)
{
    // Mode none returns success without touching pixels, and normal is a plain fill, so only the
    // other modes reach the blending routine.
    if (mode == kBlendNone) {
        return true;
    }
    if (mode == kBlendNormal) {
        return FillRect(colour, x, y, w, h);
    }
    return FillImageBlend(*this, colour, mode, x, y, w, h);
}

bool cCanvas::FillBlend(const RgbColor& colour, BlendMode mode)
{
    return FillRectBlend(colour, mode, 0, 0, GetWidth(), GetHeight());
}

bool cCanvas::DrawMask(cSprite& mask, const RgbColor& colour, int32_t x, int32_t y)
{
    cImage& image = mask.GetImage();
    return DrawMask(image, colour, x, y, image.GetWidth(), image.GetHeight());
}

bool cCanvas::DrawMask(cSprite& mask, const RgbColor& colour, int32_t x, int32_t y, int32_t w, int32_t h)
{
    cImage& image = mask.GetImage();
    // The mask image's own position is added to (x, y), so a mask carrying an offset shifts the
    // painted area by it.
    return DrawMaskColor(*this, image, colour, x + image.GetX(), y + image.GetY(), w, h);
}

bool cCanvas::DrawText(const char* text, int32_t x, int32_t y)
{
    TextState& state = Text();
    // The pen runs in 64 bits and is held inside the 32-bit range, where it is far off any image,
    // so an endless line cannot overflow it.
    int64_t penX = x;
    int64_t penY = y;
    // A null pointer is treated as empty text, which draws nothing and returns true.
    for (char16_t code : SjisToCodes(text ? text : "")) {
        cFontImage glyph;
        if (!state.rasterizer.RenderGlyph(glyph, code)) {
            // Returning here leaves the earlier glyphs drawn; the caller sees only false.
            return false;
        }
        DrawMask(glyph, state.colour, static_cast<int32_t>(penX), static_cast<int32_t>(penY));
        // Clamping keeps the next cast to 32 bits exact: a pen at INT32_MAX stays there however
        // many glyphs follow.
        penX = std::clamp<int64_t>(penX + glyph.GetAdvanceX(), INT32_MIN, INT32_MAX);
        penY = std::clamp<int64_t>(penY + glyph.GetAdvanceY(), INT32_MIN, INT32_MAX);
    }
    return true;
}

void cCanvas::SetTextColor(const RgbColor& colour)
{
    Text().colour = colour;
}

bool cCanvas::SetTextFont(const char* face, int32_t height, bool bold)
{
    return Text().rasterizer.SetFont(face, height, bold);
}
