// Interface art: text through the engine's canvas, buttons in four looks, panels.
#include "tools/imagefixtures/interface_art.h"

#include "graphics/canvas.h"

#include <gtest/gtest.h>

namespace {

using fixtures::Colour;
using fixtures::Picture;

// Counts pixels with any alpha at all; only fully transparent pixels are left out.
int InkedPixels(const Picture& picture)
{
    int inked = 0;
    for (int32_t y = 0; y < picture.Height(); ++y) {
        for (int32_t x = 0; x < picture.Width(); ++x) {
            inked += picture.At(x, y).a != 0;
        }
    }
    return inked;
}

// Sum of the three colour channels, from 0 to 765, with alpha ignored; it is used to compare how
// light two looks are.
int Brightness(Colour colour)
{
    return colour.r + colour.g + colour.b;
}

TEST(InterfaceArt, TextIsTheCanvasTextOfTheEngine)
{
    // The fixture and the canvas below must use the same height and colour; the canvas is set to
    // the fixtures' Gothic face.
    fixtures::TextStyle style{.height = 20, .colour = Colour{255, 200, 0}};
    Picture picture(80, 24);
    ASSERT_TRUE(fixtures::DrawText(picture, "試験Ab", 2, 1, style));

    cCanvas canvas;
    // A four-channel canvas of 80 by 24, the picture's size, so pixels compare one to one.
    ASSERT_TRUE(canvas.Create(4, 80, 24));
    ASSERT_TRUE(cCanvas::SetTextFont(fixtures::kGothicFace, 20, false));
    cCanvas::SetTextColor(RgbColor{255, 200, 0});
    ASSERT_TRUE(canvas.DrawText("試験Ab", 2, 1));
    int inked = 0;
    for (int32_t y = 0; y < 24; ++y) {
        for (int32_t x = 0; x < 80; ++x) {
            const uint8_t* expected = canvas.GetPixelAt(x, y);
            const Colour drawn = picture.At(x, y);
            // The canvas's first byte holds the coverage the picture keeps as alpha; the ASSERT
            // stops at the first pixel that differs.
            ASSERT_EQ(drawn.a, expected[0]) << x << "," << y;
            if (drawn.a != 0) {
                ++inked;
                // Every inked pixel must carry the full text colour; only alpha varies with
                // coverage.
                ASSERT_EQ(drawn, (Colour{255, 200, 0, drawn.a})) << x << "," << y;
            }
        }
    }
    // Requiring more than 50 inked pixels keeps the test from passing on an empty picture and an
    // empty canvas.
    EXPECT_GT(inked, 50);
}

TEST(InterfaceArt, ShadowIsDrawnBelowAndRightOfTheText)
{
    fixtures::TextStyle plain{.height = 16};
    fixtures::TextStyle shadowed = plain;
    shadowed.shadow = true;
    Picture a(40, 20);
    Picture b(40, 20);
    ASSERT_TRUE(fixtures::DrawText(a, "口", 0, 0, plain));
    ASSERT_TRUE(fixtures::DrawText(b, "口", 0, 0, shadowed));
    // The shadow adds ink beyond the glyph, and some of that ink must be opaque black.
    EXPECT_GT(InkedPixels(b), InkedPixels(a));
    bool darkInk = false;
    for (int32_t y = 0; y < 20; ++y) {
        for (int32_t x = 0; x < 40; ++x) {
            darkInk = darkInk || (b.At(x, y).a == 255 && Brightness(b.At(x, y)) == 0);
        }
    }
    EXPECT_TRUE(darkInk);
}

TEST(InterfaceArt, TextWidthAddsTheAdvances)
{
    fixtures::TextStyle style{.height = 20};
    const int32_t one = fixtures::TextWidth("あ", style);
    EXPECT_GT(one, 0);
    // Widths simply add: three of the same glyph measure exactly three times one, and empty text
    // measures 0.
    EXPECT_EQ(fixtures::TextWidth("あああ", style), 3 * one);
    EXPECT_EQ(fixtures::TextWidth("", style), 0);
}

TEST(InterfaceArt, CentredTextSitsInTheMiddleOfItsRectangle)
{
    fixtures::TextStyle style{.height = 16};
    Picture picture(100, 40);
    ASSERT_TRUE(fixtures::DrawTextCentred(picture, "II", 0, 0, 100, 40, style));
    int32_t left = 100, right = -1;
    for (int32_t y = 0; y < 40; ++y) {
        for (int32_t x = 0; x < 100; ++x) {
            if (picture.At(x, y).a != 0) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    ASSERT_GE(right, left);
    // In a rectangle 100 wide, the leftmost and rightmost inked columns of centred text sum to
    // about 99; for example, ink from 40 to 59 sums to 99. The check allows 4 either way.
    EXPECT_NEAR(left + right, 99, 4) << "ink from " << left << " to " << right;
}

TEST(InterfaceArt, ButtonLooksDifferAsDescribed)
{
    using fixtures::ButtonLook;
    const Picture normal = fixtures::Button(60, 24, "OK", ButtonLook::Normal);
    const Picture hover = fixtures::Button(60, 24, "OK", ButtonLook::Hover);
    const Picture pressed = fixtures::Button(60, 24, "OK", ButtonLook::Pressed);
    const Picture disabled = fixtures::Button(60, 24, "OK", ButtonLook::Disabled);
    // Sampled at the face left of the label.
    EXPECT_GT(Brightness(hover.At(6, 12)), Brightness(normal.At(6, 12)));
    // Pressed is compared at y 4, near the top of the face, where it must be darker than normal.
    EXPECT_LT(Brightness(pressed.At(6, 4)), Brightness(normal.At(6, 4)));
    const Colour grey = disabled.At(6, 12);
    // The disabled face is grey: its red, green and blue are equal.
    EXPECT_TRUE(grey.r == grey.g && grey.g == grey.b);
    EXPECT_EQ(normal.At(0, 0).a, 0) << "rounded corner";
    // The middle of the top edge is opaque while the corner pixel is clear.
    EXPECT_EQ(normal.At(30, 0).a, 255);
    EXPECT_GT(InkedPixels(normal), 0);
}

TEST(InterfaceArt, PanelIsFramedAndKeepsItsTranslucency)
{
    const Picture panel = fixtures::Panel(40, 30, Colour{0, 0, 64, 128}, Colour{0, 0, 64, 128}, Colour{255, 255, 255});
    // The frame colour, given without alpha, is drawn opaque on the edge. The interior keeps the
    // fill's alpha of 128, and the corner is fully clear.
    EXPECT_EQ(panel.At(20, 0), (Colour{255, 255, 255, 255}));
    EXPECT_EQ(panel.At(20, 15).a, 128);
    EXPECT_EQ(panel.At(0, 0).a, 0);
}

}  // namespace
