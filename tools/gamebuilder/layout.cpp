/*
 * Layout files and animations are kept as lists of titled pictures placed at (x, y), and encoded
 * as MNG or layered PSD. Every Layout helper ends in Frame, which appends one frame, and Button
 * appends several SPOT frames for one button. Layout::Mng and Animation::Mng both go through
 * EncodeFrames, which sizes the canvas to the frames' extent. Psd instead turns each frame into a
 * layer over a canvas the caller sizes.
 */
#include "tools/gamebuilder/layout.h"

#include <algorithm>
#include <stdexcept>

namespace gamebuilder {

// The canvas starts at 1 x 1, so an empty list or frames of no extent still give a header of at
// least one pixel each way.
std::string EncodeFrames(const std::vector<TitledPicture>& frames, int32_t ticks, int term)
{
    std::vector<fixtures::MngFrame> mng;
    int32_t width = 1;
    int32_t height = 1;
    for (const TitledPicture& frame : frames) {
        // The throw comes before anything is encoded; with an empty title the message names
        // nothing.
        if (frame.picture.Empty()) {
            throw std::invalid_argument("a frame without pixels: " + frame.title);
        }
        fixtures::MngFrame out{frame.picture.Png(), true, frame.x, frame.y};
        // The title travels as a "Title" text in the frame's PNG, and an untitled frame carries no
        // such text.
        if (!frame.title.empty()) {
            out.image.texts.push_back({"Title", frame.title});
        }
        mng.push_back(std::move(out));
        // The canvas grows to the farthest right and bottom edge: a 50 x 20 frame at (300, 426)
        // makes it at least 350 x 446.
        width = std::max(width, frame.x + frame.picture.Width());
        height = std::max(height, frame.y + frame.picture.Height());
    }
    return fixtures::EncodeMng(uint32_t(width), uint32_t(height), ticks, mng, term);
}

Layout& Layout::Image(std::string_view name, int32_t x, int32_t y, fixtures::Picture picture)
{
    return Frame("IMAGE:" + std::string(name), x, y, std::move(picture));
}

Layout& Layout::Rect(std::string_view name, int32_t x, int32_t y, int32_t w, int32_t h)
{
    return Frame("RECT:" + std::string(name), x, y, fixtures::Picture(w, h));
}

Layout& Layout::Spot(std::string_view spot, std::string_view part, int32_t x, int32_t y, fixtures::Picture picture)
{
    return Frame("SPOT:" + std::string(spot) + ":" + std::string(part), x, y, std::move(picture));
}

Layout& Layout::Button(std::string_view spot, int32_t x, int32_t y, int32_t w, int32_t h, std::string_view label,
                       std::string_view help, const fixtures::ButtonStyle& style)
{
    using fixtures::ButtonLook;
    fixtures::Picture enable = fixtures::Button(w, h, label, ButtonLook::Normal, style);
    // The mask is the button's shape: opaque wherever the button shows at all.
    fixtures::Picture mask(w, h);
    for (int32_t py = 0; py < h; ++py) {
        for (int32_t px = 0; px < w; ++px) {
            if (enable.At(px, py).a != 0) {
                mask.Set(px, py, {255, 255, 255, 255});
            }
        }
    }
    // The mask is built from enable before enable is moved into its own frame; swapping these two
    // lines would read a moved-from picture.
    Spot(spot, "mask", x, y, std::move(mask));
    Spot(spot, "enable", x, y, std::move(enable));
    Spot(spot, "focus", x, y, fixtures::Button(w, h, label, ButtonLook::Hover, style));
    Spot(spot, "active", x, y, fixtures::Button(w, h, label, ButtonLook::Pressed, style));
    Spot(spot, "disable", x, y, fixtures::Button(w, h, label, ButtonLook::Disabled, style));
    if (!help.empty()) {
        fixtures::Picture tip = HelpLabel(help);
        // The label is centred over the button and sits 2 pixels above it, clamped at the top
        // edge: a 20-high tip over y = 426 lands at 404. A tip wider than the button starts left
        // of x.
        Spot(spot, "label", x + (w - tip.Width()) / 2, std::max(y - tip.Height() - 2, 0), std::move(tip));
    }
    return *this;
}

Layout& Layout::Frame(std::string title, int32_t x, int32_t y, fixtures::Picture picture)
{
    frames.push_back({std::move(title), x, y, std::move(picture)});
    return *this;
}

std::string Layout::Mng() const
{
    // A layout is written with a rate of 1 and no TERM byte.
    return EncodeFrames(frames, 1, -1);
}

std::string Layout::Psd(int32_t width, int32_t height) const
{
    std::vector<fixtures::PictureLayer> layers;
    for (const TitledPicture& frame : frames) {
        fixtures::PictureLayer layer;
        layer.name = frame.title;
        layer.x = frame.x;
        layer.y = frame.y;
        layer.picture = frame.picture;
        layers.push_back(std::move(layer));
    }
    return fixtures::EncodeLayeredPsd(width, height, layers);
}

fixtures::Picture HelpLabel(std::string_view text)
{
    fixtures::TextStyle style{.height = 14};
    // The panel is the text width, never below 0, plus 12 pixels of padding, and is always 20
    // high.
    const int32_t width = std::max(fixtures::TextWidth(text, style), 0) + 12;
    fixtures::Picture tip = fixtures::Panel(width, 20, fixtures::Colour{40, 40, 48, 230},
                                            fixtures::Colour{20, 20, 24, 230}, fixtures::Colour{200, 200, 210}, 4);
    fixtures::DrawTextCentred(tip, text, 0, 0, width, 20, style);
    return tip;
}

Animation& Animation::Add(fixtures::Picture picture, int32_t x, int32_t y, std::string title)
{
    frames.push_back({std::move(title), x, y, std::move(picture)});
    return *this;
}

std::string Animation::Mng() const
{
    // The TERM byte packs the two flags: ping-pong alone gives 1, loop alone 2, both 3, neither 0.
    return EncodeFrames(frames, fps, (pingpong ? 1 : 0) | (loop ? 2 : 0));
}

}  // namespace gamebuilder
