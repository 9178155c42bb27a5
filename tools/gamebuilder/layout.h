#pragma once
// Multi-image files: layout files whose frames are named by their titles ("SPOT:name:part",
// "RECT:name", "IMAGE:name"), and animations whose frames follow a rate or their own delays.
#include "tools/imagefixtures/interface_art.h"
#include "tools/imagefixtures/picture.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace gamebuilder {

// One frame: its picture placed at (x, y), with the title the engine reads as its name (or, in
// an animation of per-frame delays, as its delay in milliseconds).
struct TitledPicture {
    std::string title;
    int32_t x = 0;
    int32_t y = 0;
    fixtures::Picture picture;
};

// An MNG file of the frames, each placed by a DEFI chunk; ticks is the frames-per-second the
// engine takes from the header; term is the TERM byte (1 ping-pong, 2 loop), -1 for none.
std::string EncodeFrames(const std::vector<TitledPicture>& frames, int32_t ticks, int term);

// The frames of a layout file, in the order the engine will meet them (a later frame of the same
// name replaces an earlier one).
class Layout {
public:
    // "IMAGE:name": a picture the screen draws as it stands.
    Layout& Image(std::string_view name, int32_t x, int32_t y, fixtures::Picture picture);
    // "RECT:name": only the place and size count; the frame is transparent.
    Layout& Rect(std::string_view name, int32_t x, int32_t y, int32_t w, int32_t h);
    // "SPOT:spot:part" with part one of mask, label, enable, disable, focus, active.
    Layout& Spot(std::string_view spot, std::string_view part, int32_t x, int32_t y, fixtures::Picture picture);
    // A whole button: an opaque-where-drawn mask, the enable, focus, active and disable looks,
    // and when help is given a help label just above the button.
    Layout& Button(std::string_view spot, int32_t x, int32_t y, int32_t w, int32_t h, std::string_view label,
                   std::string_view help = {}, const fixtures::ButtonStyle& style = {});
    // Any title, for the spellings the engine also understands ("SPOT/save/focus", "image:BASE").
    Layout& Frame(std::string title, int32_t x, int32_t y, fixtures::Picture picture);

    const std::vector<TitledPicture>& Frames() const { return frames; }
    std::string Mng() const;
    // A layered file: one layer per frame, named by its title, over a width x height canvas.
    std::string Psd(int32_t width, int32_t height) const;

private:
    std::vector<TitledPicture> frames;
};

// A help label: the text on a small dark panel.
fixtures::Picture HelpLabel(std::string_view text);

// An animated picture: frames at a rate, or (fps 0) each shown for the delay in its title.
struct Animation {
    int32_t fps = 10;
    bool loop = true;
    bool pingpong = false;
    std::vector<TitledPicture> frames;

    Animation& Add(fixtures::Picture picture, int32_t x = 0, int32_t y = 0, std::string title = {});
    std::string Mng() const;
};

}  // namespace gamebuilder
