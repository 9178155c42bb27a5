#pragma once
#include "graphics/image.h"

#include <algorithm>
#include <climits>
#include <cstdint>

// Every drawing of one image onto another. Stateless; nothing is allocated and only destination
// pixel bytes inside the clipped rectangle are written.

// Draws the w x h rectangle of the source at (sx, sy) onto the destination at (dx, dy) with a
// blend mode and an opacity (255 opaque; above acts as 255). True when drawn or when nothing
// is left to draw (clipped away, opacity 0 or below, mode 0); false for a missing pixel
// buffer, a pair of channel counts outside 1 to 4, or a mode code that names no mode. A
// rectangle of an image onto an overlapping one of the same image reads the source as it was
// before the call.
bool BltImage(cImage& dst, const cImage& src, BlendMode mode, int dx, int dy, int w, int h, int sx,
              int sy, int opacity);

// A place or size worked out in 64 bits, held to the range the transfers take.
inline int Saturate(int64_t value)
{
    return int(std::clamp<int64_t>(value, INT_MIN, INT_MAX));
}

// Cuts the rectangle so it lies inside both images; true when something is left.
bool ClipBlt(int& dx, int& dy, int& w, int& h, int& sx, int& sy, int dstWidth, int dstHeight,
             int srcWidth, int srcHeight);

// (destination channels << 4) | source channels, as a signed byte.
int8_t ChannelPairCode(const cImage& dst, const cImage& src);

// Whether the image has pixels.
bool IsImageReady(const cImage& image);
