#pragma once
// Small pieces the sample's screens share: backdrops with a heading, digit sets, cropped and
// reduced pictures, and the buttons' colours.
#include "tools/gamebuilder/layout.h"
#include "tools/imagefixtures/interface_art.h"
#include "tools/imagefixtures/picture.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace sample {

// A full-screen backdrop: a vertical gradient, a heading at the top left and a thin rule under it.
fixtures::Picture Backdrop(std::string_view heading, fixtures::Colour top, fixtures::Colour bottom, uint8_t alpha = 255);
// A translucent rounded panel in the game's colours.
fixtures::Picture GamePanel(int32_t w, int32_t h);
// The part of a picture; pixels outside it are transparent.
fixtures::Picture Crop(const fixtures::Picture& picture, int32_t x, int32_t y, int32_t w, int32_t h);
// The picture reduced (or enlarged) to w x h by averaging, alpha-weighted.
fixtures::Picture Scale(const fixtures::Picture& picture, int32_t w, int32_t h);
// Adds IMAGE frames "0" to "9" (and extra, one character each) of w x h at (0, 0).
void AddDigits(gamebuilder::Layout& layout, int32_t w, int32_t h, const fixtures::TextStyle& style,
               std::string_view extra = {});
// Button colours of the sample.
fixtures::ButtonStyle GameButton(int32_t textHeight = 16);
// Text in the game's light colour with a shadow.
fixtures::TextStyle GameText(int32_t height, fixtures::Colour colour = {240, 240, 255});

}  // namespace sample
