#pragma once
#include "graphics/image.h"

#include <cstdint>

// An image other images are drawn onto. Every operation hands the sprite's current image, with
// the image's own blend mode and opacity unless told otherwise, to one raster operation and
// returns its result (true also when clipping leaves nothing to draw). Used in place, never
// copied. Text is drawn with one font and colour shared by every canvas of the process; both are
// changed only through the two static operations. Main thread only.
class cCanvas : public cImage {
public:
    cCanvas() = default;
    cCanvas(const cCanvas&) = delete;
    cCanvas& operator=(const cCanvas&) = delete;

    // At the image's own position.
    bool Draw(cSprite& sprite);
    bool DrawOffset(cSprite& sprite, int32_t dx, int32_t dy);
    bool DrawOpacity(cSprite& sprite, int32_t opacity);
    bool DrawOffsetOpacity(cSprite& sprite, int32_t dx, int32_t dy, int32_t opacity);
    // (x, y) is the point of the image named by the anchor code (low byte; 0 top left, 1 top
    // right, 2 top centre, 3 bottom left, 4 bottom right, 5 bottom centre, 6 left middle,
    // 7 right middle, 8 centre; any other value: top left). The image's position is not used.
    bool DrawAnchored(cSprite& sprite, int32_t x, int32_t y, int32_t anchor);
    // The w x h part of the image at (sx, sy) to (dx, dy).
    bool DrawPart(cSprite& sprite, int32_t dx, int32_t dy, int32_t w, int32_t h, int32_t sx, int32_t sy);

    bool FillRect(const RgbColor& colour, int32_t x, int32_t y, int32_t w, int32_t h);
    void Fill(const RgbColor& colour);
    // Mode 0 draws nothing and succeeds; mode 1 is FillRect.
    bool FillRectBlend(const RgbColor& colour, BlendMode mode, int32_t x, int32_t y, int32_t w, int32_t h);
    bool FillBlend(const RgbColor& colour, BlendMode mode);

    // Paints the colour through the mask's intensity, at (x, y) plus the mask image's position.
    bool DrawMask(cSprite& mask, const RgbColor& colour, int32_t x, int32_t y);
    bool DrawMask(cSprite& mask, const RgbColor& colour, int32_t x, int32_t y, int32_t w, int32_t h);

    // One line of Shift-JIS text with its top-left at (x, y); line breaks are characters like
    // any other. Stops with false at the first character the font cannot render, leaving the
    // ones before it drawn; false for any non-empty text until SetTextFont has succeeded.
    bool DrawText(const char* text, int32_t x, int32_t y);

    static void SetTextColor(const RgbColor& colour);
    // height > 0 is the cell height in pixels.
    static bool SetTextFont(const char* face, int32_t height, bool bold);
};
