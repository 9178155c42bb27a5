#pragma once
// Interface art for sample games and tests: text drawn by the engine's own canvas and glyph
// rasterizer (so it looks as the game's text does), buttons in their four looks, and panels.
// Text is Shift-JIS. Uses the canvas's process-wide text font and colour; main thread only.
#include "tools/imagefixtures/picture.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace fixtures {

// The engine's default Gothic face, which fontconfig resolves to an installed Japanese font.
extern const char kGothicFace[];

struct TextStyle {
    std::string face = kGothicFace;
    int32_t height = 20;  // cell height in pixels
    bool bold = false;
    Colour colour{255, 255, 255};
    bool shadow = false;  // drawn first, one pixel down and right, in shadowColour
    Colour shadowColour{0, 0, 0};
};

// The pen advance of the whole text; -1 when the font cannot render one of its characters.
int32_t TextWidth(std::string_view text, const TextStyle& style);
// The text with its cell's top-left at (x, y). False when the font cannot render a character
// (those before it are drawn).
bool DrawText(Picture& picture, std::string_view text, int32_t x, int32_t y, const TextStyle& style);
// The text centred in the rectangle by its advance and cell height.
bool DrawTextCentred(Picture& picture, std::string_view text, int32_t x, int32_t y, int32_t w, int32_t h,
                     const TextStyle& style);

enum class ButtonLook { Normal, Hover, Pressed, Disabled };

struct ButtonStyle {
    Colour face = Colour::Rgb(0x35557F);
    int32_t radius = 5;
    TextStyle text{.height = 16, .shadow = true};
};

// A rounded button with a label: a gradient face and a one-pixel edge. Hover is lighter with a
// bright edge, pressed darker with the gradient turned over and the label one pixel lower,
// disabled grey with a dimmed label.
Picture Button(int32_t w, int32_t h, std::string_view label, ButtonLook look, const ButtonStyle& style = {});

// A rounded, usually translucent panel with a gradient and a frame: message windows, choice
// boxes, help labels.
Picture Panel(int32_t w, int32_t h, Colour top, Colour bottom, Colour frame, int32_t radius = 8);

}  // namespace fixtures
