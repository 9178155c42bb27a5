// The cards that end the sample game read clearly: the last credit card over the sky the credits
// have scrolled to, and the caption of the picture that stays after them. Each pixel of their
// light text is compared with what lies beneath it, as the player sees the two together.
#include "graphics/canvas.h"
#include "graphics/decoders/image_loader.h"
#include "graphics/multi_image.h"
#include "sample/art.h"
#include "sample_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr int32_t kWidth = 800, kHeight = 600;

// A whole screen: blue, green and red bytes of each pixel, rows top-down.
using Screen = std::vector<uint8_t>;

Screen FromCanvas(const cCanvas& canvas)
{
    return Screen(canvas.GetPixels(), canvas.GetPixels() + size_t(kWidth) * kHeight * 3);
}

Screen FromPicture(const fixtures::Picture& picture)
{
    Screen screen;
    const std::vector<uint8_t>& rgba = picture.Bytes();
    for (size_t i = 0; i < rgba.size(); i += 4) {
        screen.insert(screen.end(), {rgba[i + 2], rgba[i + 1], rgba[i]});
    }
    return screen;
}

cImage Decoded(const std::string& name)
{
    std::string bytes = Load(name);
    cStream stream(bytes.data(), uint32_t(bytes.size()));
    cImage image;
    EXPECT_TRUE(ReadImage(stream, image)) << name;
    return image;
}

// The relative luminance of the pixel, 0 to 1, from its sRGB bytes.
double Luminance(const uint8_t* bgr)
{
    auto linear = [](uint8_t byte) {
        const double c = byte / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.0722 * linear(bgr[0]) + 0.7152 * linear(bgr[1]) + 0.2126 * linear(bgr[2]);
}

// Light text: pixels shown light where the background is not the same. Each is taken at the
// lightest shown pixel within two of it, the colour of its stroke (the smoothed edges of a
// stroke blend it with what lies beneath). Counts them, and returns the share of them whose
// stroke's contrast with the background beneath stays under 3:1, the least at which large text
// reads.
double UnclearText(const Screen& shown, const Screen& background, int64_t& text)
{
    auto at = [](int32_t x, int32_t y) { return (size_t(y) * kWidth + size_t(x)) * 3; };
    int64_t unclear = 0;
    text = 0;
    for (int32_t y = 0; y < kHeight; ++y) {
        for (int32_t x = 0; x < kWidth; ++x) {
            const size_t i = at(x, y);
            const int differs = std::abs(shown[i] - background[i]) + std::abs(shown[i + 1] - background[i + 1]) +
                                std::abs(shown[i + 2] - background[i + 2]);
            if (differs <= 24 || Luminance(&shown[i]) < 0.35) {
                continue;
            }
            double stroke = 0;
            for (int32_t v = std::max(y - 2, 0); v <= std::min(y + 2, kHeight - 1); ++v) {
                for (int32_t u = std::max(x - 2, 0); u <= std::min(x + 2, kWidth - 1); ++u) {
                    stroke = std::max(stroke, Luminance(&shown[at(u, v)]));
                }
            }
            const double under = Luminance(&background[i]);
            ++text;
            unclear += (std::max(stroke, under) + 0.05) / (std::min(stroke, under) + 0.05) < 3 ? 1 : 0;
        }
    }
    return text > 0 ? double(unclear) / double(text) : 1;
}

TEST(SampleEndCards, LastCreditCardReadsOverTheSkyBehindIt)
{
    // By the last card the sky has scrolled to its end: its right edge at the screen's, its top
    // 100 pixels down, as the credits place their backgrounds.
    cImage sky = Decoded("end_sky.png");
    sky.SetPosition(kWidth - sky.GetWidth(), 100);
    cCanvas background;
    ASSERT_TRUE(background.Create(3, kWidth, kHeight));
    background.Draw(sky);
    cCanvas shown;
    ASSERT_TRUE(shown.Create(3, kWidth, kHeight));
    shown.Draw(sky);
    cMultiImage cards;
    ASSERT_TRUE(cards.Load("end_FG2.mng"));
    ASSERT_NE(cards.GetImage("fin").GetPixels(), nullptr);
    shown.Draw(cards.GetImage("fin"));

    int64_t text = 0;
    const double unclear = UnclearText(FromCanvas(shown), FromCanvas(background), text);
    EXPECT_GT(text, 500) << "the card's text is there";
    EXPECT_LT(unclear, 0.02) << "of " << text << " text pixels";
}

TEST(SampleEndCards, CaptionOfTheLastPictureReadsOverItsBackdrop)
{
    cImage end = Decoded("img/bg/bg_end.png");
    cCanvas shown;
    ASSERT_TRUE(shown.Create(3, kWidth, kHeight));
    shown.Draw(end);

    int64_t text = 0;
    const double unclear = UnclearText(FromCanvas(shown), FromPicture(sample::EndBackdrop()), text);
    EXPECT_GT(text, 500) << "the caption is there";
    EXPECT_LT(unclear, 0.02) << "of " << text << " text pixels";
}

}  // namespace
