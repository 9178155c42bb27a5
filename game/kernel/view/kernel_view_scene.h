#pragma once
#include "graphics/image.h"

#include <cstdint>

class cScreen;

// The scene's colour filters; the codes are stored in saved games.
enum ViewFilter : uint8_t {
    kFilterNone = 0,
    kFilterEvening = 1,
    kFilterNight = 2,
    kFilterNega = 3,
    kFilterSepia = 4,
};

inline constexpr int kSceneLayerCount = 10;

// One layer of a scene: a picture (null or empty: nothing) drawn at its own position plus the
// offset, with its own blend mode and opacity.
struct cSceneLayer {
    cSprite* sprite = nullptr;
    int32_t dx = 0;
    int32_t dy = 0;
};

// Clears target to black, draws layer 0 (the background), then layers 9 down to 1, so layer 1
// ends on top, and lays the filter over the whole target. An unknown filter code draws none.
void ComposeSceneLayers(cScreen& target, const cSceneLayer (&layers)[kSceneLayerCount], uint8_t filter);
