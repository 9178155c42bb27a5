// One scene composed as the view kernel composes it: cleared to black, a full-screen background
// and nine full-screen pictures with alpha in mixed blend modes and opacities, then the evening
// filter over the whole, on 800 x 600. The reference does the same eleven operations with
// pixman onto a 32-bit frame: blend modes by pixman's separable operators, opacities as OVER
// through a solid mask, the filter as MULTIPLY with a solid colour. The run ends with the ratio
// (engine time / reference time, below 1 is faster).
#include "game/kernel/view/kernel_view_scene.h"
#include "graphics/screen.h"

#include "ratio_reporter.h"
#include "scribble.h"

#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cstdint>
#include <vector>

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;

struct Layer {
    BlendMode mode;
    int32_t opacity;
    pixman_op_t op;
};

// Layers 1 to 9; layer 0 is an opaque background.
const Layer kLayers[9] = {
    {kBlendNormal, 255, PIXMAN_OP_OVER},        {kBlendNormal, 160, PIXMAN_OP_OVER},
    {kBlendMultiply, 255, PIXMAN_OP_MULTIPLY},  {kBlendScreen, 255, PIXMAN_OP_SCREEN},
    {kBlendAdd, 255, PIXMAN_OP_ADD},            {kBlendNormal, 96, PIXMAN_OP_OVER},
    {kBlendDarken, 255, PIXMAN_OP_DARKEN},      {kBlendLighten, 255, PIXMAN_OP_LIGHTEN},
    {kBlendDifference, 255, PIXMAN_OP_DIFFERENCE},
};

void Engine(benchmark::State& state)
{
    cScreen target;
    cImage background;
    background.Create(3, kWidth, kHeight);
    Scribble(background.GetPixels(), size_t(background.GetByteSize()), 1);
    std::vector<cImage> pictures(9);
    cSceneLayer layers[kSceneLayerCount];
    layers[0] = {&background, 0, 0};
    for (int i = 0; i < 9; ++i) {
        pictures[i].Create(4, kWidth, kHeight);
        Scribble(pictures[i].GetPixels(), size_t(pictures[i].GetByteSize()), 2 + i);
        pictures[i].SetBlendMode(kLayers[i].mode);
        pictures[i].SetOpacity(kLayers[i].opacity);
        layers[i + 1] = {&pictures[i], 0, 0};
    }
    for (auto _ : state) {
        ComposeSceneLayers(target, layers, kFilterEvening);
        benchmark::ClobberMemory();
    }
}

pixman_image_t* PixmanImage(pixman_format_code_t format, uint32_t seed)
{
    pixman_image_t* image = pixman_image_create_bits(format, kWidth, kHeight, nullptr, 0);
    Scribble(reinterpret_cast<uint8_t*>(pixman_image_get_data(image)), size_t(kWidth) * kHeight * 4, seed);
    return image;
}

pixman_image_t* Solid(uint16_t r, uint16_t g, uint16_t b, uint16_t a)
{
    const pixman_color_t colour{r, g, b, a};
    return pixman_image_create_solid_fill(&colour);
}

void Reference(benchmark::State& state)
{
    pixman_image_t* target = pixman_image_create_bits(PIXMAN_x8r8g8b8, kWidth, kHeight, nullptr, 0);
    pixman_image_t* background = PixmanImage(PIXMAN_x8r8g8b8, 1);
    std::vector<pixman_image_t*> pictures;
    std::vector<pixman_image_t*> masks;
    for (int i = 0; i < 9; ++i) {
        pictures.push_back(PixmanImage(PIXMAN_a8r8g8b8, 2 + i));
        const uint16_t alpha = uint16_t(kLayers[i].opacity * 257);
        masks.push_back(kLayers[i].opacity < 255 ? Solid(0, 0, 0, alpha) : nullptr);
    }
    pixman_image_t* evening = Solid(250 * 257, 160 * 257, 100 * 257, 0xFFFF);
    const pixman_color_t black{0, 0, 0, 0xFFFF};
    const pixman_box32_t whole{0, 0, kWidth, kHeight};
    for (auto _ : state) {
        pixman_image_fill_boxes(PIXMAN_OP_SRC, target, &black, 1, &whole);
        pixman_image_composite32(PIXMAN_OP_SRC, background, nullptr, target, 0, 0, 0, 0, 0, 0, kWidth, kHeight);
        for (int i = 8; i >= 0; --i) {
            pixman_image_composite32(kLayers[i].op, pictures[i], masks[i], target, 0, 0, 0, 0, 0, 0, kWidth, kHeight);
        }
        pixman_image_composite32(PIXMAN_OP_MULTIPLY, evening, nullptr, target, 0, 0, 0, 0, 0, 0, kWidth, kHeight);
        benchmark::ClobberMemory();
    }
    pixman_image_unref(evening);
    for (size_t i = 0; i < pictures.size(); ++i) {
        pixman_image_unref(pictures[i]);
        if (masks[i]) {
            pixman_image_unref(masks[i]);
        }
    }
    pixman_image_unref(background);
    pixman_image_unref(target);
}

}  // namespace

int main(int argc, char** argv)
{
    benchmark::RegisterBenchmark("engine/scene of ten layers", Engine)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("reference/scene of ten layers", Reference)->Unit(benchmark::kMillisecond);
    RunBenchmarksWithRatios(argc, argv);
    return 0;
}
