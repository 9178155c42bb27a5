/*
 * Builds the pictures the sample's screens share on fixtures::Picture. Backdrop and GamePanel draw
 * in the game's colours, using GameText's shadowed style for headings. Crop and Scale copy pixels
 * out of an existing picture. AddDigits renders one centred character per picture into a layout,
 * named by that character.
 */
#include "sample/widgets.h"

#include <algorithm>

namespace sample {

using fixtures::Colour;
using fixtures::Picture;

Picture Backdrop(std::string_view heading, Colour top, Colour bottom, uint8_t alpha)
{
    Picture backdrop(800, 600);
    // Both gradient ends take the same alpha, so the whole backdrop can be made translucent.
    top.a = alpha;
    bottom.a = alpha;
    backdrop.Gradient(top, bottom);
    fixtures::DrawText(backdrop, heading, 30, 16, GameText(32, {255, 236, 190}));
    // The rule sits at y 58, below the 32-pixel heading drawn at y 16. It is 740 wide from x 30,
    // leaving equal 30-pixel margins across the 800-pixel width.
    backdrop.Over(30, 58, 740, 1, Colour{255, 236, 190, 150});
    return backdrop;
}

Picture GamePanel(int32_t w, int32_t h)
{
    return fixtures::Panel(w, h, Colour{24, 34, 70, 215}, Colour{8, 12, 30, 230}, Colour{176, 188, 224});
}

Picture Crop(const Picture& picture, int32_t x, int32_t y, int32_t w, int32_t h)
{
    Picture part(w, h);
    for (int32_t py = 0; py < h; ++py) {
        for (int32_t px = 0; px < w; ++px) {
            part.Set(px, py, picture.At(x + px, y + py));
        }
    }
    return part;
}

Picture Scale(const Picture& picture, int32_t w, int32_t h)
{
    Picture scaled(w, h);
    const double sx = double(picture.Width()) / w;
    const double sy = double(picture.Height()) / h;
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x) {
            // Each target pixel averages a source box at least one pixel wide, so enlarging
            // repeats pixels. For 800 to 400, sx is 2 and x = 3 covers source columns 6 and 7.
            const int32_t x0 = int32_t(x * sx), x1 = std::max(int32_t((x + 1) * sx), x0 + 1);
            const int32_t y0 = int32_t(y * sy), y1 = std::max(int32_t((y + 1) * sy), y0 + 1);
            double r = 0, g = 0, b = 0, a = 0;
            int32_t n = 0;
            for (int32_t py = y0; py < y1; ++py) {
                for (int32_t px = x0; px < x1; ++px) {
                    const Colour c = picture.At(px, py);
                    // Colour is weighted by alpha so transparent pixels add no colour, while alpha
                    // itself is a plain mean over the box.
                    r += c.r * c.a;
                    g += c.g * c.a;
                    b += c.b * c.a;
                    a += c.a;
                    ++n;
                }
            }
            // A box with no opaque pixel leaves the target pixel as the new picture created it.
            if (a > 0) {
                scaled.Set(x, y, Colour{uint8_t(r / a), uint8_t(g / a), uint8_t(b / a), uint8_t(a / n)});
            }
        }
    }
    return scaled;
}

void AddDigits(gamebuilder::Layout& layout, int32_t w, int32_t h, const fixtures::TextStyle& style,
               std::string_view extra)
{
    std::string characters = "0123456789";
    characters += extra;
    for (char c : characters) {
        Picture digit(w, h);
        const std::string text(1, c);
        fixtures::DrawTextCentred(digit, text, 0, 0, w, h, style);
        // Every character is its own IMAGE, named by that character and placed at the origin.
        layout.Image(text, 0, 0, digit);
    }
}

fixtures::ButtonStyle GameButton(int32_t textHeight)
{
    fixtures::ButtonStyle style;
    style.face = Colour::Rgb(0x3D5A96);
    style.radius = 6;
    style.text.height = textHeight;
    return style;
}

fixtures::TextStyle GameText(int32_t height, Colour colour)
{
    fixtures::TextStyle style;
    style.height = height;
    style.colour = colour;
    style.shadow = true;
    style.shadowColour = Colour{10, 10, 30};
    return style;
}

}  // namespace sample
