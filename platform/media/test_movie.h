#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Short movies made on the spot for tests and tools, so no movie file is ever stored.
namespace platform {

// An Ogg file: `frames` pictures of width x height at 25 per second, all of one colour
// (0xRRGGBB) or drawn by `draw`, with a tone as long as the pictures when withSound is set (or
// the samples of `sound` instead); with no pictures (frames 0), a tone of soundMs milliseconds
// alone.
struct TestMovie {
    int32_t frames = 10;
    int32_t width = 64;
    int32_t height = 48;
    uint32_t colour = 0xFF0000;
    bool withSound = true;
    int32_t soundMs = 400;
    // When set, draws each picture in place of the colour: called for pictures 0, 1, ... in
    // order with width x height pixels of 4 bytes (red, green, blue, then one that is ignored),
    // rows top-down, to fill.
    std::function<void(int32_t picture, uint8_t* pixels)> draw = nullptr;
    // When not empty and withSound is set, the sound in place of the tone: 16-bit samples of
    // soundChannels interleaved, soundRate of them a second, as long as they last.
    std::vector<int16_t> sound = {};
    int32_t soundRate = 22050;
    int32_t soundChannels = 1;
};

// False when an element the file needs is not installed (error names it) or writing fails.
bool WriteTestMovie(const TestMovie& movie, std::string_view utf8Path, std::string& error);

// Whether the media framework starts and has the element of that name (a factory name such as
// "pulsesink"), for tests that need it.
bool HasMediaElement(std::string_view name);

}  // namespace platform
