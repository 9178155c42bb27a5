// The scene's reduction to a save thumbnail.
#include "game/kernel/view/kernel_view.h"

#include "graphics/image.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// At 3 channels a thumbnail row is 780 bytes, which is the divisor used below to get the row
// index.
constexpr int32_t kThumbWidth = 260;
constexpr int32_t kThumbHeight = 195;

// Byte i gets seed + (i % 3) * 10, so each 3-channel pixel is seed, seed+10, seed+20. With seed 40
// that gives the 40, 50, 60 checked below.
cImage Filled(int32_t channels, int32_t w, int32_t h, uint8_t seed)
{
    cImage image;
    image.Create(channels, w, h);
    uint8_t* p = image.GetPixels();
    for (int32_t i = 0; i < image.GetByteSize(); ++i) {
        p[i] = uint8_t(seed + i % 3 * 10);
    }
    return image;
}

}  // namespace

// The destination is the first argument. Both images must have pixels, the scene must have 3
// channels, and a 1-channel thumbnail is refused.
TEST(AreaDownscale, RefusesImagesWithoutPixelsOrOfOtherLayouts)
{
    cImage thumb = Filled(3, kThumbWidth, kThumbHeight, 0);
    cImage empty;
    EXPECT_FALSE(AreaDownscale(thumb, empty));
    EXPECT_FALSE(AreaDownscale(empty, thumb));
    cImage four = Filled(4, 800, 600, 0);
    EXPECT_FALSE(AreaDownscale(thumb, four));
    cImage grey = Filled(1, kThumbWidth, kThumbHeight, 0);
    cImage scene = Filled(3, 800, 600, 0);
    EXPECT_FALSE(AreaDownscale(grey, scene));
}

// Screens of any configured size, from smaller than the thumbnail (whose pixels then get no
// weight at all) to far larger, give the colour of a uniform scene everywhere.
TEST(AreaDownscale, UniformSceneOfAnySizeGivesAUniformThumbnail)
{
    // The sizes straddle the thumbnail's own (259/260/261 and 194/195/196) and go down to a single
    // pixel.
    const int32_t widths[] = {1, 2, 13, 100, 259, 260, 261, 799, 800, 2048};
    const int32_t heights[] = {1, 7, 75, 194, 195, 196, 600, 2048};
    for (int32_t w : widths) {
        for (int32_t h : heights) {
            cImage scene = Filled(3, w, h, 40);
            cImage thumb = Filled(3, kThumbWidth, kThumbHeight, 0);
            ASSERT_TRUE(AreaDownscale(thumb, scene)) << w << " x " << h;
            const uint8_t* p = thumb.GetPixels();
            for (int32_t i = 0; i < thumb.GetByteSize(); i += 3) {
                ASSERT_EQ(p[i], 40) << w << " x " << h << ", pixel " << i / 3;
                ASSERT_EQ(p[i + 1], 50) << w << " x " << h << ", pixel " << i / 3;
                ASSERT_EQ(p[i + 2], 60) << w << " x " << h << ", pixel " << i / 3;
            }
        }
    }
}

TEST(AreaDownscale, SceneOfTheThumbnailsSizeIsCopied)
{
    cImage scene;
    ASSERT_TRUE(scene.Create(3, kThumbWidth, kThumbHeight));
    for (int32_t i = 0; i < scene.GetByteSize(); ++i) {
        // Each byte is i*7 plus its row index, so the bytes differ and only an exact copy passes.
        scene.GetPixels()[i] = uint8_t(i * 7 + i / 780);
    }
    cImage thumb = Filled(3, kThumbWidth, kThumbHeight, 0);
    ASSERT_TRUE(AreaDownscale(thumb, scene));
    for (int32_t i = 0; i < scene.GetByteSize(); ++i) {
        ASSERT_EQ(thumb.GetPixels()[i], scene.GetPixels()[i]) << "byte " << i;
    }
}

// Smaller than the thumbnail, every thumbnail pixel shows one of the scene's: those the
// weights miss take the scene pixel they start on.
TEST(AreaDownscale, SmallerSceneIsSpreadOverTheThumbnail)
{
    cImage scene;
    ASSERT_TRUE(scene.Create(3, 100, 75));
    for (int32_t y = 0; y < 75; ++y) {
        for (int32_t x = 0; x < 100; ++x) {
            uint8_t* p = scene.GetPixelAt(x, y);
            // Red records the column and green the row, so a thumbnail pixel with red below 100
            // and green below 75 came from some scene pixel.
            p[0] = uint8_t(x);
            p[1] = uint8_t(y);
            p[2] = 200;
        }
    }
    // The pre-fill leaves blue at 0, 10 or 20, so any pixel left unwritten fails the blue check of
    // 200.
    cImage thumb = Filled(3, kThumbWidth, kThumbHeight, 0);
    ASSERT_TRUE(AreaDownscale(thumb, scene));
    const uint8_t* first = thumb.GetPixelAt(0, 0);
    EXPECT_EQ(first[0], 0);
    EXPECT_EQ(first[1], 0);
    for (int32_t y = 0; y < kThumbHeight; ++y) {
        for (int32_t x = 0; x < kThumbWidth; ++x) {
            const uint8_t* p = thumb.GetPixelAt(x, y);
            ASSERT_LT(p[0], 100) << x << ", " << y;
            ASSERT_LT(p[1], 75) << x << ", " << y;
            ASSERT_EQ(p[2], 200) << x << ", " << y;
        }
    }
}
