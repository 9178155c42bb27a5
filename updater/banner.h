#pragma once
#include <cstdint>

// The picture across the top of the update program's window, drawn when the program is built:
// rows top-down without padding, blue, green, red.
inline constexpr int32_t kBannerWidth = 497;
inline constexpr int32_t kBannerHeight = 55;
extern const uint8_t kBannerPixels[kBannerWidth * kBannerHeight * 3];
