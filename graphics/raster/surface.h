#pragma once
#include "graphics/image.h"

#include <cstdint>

// Writes a frame of 3-byte pixels (blue, green, red; rows srcStride bytes apart) into a surface of
// 4-byte pixels in the window system's order (blue, green, red, 255; rows dstStride bytes apart),
// only where the surface differs, and returns the rectangle of the surface that changed (w and h
// 0 when nothing did). Its sides may lie a few pixels outside the change, on the groups of pixels
// compared at once; a row that changed over dozens of pixels in a row is written to its end
// unread and reported changed to its end.
cRect WriteChangedPixels(uint8_t* dst, int64_t dstStride, const uint8_t* src, int64_t srcStride, int32_t width,
                         int32_t height);
