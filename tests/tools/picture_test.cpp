// The picture drawing of the image fixture writer: fills, gradients, frames, source-over
// blending, rounded corners and the choice of PNG colour type.
#include "tools/imagefixtures/picture.h"

#include "foundation/stream.h"
#include "graphics/decoders/image_loader.h"

#include <gtest/gtest.h>

namespace {

using fixtures::Colour;
using fixtures::Picture;

// Copies the bytes because the stream is built over a writable buffer and the parameter is const;
// EXPECT_TRUE is used because fatal assertions need a void function.
cImage Decode(const std::string& bytes)
{
    std::string copy = bytes;
    cStream stream(copy.data(), uint32_t(copy.size()));
    cImage image;
    EXPECT_TRUE(ReadImage(stream, image));
    return image;
}

TEST(Picture, NewPictureHoldsItsFillColour)
{
    Picture picture(3, 2, Colour::Rgb(0x102030, 40));
    EXPECT_EQ(picture.At(2, 1), (Colour{0x10, 0x20, 0x30, 40}));
    // x 3 is one past the last column of a 3 wide picture, so At answers a read out of range with
    // a fully transparent colour.
    EXPECT_EQ(picture.At(3, 0), (Colour{0, 0, 0, 0})) << "outside reads transparent";
}

TEST(Picture, GradientRunsFromFirstToLastRowOrColumn)
{
    Picture down(2, 5);
    // Without a rectangle the gradient spans all five rows. Row 2 is halfway: red 200 * 2 / 4 =
    // 100, and alpha falling from 255 to 0 gives 127.5, rounded to 128.
    down.Gradient(Colour{0, 0, 0}, Colour{200, 100, 40, 0});
    EXPECT_EQ(down.At(1, 0), (Colour{0, 0, 0, 255}));
    EXPECT_EQ(down.At(1, 2), (Colour{100, 50, 20, 128}));
    EXPECT_EQ(down.At(1, 4), (Colour{200, 100, 40, 0}));

    Picture right(5, 1);
    // Covers columns 1 to 3 of row 0, left to right: column 2 is halfway, so 255 / 2 = 127.5
    // rounds to 128.
    right.Gradient(1, 0, 3, 1, Colour{0, 0, 0}, Colour{255, 255, 255}, fixtures::Direction::Right);
    EXPECT_EQ(right.At(0, 0).a, 0) << "outside the rectangle";
    EXPECT_EQ(right.At(1, 0).r, 0);
    EXPECT_EQ(right.At(2, 0).r, 128);
    EXPECT_EQ(right.At(3, 0).r, 255);
}

TEST(Picture, FrameDrawsOnlyTheBorder)
{
    Picture picture(6, 5);
    picture.Frame(1, 1, 4, 3, 1, Colour{255, 0, 0});
    for (int32_t y = 0; y < 5; ++y) {
        for (int32_t x = 0; x < 6; ++x) {
            // A pixel is on the border when it lies in the rectangle x 1..4, y 1..3 (origin 1, 1,
            // width 4, height 3) and on its outermost row or column, since the thickness is 1.
            const bool border = x >= 1 && x <= 4 && y >= 1 && y <= 3 && (x == 1 || x == 4 || y == 1 || y == 3);
            EXPECT_EQ(picture.At(x, y).a, border ? 255 : 0) << x << "," << y;
        }
    }
}

TEST(Picture, OverBlendsWithStraightAlpha)
{
    Picture picture(2, 1, Colour{0, 0, 255});
    picture.Set(1, 0, Colour{0, 0, 0, 0});
    // Straight-alpha source-over: red at 128 of 255 over opaque blue gives red 255 * 128 / 255 =
    // 128 and blue 255 * 127 / 255 = 127, and the result stays opaque.
    picture.Over(0, 0, 2, 1, Colour{255, 0, 0, 128});
    EXPECT_EQ(picture.At(0, 0), (Colour{128, 0, 127, 255}));
    // Over a fully transparent pixel nothing is mixed in, so the source's colour and alpha come
    // out unchanged.
    EXPECT_EQ(picture.At(1, 0), (Colour{255, 0, 0, 128})) << "over nothing the colour stays whole";
}

TEST(Picture, DrawLaysAnotherPictureOverAtAnOffsetAndClips)
{
    Picture picture(3, 3, Colour{0, 0, 0});
    Picture spot(2, 2, Colour{0, 255, 0});
    // The 2 by 2 spot at (2, -1) would cover x 2..3 and y -1..0; clipping it to the 3 by 3 picture
    // leaves only (2, 0).
    picture.Draw(spot, 2, -1);
    EXPECT_EQ(picture.At(2, 0), (Colour{0, 255, 0, 255}));
    EXPECT_EQ(picture.At(2, 1), (Colour{0, 0, 0, 255}));
    EXPECT_EQ(picture.At(1, 0), (Colour{0, 0, 0, 255}));
}

TEST(Picture, RoundCornersClearsTheCornersAndKeepsTheEdges)
{
    Picture picture(20, 10, Colour{255, 255, 255});
    // With radius 4, (3, 3) lies inside the curve and stays opaque. The corners (0, 0) and (19, 9)
    // are cleared, and points on the straight edges are untouched.
    picture.RoundCorners(4);
    EXPECT_EQ(picture.At(0, 0).a, 0);
    EXPECT_EQ(picture.At(19, 9).a, 0);
    EXPECT_EQ(picture.At(10, 0).a, 255);
    EXPECT_EQ(picture.At(0, 5).a, 255);
    EXPECT_EQ(picture.At(3, 3).a, 255);
    const uint8_t edge = picture.At(1, 1).a;
    EXPECT_GT(edge, 0);
    EXPECT_LT(edge, 255) << "the curve is smoothed";
}

TEST(Picture, OpaquePicturesBecomeRgbPngsAndOthersRgba)
{
    Picture opaque(2, 1, Colour{10, 20, 30});
    cImage rgb = Decode(fixtures::EncodePng(opaque.Png()));
    ASSERT_EQ(rgb.GetChannels(), 3);
    // The decoder stores colour as blue, green, red, so 30 comes first and 10 third.
    EXPECT_EQ(rgb.GetPixels()[0], 30) << "blue first";
    EXPECT_EQ(rgb.GetPixels()[2], 10);

    Picture translucent = opaque;
    translucent.Set(1, 0, Colour{10, 20, 30, 7});
    cImage rgba = Decode(fixtures::EncodePng(translucent.Png()));
    ASSERT_EQ(rgba.GetChannels(), 4);
    EXPECT_EQ(rgba.GetPixelAt(1, 0)[0], 7) << "alpha first";
}

TEST(Picture, BmpRowsDropAlpha)
{
    Picture picture(1, 2, Colour{1, 2, 3, 0});
    picture.Set(0, 1, Colour{4, 5, 6});
    // The first pixel has alpha 0 yet keeps its colour, since 24 bit rows carry only the colour
    // bytes.
    cImage image = Decode(fixtures::EncodeBmp(1, 2, 24, picture.BmpRows()));
    ASSERT_EQ(image.GetChannels(), 3);
    EXPECT_EQ(image.GetPixelAt(0, 0)[2], 1);
    EXPECT_EQ(image.GetPixelAt(0, 1)[0], 6);
}

TEST(Picture, LayeredPsdKeepsNamesPositionsKeysAndOpacity)
{
    fixtures::PictureLayer back{"back", 0, 0, Picture(4, 3, Colour{255, 0, 0})};
    // The front layer sits at (1, 2) with the blend key "scrn" and opacity 200; the back layer
    // leaves both to their defaults.
    fixtures::PictureLayer front{"front", 1, 2, Picture(2, 1, Colour{0, 0, 255, 128}), "scrn", 200};
    std::string bytes = fixtures::EncodeLayeredPsd(4, 3, {back, front});
    cStream stream(bytes.data(), uint32_t(bytes.size()));
    cImageList list;
    ASSERT_TRUE(ReadImageList(stream, list));
    ASSERT_EQ(list.frames.size(), 2u);
    EXPECT_STREQ(list.frames[1].GetTitle(), "front");
    EXPECT_EQ(list.frames[1].GetX(), 1);
    EXPECT_EQ(list.frames[1].GetY(), 2);
    EXPECT_EQ(list.frames[1].GetBlendMode(), kBlendScreen);
    EXPECT_EQ(list.frames[1].GetOpacity(), 200);
    EXPECT_EQ(list.frames[1].GetPixels()[0], 128);

    // Decoding the same bytes as one image gives the merged picture instead of the separate
    // layers.
    cImage composite = Decode(bytes);
    ASSERT_EQ(composite.GetChannels(), 4);
    // (1, 2) is the front layer's top-left pixel, since the layer is placed at that offset.
    EXPECT_EQ(composite.GetPixelAt(1, 2)[1], 128) << "front's blue laid half over red";
    EXPECT_EQ(composite.GetPixelAt(1, 2)[3], 127);
}

}  // namespace
