#pragma once
// What the end-to-end plays of the bundled sample game share: the settings they play with, the
// filling in of their input scripts, and the frames they grab, read back.
#include "foundation/stream.h"
#include "graphics/decoders/image_loader.h"
#include "graphics/image.h"

#include <cstdint>
#include <cstdlib>
#include <string>

// Fast text and no screen effects, movies skipped; the pointer put on the first spot of each
// choice, map and image menu, which also tells the script that such a box is up.
inline const char* const kSampleSettings =
    "[VIEW]\r\nSpeedReaded=4\r\nSpeedNoReaded=4\r\nNoEffect=1\r\nAutoCursor=1\r\nSafeSkip=0\r\nKeepSkip=1\r\n"
    "SkipMovie=1\r\n";

// Await lines of their input scripts name the game's modes by number: 1 the title and image
// menus, the save screen, the rooms, credits and the script's own polls; 2 a message; 3 a choice;
// 4 the map. Each play puts its own words in place of words such as $F in the script.
inline std::string Replaced(std::string text, const std::string& from, const std::string& to)
{
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

// A grabbed frame, 3 or 4 bytes a pixel.
struct Frame {
    cImage image;
    bool ok = false;

    explicit Frame(std::string bytes)
    {
        cStream stream(bytes.data(), uint32_t(bytes.size()));
        ok = !bytes.empty() && ReadImage(stream, image) && image.GetPixels() != nullptr;
    }
    // Blue, green and red of the pixel (alpha comes first in four channels).
    const uint8_t* Pixel(int32_t x, int32_t y) const
    {
        return image.GetPixelAt(x, y) + (image.GetChannels() == 4 ? 1 : 0);
    }
};

struct Rect {
    int32_t x, y, w, h;
};

// The share of the rectangle's pixels for which the test holds.
template <typename Test>
double Share(Rect r, Test test)
{
    int64_t count = 0;
    for (int32_t y = r.y; y < r.y + r.h; ++y) {
        for (int32_t x = r.x; x < r.x + r.w; ++x) {
            count += test(x, y) ? 1 : 0;
        }
    }
    return double(count) / double(int64_t(r.w) * r.h);
}

// The share of the rectangle's pixels whose colour differs between the two frames.
inline double Changed(const Frame& a, const Frame& b, Rect r)
{
    return Share(r, [&](int32_t x, int32_t y) {
        const uint8_t* p = a.Pixel(x, y);
        const uint8_t* q = b.Pixel(x, y);
        return std::abs(p[0] - q[0]) > 8 || std::abs(p[1] - q[1]) > 8 || std::abs(p[2] - q[2]) > 8;
    });
}

// The share of the rectangle's pixels that are black or nearly so.
inline double Black(const Frame& frame, Rect r)
{
    return Share(r, [&](int32_t x, int32_t y) {
        const uint8_t* p = frame.Pixel(x, y);
        return p[0] <= 8 && p[1] <= 8 && p[2] <= 8;
    });
}

constexpr Rect kWholeFrame{0, 0, 800, 600};
