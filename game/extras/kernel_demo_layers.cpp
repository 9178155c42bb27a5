/*
 * Turns a layer's elapsed milliseconds into fade values, opacities and scroll positions for the
 * credits, clamping only the final results.
 */
#include "game/extras/kernel_demo_layers.h"

#include <algorithm>

namespace {

constexpr int64_t kDefaultFadeMs = 1000;
constexpr int64_t kOpaque = 255;

}  // namespace

int64_t CreditFadeIn(uint32_t elapsed, int64_t fade)
{
    if (fade == 0) {
        fade = kDefaultFadeMs;
    }
    return int64_t(elapsed) * kOpaque / fade;
}

int32_t CreditOpacity(int64_t value)
{
    return int32_t(std::clamp<int64_t>(value, 0, kOpaque));
}

int32_t BackgroundOpacity(uint32_t elapsed, int32_t fade)
{
    if (fade < 0) {
        return CreditOpacity(kOpaque - CreditFadeIn(elapsed, -int64_t(fade)));
    }
    return CreditOpacity(CreditFadeIn(elapsed, fade));
}

int32_t BackgroundX(uint32_t elapsed, int32_t speed, int32_t width)
{
    const int64_t rightAligned = int64_t(kCreditsWidth) - width;
    // Example: width 1000 and speed 50 give rightAligned -200. At 2000 ms, x = 100 - 200 = -100;
    // from 4000 ms on, x stays at 0.
    int64_t x = int64_t(elapsed) * speed / 1000;
    if (speed > 0) {
        x += rightAligned;
    }
    return int32_t(std::max(std::min<int64_t>(x, 0), rightAligned));
}
