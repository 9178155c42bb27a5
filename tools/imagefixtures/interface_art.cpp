/*
 * Draws interface art into Pictures with the engine's own text code. Each text draw is a round
 * trip: the picture is copied into a cCanvas with each pixel's four bytes reversed, drawn on with
 * the canvas's process-wide font and colour, then copied back. Widths come from a separate
 * cFontRasterizer, so centring uses the same advances the canvas draws with. Button and Panel
 * build on Picture's gradient, frame and corner calls, and Button then centres its label.
 */
#include "tools/imagefixtures/interface_art.h"

#include "foundation/sjis.h"
#include "graphics/canvas.h"
#include "graphics/font_rasterizer.h"

#include <algorithm>

namespace fixtures {

const char kGothicFace[] = "ＭＳ ゴシック";

namespace {

// The picture as a 4-channel engine image (alpha, blue, green, red) and back.
void ToImage(const Picture& picture, cImage& image)
{
    image.Create(4, picture.Width(), picture.Height());
    uint8_t* out = image.GetPixels();
    const std::vector<uint8_t>& in = picture.Bytes();
    // Reversing each pixel's four bytes turns the picture's red, green, blue, alpha into the
    // image's alpha, blue, green, red; the same reversal undoes itself in FromImage.
    for (size_t i = 0; i < in.size(); i += 4) {
        out[i] = in[i + 3];
        out[i + 1] = in[i + 2];
        out[i + 2] = in[i + 1];
        out[i + 3] = in[i];
    }
}

void FromImage(const cImage& image, Picture& picture)
{
    const uint8_t* in = image.GetPixels();
    std::vector<uint8_t>& out = picture.Bytes();
    // Loops over the picture's size, so the image must have the picture's dimensions, as ToImage
    // gives it.
    for (size_t i = 0; i < out.size(); i += 4) {
        out[i] = in[i + 3];
        out[i + 1] = in[i + 2];
        out[i + 2] = in[i + 1];
        out[i + 3] = in[i];
    }
}

RgbColor Rgb(Colour colour)
{
    return {colour.r, colour.g, colour.b};
}

Colour Grey(Colour colour)
{
    // Weighted luminance in hundredths: pure red (255, 0, 0) becomes 76, and alpha is kept
    // unchanged.
    const uint8_t grey = uint8_t((colour.r * 30 + colour.g * 59 + colour.b * 11) / 100);
    return {grey, grey, grey, colour.a};
}

}  // namespace

int32_t TextWidth(std::string_view text, const TextStyle& style)
{
    // Makes a fresh rasterizer per call and sums the advance of every character decoded from the
    // Shift-JIS text; one unrenderable character makes the whole result -1.
    cFontRasterizer rasterizer;
    if (!rasterizer.SetFont(style.face.c_str(), style.height, style.bold)) {
        return -1;
    }
    int32_t width = 0;
    for (char16_t code : SjisToCodes(std::string(text))) {
        cFontImage glyph;
        if (!rasterizer.RenderGlyph(glyph, code)) {
            return -1;
        }
        width += glyph.GetAdvanceX();
    }
    return width;
}

bool DrawText(Picture& picture, std::string_view text, int32_t x, int32_t y, const TextStyle& style)
{
    // The font is set on the canvas class rather than on one canvas, so it stays set for later
    // callers.
    if (picture.Empty() || !cCanvas::SetTextFont(style.face.c_str(), style.height, style.bold)) {
        return false;
    }
    cCanvas canvas;
    ToImage(picture, canvas);
    const std::string line(text);
    bool drawn = true;
    if (style.shadow) {
        cCanvas::SetTextColor(Rgb(style.shadowColour));
        // The shadow is drawn first so the main text covers it, leaving only its lower-right
        // fringe visible.
        drawn = canvas.DrawText(line.c_str(), x + 1, y + 1);
    }
    cCanvas::SetTextColor(Rgb(style.colour));
    // The call stands before && so the main text is drawn even when the shadow failed; the result
    // is false if either draw failed.
    drawn = canvas.DrawText(line.c_str(), x, y) && drawn;
    FromImage(canvas, picture);
    return drawn;
}

bool DrawTextCentred(Picture& picture, std::string_view text, int32_t x, int32_t y, int32_t w, int32_t h,
                     const TextStyle& style)
{
    const int32_t width = TextWidth(text, style);
    // A 60-pixel label in a 100 x 30 rectangle at height 16 starts 20 pixels right and 7 down.
    // When measuring fails, nothing is drawn.
    return width >= 0 && DrawText(picture, text, x + (w - width) / 2, y + (h - style.height) / 2, style);
}

Picture Button(int32_t w, int32_t h, std::string_view label, ButtonLook look, const ButtonStyle& style)
{
    Colour face = style.face;
    // The normal look is a lighter top shading to a darker bottom, with a much darker edge; the
    // cases below change these per look.
    Colour edge = face.Shade(-110);
    TextStyle text = style.text;
    int32_t drop = 0;
    Colour top = face.Shade(70);
    Colour bottom = face.Shade(-40);
    switch (look) {
    case ButtonLook::Normal:
        break;
    case ButtonLook::Hover:
        top = face.Shade(120);
        bottom = face.Shade(10);
        edge = Colour{255, 240, 170};
        break;
    case ButtonLook::Pressed:
        // Pressed turns the gradient over, darker at the top, and through drop moves the label one
        // pixel lower.
        top = face.Shade(-70);
        bottom = face.Shade(20);
        edge = Colour{255, 240, 170};
        drop = 1;
        break;
    case ButtonLook::Disabled:
        top = Grey(top);
        bottom = Grey(bottom);
        edge = Grey(edge);
        text.colour = Grey(text.colour).Shade(-90);
        text.shadow = false;
        break;
    }
    Picture button(w, h);
    button.Gradient(top, bottom).Frame(1, edge);
    // A highlight along the top edge.
    button.Over(2, 1, w - 4, 1, Colour{255, 255, 255, uint8_t(look == ButtonLook::Pressed ? 0 : 90)});
    button.RoundCorners(style.radius);
    // The label's draw result is not checked, so a label the font cannot render leaves the button
    // blank or partly labelled.
    DrawTextCentred(button, label, 0, drop, w, h, text);
    return button;
}

Picture Panel(int32_t w, int32_t h, Colour top, Colour bottom, Colour frame, int32_t radius)
{
    Picture panel(w, h);
    // An outer two-pixel frame plus an inner one-pixel line, inset by three pixels and darker than
    // the frame.
    panel.Gradient(top, bottom).Frame(2, frame).Frame(3, 3, w - 6, h - 6, 1, frame.Shade(-60));
    panel.RoundCorners(radius);
    return panel;
}

}  // namespace fixtures
