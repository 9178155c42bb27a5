#pragma once
#include <cstdint>

// How the credits' layers change with the milliseconds since they were set. Every product is
// taken in 64 bits: long shows, fast scrolls and long fades overflow 32.

// The background pictures travel on an 800-pixel wide screen, their tops at this height.
inline constexpr int32_t kCreditsWidth = 800;
inline constexpr int32_t kCreditsTop = 100;

// elapsed x 255 / fade, fade 0 counting as 1000: 255 or more once a fade in is complete.
// Negative for a negative fade.
int64_t CreditFadeIn(uint32_t elapsed, int64_t fade);

// A value of the fades as the canvas takes it: 0 or less draws nothing, 255 is opaque.
int32_t CreditOpacity(int64_t value);

// A background layer: a positive fade fades in over fade ms, a negative one out over -fade ms.
int32_t BackgroundOpacity(uint32_t elapsed, int32_t fade);

// The left edge of a background picture width pixels wide scrolling at speed pixels a second:
// from 0 leftwards (speed < 0) or from the right edge of the screen rightwards (speed > 0),
// stopping when its other edge meets the screen's. A picture no wider than the screen stays
// right-aligned.
int32_t BackgroundX(uint32_t elapsed, int32_t speed, int32_t width);
