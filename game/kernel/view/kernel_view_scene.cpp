/*
 * Builds the scene picture from the layer sprites and a filter code. ComposeScene wraps the impl's
 * layers and offsets as cSceneLayer records, hands them to ComposeSceneLayers and clears dirty.
 * Callers test dirty to skip composing again.
 */
#include "game/kernel/view/kernel_view_scene.h"

#include "game/kernel/view/kernel_view_impl.h"
#include "graphics/screen.h"

#include <iterator>

namespace {

// A colour laid over the whole target with a blend mode.
struct cFilterFill {
    RgbColor colour;
    BlendMode mode;
};

// By filter code; sepia greys the scene first.
constexpr cFilterFill kFilterFills[] = {
    {{0, 0, 0}, kBlendNone},
    {{250, 160, 100}, kBlendMultiply},
    {{60, 100, 200}, kBlendMultiply},
    {{255, 255, 255}, kBlendExclusion},
    {{230, 180, 130}, kBlendMultiply},
};

}  // namespace

void ComposeSceneLayers(cScreen& target, const cSceneLayer (&layers)[kSceneLayerCount], uint8_t filter)
{
    target.Clear();
    auto draw = [&target](const cSceneLayer& layer) {
        if (layer.sprite) {
            target.DrawOffset(*layer.sprite, layer.dx, layer.dy);
        }
    };
    draw(layers[0]);
    for (int i = kSceneLayerCount - 1; i >= 1; --i) {
        draw(layers[i]);
    }
    if (filter == kFilterSepia) {
        // The scene is greyed before the sepia multiply tints it.
        target.MakeGrey();
    }
    // Code 0 is in range but uses kBlendNone.
    if (filter < std::size(kFilterFills)) {
        target.FillBlend(kFilterFills[filter].colour, kFilterFills[filter].mode);
    }
}

void cKernelView::impl::ComposeScene(cScreen& target)
{
    cSceneLayer scene[kSceneLayerCount];
    for (int i = 0; i < kSceneLayerCount; ++i) {
        scene[i] = {&layers[i], xOffsets[i], yOffsets[i]};
    }
    ComposeSceneLayers(target, scene, filter);
    // Callers that check dirty now reuse this composition.
    dirty = false;
}
