#pragma once
#include "graphics/image.h"

// Solid colour written into an image: plain, under a blend mode, or through a mask whose
// intensity is the per-pixel weight. Stateless; nothing is allocated and only pixel bytes inside
// the clipped rectangle are written. False for an image without pixels, and for a mode code
// that names no mode; true when the clip leaves nothing.

// Pixels become the colour (grey: ColorToGrey of it); alpha becomes 255.
bool FillImage(cImage& image, const RgbColor colour, int x, int y, int w, int h);

// Each colour channel becomes the mode's plain result with the colour as source; alpha is kept.
bool FillImageBlend(cImage& image, const RgbColor colour, BlendMode mode, int x, int y, int w,
                    int h);

// The mask's top-left pixel lies at (x, y); w and h bound the painted area. The mask's intensity
// (its byte; the grey byte of a 2-channel mask; ColorToGrey of a colour mask) weighs the colour
// as an opacity would.
bool DrawMaskColor(cImage& dst, const cImage& mask, const RgbColor colour, int x, int y, int w,
                   int h);

// Cuts the rectangle to the image; true when at least one pixel is left.
bool FillClip(int& x, int& y, int& w, int& h, int width, int height);
