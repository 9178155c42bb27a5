// Composition of the scene's layers, with the blend mode, opacity and position each picture
// carries and the colour filter over the whole.
#include "game/kernel/view/kernel_view_scene.h"

#include "game/view_game.h"
#include "graphics/screen.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// A 3-channel picture of one grey, at (x, y), with a blend mode and opacity.
cImage Grey(int32_t w, int32_t h, uint8_t grey, BlendMode mode = kBlendNormal, int32_t opacity = 255,
            int32_t x = 0, int32_t y = 0)
{
    cImage image;
    image.Create(3, w, h);
    std::fill(image.GetPixels(), image.GetPixels() + image.GetByteSize(), grey);
    image.SetBlendMode(mode);
    image.SetOpacity(opacity);
    image.SetPosition(x, y);
    return image;
}

Bgr G(uint8_t v)
{
    return {v, v, v};
}

}  // namespace

TEST(SceneLayers, EachLayerBlendsWithItsModeAndOpacityOverTheOnesBelow)
{
    cScreen screen;
    screen.Fill(RgbColor{9, 9, 9});  // cleared first
    cImage background = Grey(800, 600, 200);
    // Columns 0..99: multiply of 100 at opacity 128: BlendLerp(200, Mul255(200, 100) = 78, 128)
    // = 139. Columns 100..199: screen of 100: 255 - Mul255(55, 155) = 222. Columns 200..299:
    // normal black at opacity 64: BlendLerp(200, 0, 64) = 150.
    cImage multiply = Grey(100, 600, 100, kBlendMultiply, 128);
    cImage screenMode = Grey(100, 600, 100, kBlendScreen, 255, 100, 0);
    cImage dim = Grey(100, 600, 0, kBlendNormal, 64, 200, 0);
    // Columns 300..399: layer 5 adds 30 (230), then layer 4, drawn after it, subtracts 100
    // (130); the other order would give 100 + 30.
    cImage add = Grey(100, 600, 30, kBlendAdd, 255, 300, 0);
    cImage subtract = Grey(100, 600, 100, kBlendSubtract, 255, 300, 0);
    cSceneLayer layers[kSceneLayerCount];
    layers[0] = {&background, 0, 0};
    layers[1] = {&multiply, 0, 0};
    layers[2] = {&screenMode, 0, 0};
    layers[9] = {&dim, 0, 0};
    layers[5] = {&add, 0, 0};
    layers[4] = {&subtract, 0, 0};
    ComposeSceneLayers(screen, layers, kFilterNone);
    EXPECT_EQ(PixelOf(screen, 50, 300), G(139));
    EXPECT_EQ(PixelOf(screen, 150, 300), G(222));
    EXPECT_EQ(PixelOf(screen, 250, 300), G(150));
    EXPECT_EQ(PixelOf(screen, 350, 300), G(130));
    EXPECT_EQ(PixelOf(screen, 450, 300), G(200));
}

TEST(SceneLayers, OffsetsAddToThePicturesOwnPosition)
{
    cScreen screen;
    cImage picture = Grey(10, 10, 255, kBlendNormal, 255, 100, 50);
    cSceneLayer layers[kSceneLayerCount];
    layers[3] = {&picture, 5, -20};
    ComposeSceneLayers(screen, layers, kFilterNone);
    EXPECT_EQ(PixelOf(screen, 105, 30), G(255));
    EXPECT_EQ(PixelOf(screen, 114, 39), G(255));
    EXPECT_EQ(PixelOf(screen, 104, 30), G(0));
    EXPECT_EQ(PixelOf(screen, 115, 40), G(0));
    EXPECT_EQ(PixelOf(screen, 100, 50), G(0));
}

TEST(SceneLayers, SepiaGreysTheSceneBeforeColouringIt)
{
    cScreen screen;
    // Pure red greys to 75: (76 x 255) >> 8. Then Mul255(75, 230) = 68, (75, 180) = 53,
    // (75, 130) = 38.
    cImage red;
    red.Create(3, 800, 600);
    for (int32_t i = 0; i < red.GetByteSize(); i += 3) {
        red.GetPixels()[i + 2] = 255;
    }
    cSceneLayer layers[kSceneLayerCount];
    layers[0] = {&red, 0, 0};
    ComposeSceneLayers(screen, layers, kFilterSepia);
    EXPECT_EQ(PixelOf(screen, 0, 0), (Bgr{38, 53, 68}));
    ComposeSceneLayers(screen, layers, 200);
    EXPECT_EQ(PixelOf(screen, 0, 0), (Bgr{0, 0, 255})) << "an unknown filter code colours nothing";
}
