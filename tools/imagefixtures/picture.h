#pragma once
// A picture to draw interface art into before it is written as a PNG, BMP, MNG frame or PSD
// layer: straight (not premultiplied) red, green, blue and alpha bytes, rows top-down.
#include "tools/imagefixtures/image_fixtures.h"

#include <cstdint>
#include <string>
#include <vector>

namespace fixtures {

struct Colour {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 255;

    // From 0xRRGGBB, opaque.
    static Colour Rgb(uint32_t rgb, uint8_t alpha = 255)
    {
        return {uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb), alpha};
    }
    // Each channel moved towards white (amount > 0) or black (amount < 0) by |amount| / 255.
    Colour Shade(int amount) const;
    bool operator==(const Colour&) const = default;
};

enum class Direction { Down, Right };

class Picture {
public:
    Picture() = default;
    // width x height pixels of one colour, transparent black unless given.
    Picture(int32_t width, int32_t height, Colour fill = {0, 0, 0, 0});

    int32_t Width() const { return width; }
    int32_t Height() const { return height; }
    bool Empty() const { return width == 0 || height == 0; }
    // Outside the picture: transparent black.
    Colour At(int32_t x, int32_t y) const;
    bool Opaque() const;

    // Drawing clips to the picture. Set, Fill and Gradient replace pixels; Frame, Over and
    // Draw lay colour over what is there (source over, alpha kept straight).
    Picture& Set(int32_t x, int32_t y, Colour colour);
    Picture& Fill(Colour colour);
    Picture& Fill(int32_t x, int32_t y, int32_t w, int32_t h, Colour colour);
    // From `from` at the first row (or column) to `to` at the last.
    Picture& Gradient(Colour from, Colour to, Direction direction = Direction::Down);
    Picture& Gradient(int32_t x, int32_t y, int32_t w, int32_t h, Colour from, Colour to,
                      Direction direction = Direction::Down);
    // A border `thickness` pixels wide just inside the rectangle.
    Picture& Frame(int32_t x, int32_t y, int32_t w, int32_t h, int32_t thickness, Colour colour);
    Picture& Frame(int32_t thickness, Colour colour) { return Frame(0, 0, width, height, thickness, colour); }
    Picture& Over(int32_t x, int32_t y, Colour colour);
    Picture& Over(int32_t x, int32_t y, int32_t w, int32_t h, Colour colour);
    Picture& Draw(const Picture& other, int32_t x, int32_t y);
    // Rounds the picture's corners: alpha outside a quarter circle of that radius goes, with a
    // smoothed edge.
    Picture& RoundCorners(int32_t radius);

    // Colour type 6 (red, green, blue, alpha), or 2 when every pixel is opaque.
    PngImage Png() const;
    // 24-bit rows for EncodeBmp (blue, green, red), alpha dropped.
    std::string BmpRows() const;
    // One plane of width x height bytes: 0 red, 1 green, 2 blue, 3 alpha.
    std::string Plane(int channel) const;

    const std::vector<uint8_t>& Bytes() const { return rgba; }
    std::vector<uint8_t>& Bytes() { return rgba; }

private:
    uint8_t* Pixel(int32_t x, int32_t y) { return rgba.data() + (size_t(y) * size_t(width) + size_t(x)) * 4; }
    bool Inside(int32_t x, int32_t y) const { return x >= 0 && y >= 0 && x < width && y < height; }

    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> rgba;
};

// A layered Photoshop file of the pictures, bottom layer first, with a flattened composite.
struct PictureLayer {
    std::string name;
    int32_t x = 0;
    int32_t y = 0;
    Picture picture;
    char key[5] = "norm";  // blend key
    uint8_t opacity = 255;
};
std::string EncodeLayeredPsd(int32_t width, int32_t height, const std::vector<PictureLayer>& layers);

}  // namespace fixtures
