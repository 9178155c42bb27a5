/*
 * Holds a top-down, four-bytes-per-pixel RGBA buffer and draws into it. Rectangle operations clip
 * with Clip, then funnel into Set (replace) or Over (source-over blend). Fill and flat fills are
 * Gradients whose two ends are the same colour. Png, BmpRows and Plane copy the buffer out in each
 * encoder's layout, and EncodeLayeredPsd stacks pictures into a PsdFile with a composite built by
 * drawing each layer in turn.
 */
#include "tools/imagefixtures/picture.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace fixtures {

namespace {

// Linear blend from a to b by weight/scale, rounded to nearest: Mix(100, 255, 64, 255) = (100·191
// + 255·64 + 127) / 255 = 139.
uint8_t Mix(int a, int b, int weight, int scale)
{
    return uint8_t((a * (scale - weight) + b * weight + scale / 2) / scale);
}

// The part of the rectangle inside [0, limit) on one axis: first and one-past-last.
void Clip(int32_t at, int32_t length, int32_t limit, int32_t& first, int32_t& end)
{
    // Computed in 64 bits so at + length cannot overflow int32; a negative length counts as zero,
    // giving an empty span.
    first = std::clamp<int64_t>(at, 0, limit);
    end = std::clamp<int64_t>(int64_t(at) + std::max<int32_t>(length, 0), 0, limit);
}

}  // namespace

// A negative amount blends towards black and a positive one towards white; |amount| is capped at
// 255, which reaches the target fully. Alpha is kept.
Colour Colour::Shade(int amount) const
{
    const int target = amount >= 0 ? 255 : 0;
    const int weight = std::min(std::abs(amount), 255);
    return {Mix(r, target, weight, 255), Mix(g, target, weight, 255), Mix(b, target, weight, 255), a};
}

// The buffer is sized from the clamped members (this->width), not the parameters, so negative
// sizes give an empty picture.
Picture::Picture(int32_t width, int32_t height, Colour fill)
    : width(std::max(width, 0)), height(std::max(height, 0)), rgba(size_t(this->width) * size_t(this->height) * 4)
{
    Fill(fill);
}

Colour Picture::At(int32_t x, int32_t y) const
{
    if (!Inside(x, y)) {
        return {0, 0, 0, 0};
    }
    // Row-major offset computed in size_t so large pictures do not overflow int32.
    const uint8_t* p = rgba.data() + (size_t(y) * size_t(width) + size_t(x)) * 4;
    return {p[0], p[1], p[2], p[3]};
}

// An empty picture has no alpha bytes and counts as opaque.
bool Picture::Opaque() const
{
    for (size_t i = 3; i < rgba.size(); i += 4) {
        if (rgba[i] != 255) {
            return false;
        }
    }
    return true;
}

// Coordinates outside the picture are ignored rather than reported.
Picture& Picture::Set(int32_t x, int32_t y, Colour colour)
{
    if (Inside(x, y)) {
        uint8_t* p = Pixel(x, y);
        p[0] = colour.r;
        p[1] = colour.g;
        p[2] = colour.b;
        p[3] = colour.a;
    }
    return *this;
}

Picture& Picture::Fill(Colour colour)
{
    return Fill(0, 0, width, height, colour);
}

Picture& Picture::Fill(int32_t x, int32_t y, int32_t w, int32_t h, Colour colour)
{
    // Mix of a colour with itself returns it unchanged, so a gradient between equal ends is a flat
    // fill that replaces alpha too.
    return Gradient(x, y, w, h, colour, colour);
}

Picture& Picture::Gradient(Colour from, Colour to, Direction direction)
{
    return Gradient(0, 0, width, height, from, to, direction);
}

Picture& Picture::Gradient(int32_t x, int32_t y, int32_t w, int32_t h, Colour from, Colour to, Direction direction)
{
    int32_t x0, x1, y0, y1;
    Clip(x, w, width, x0, x1);
    Clip(y, h, height, y0, y1);
    // The far end of the full rectangle gets weight steps, so the last row or column is exactly
    // `to`; a one-pixel extent uses 1 to avoid dividing by zero and shows only `from`.
    const int32_t steps = std::max((direction == Direction::Down ? h : w) - 1, 1);
    for (int32_t py = y0; py < y1; ++py) {
        for (int32_t px = x0; px < x1; ++px) {
            // The step is measured from the unclipped rectangle's origin, so a partly offscreen
            // gradient keeps the colours it would have had in full; e.g. h = 5, y = -2 shows rows
            // 2..4 of the ramp.
            const int32_t step = direction == Direction::Down ? py - y : px - x;
            Set(px, py,
                {Mix(from.r, to.r, step, steps), Mix(from.g, to.g, step, steps), Mix(from.b, to.b, step, steps),
                 Mix(from.a, to.a, step, steps)});
        }
    }
    return *this;
}

Picture& Picture::Frame(int32_t x, int32_t y, int32_t w, int32_t h, int32_t thickness, Colour colour)
{
    for (int32_t py = y; py < y + h; ++py) {
        for (int32_t px = x; px < x + w; ++px) {
            // A pixel is on the border when it lies within thickness of any of the four edges.
            // Pixels outside the picture are dropped by Over, and thickness ≥ half the size fills
            // the rectangle.
            const bool edge = py - y < thickness || y + h - 1 - py < thickness || px - x < thickness ||
                              x + w - 1 - px < thickness;
            if (edge) {
                Over(px, py, colour);
            }
        }
    }
    return *this;
}

Picture& Picture::Over(int32_t x, int32_t y, Colour colour)
{
    // A fully transparent source leaves the pixel untouched, which also keeps oa nonzero below.
    if (!Inside(x, y) || colour.a == 0) {
        return *this;
    }
    uint8_t* p = Pixel(x, y);
    // Straight alpha: out = src + dst x (1 - src alpha), colours weighted by their alphas.
    const int sa = colour.a;
    // Destination alpha left after the source covers it, e.g. dst 255 under src 128 keeps 127, so
    // oa = 255.
    const int da = p[3] * (255 - sa) / 255;
    const int oa = sa + da;
    const uint8_t src[3] = {colour.r, colour.g, colour.b};
    for (int c = 0; c < 3; ++c) {
        // Colours are averaged by alpha weight and rounded, undoing the straight-alpha weighting.
        p[c] = uint8_t((src[c] * sa + p[c] * da + oa / 2) / oa);
    }
    p[3] = uint8_t(oa);
    return *this;
}

Picture& Picture::Over(int32_t x, int32_t y, int32_t w, int32_t h, Colour colour)
{
    int32_t x0, x1, y0, y1;
    Clip(x, w, width, x0, x1);
    Clip(y, h, height, y0, y1);
    for (int32_t py = y0; py < y1; ++py) {
        for (int32_t px = x0; px < x1; ++px) {
            Over(px, py, colour);
        }
    }
    return *this;
}

Picture& Picture::Draw(const Picture& other, int32_t x, int32_t y)
{
    for (int32_t py = 0; py < other.height; ++py) {
        for (int32_t px = 0; px < other.width; ++px) {
            // Every source pixel is blended, and At returns transparent black for none of these
            // in-range coordinates; transparent ones are skipped by Over.
            Over(x + px, y + py, other.At(px, py));
        }
    }
    return *this;
}

Picture& Picture::RoundCorners(int32_t radius)
{
    // The radius is capped so opposite corners never overlap; zero or negative leaves the picture
    // unchanged, since cx stays 0 everywhere.
    radius = std::min({radius, width / 2, height / 2});
    for (int32_t py = 0; py < height; ++py) {
        for (int32_t px = 0; px < width; ++px) {
            // Distance into the corner square, measured from the circle's centre.
            const int32_t cx = px < radius ? radius - px : px >= width - radius ? px - (width - radius - 1) : 0;
            const int32_t cy = py < radius ? radius - py : py >= height - radius ? py - (height - radius - 1) : 0;
            if (cx == 0 || cy == 0) {
                continue;
            }
            // Coverage of the pixel by the circle, sampled 4 x 4.
            int inside = 0;
            for (int sy = 0; sy < 4; ++sy) {
                for (int sx = 0; sx < 4; ++sx) {
                    // Sub-sample positions at 1/8, 3/8, 5/8 and 7/8 of the pixel: with radius 4
                    // the corner pixel has cx = cy = 4, its nearest sample lies at 3.125² · 2 ≈
                    // 19.5 > 16, so it becomes fully transparent.
                    const double dx = cx - 0.5 + (sx + 0.5) / 4 - 0.5;
                    const double dy = cy - 0.5 + (sy + 0.5) / 4 - 0.5;
                    inside += dx * dx + dy * dy <= double(radius) * radius ? 1 : 0;
                }
            }
            uint8_t* p = Pixel(px, py);
            // Existing alpha is scaled by coverage, so already transparent pixels stay so.
            p[3] = uint8_t(p[3] * inside / 16);
        }
    }
    return *this;
}

PngImage Picture::Png() const
{
    PngImage png;
    png.width = uint32_t(width);
    png.height = uint32_t(height);
    const bool opaque = Opaque();
    // Type 2 drops alpha, so each pixel contributes three samples instead of four.
    png.colourType = opaque ? 2 : 6;
    const size_t channels = opaque ? 3 : 4;
    png.samples.resize(rgba.size() / 4 * channels);
    uint16_t* out = png.samples.data();
    for (size_t i = 0; i < rgba.size(); i += 4, out += channels) {
        for (size_t k = 0; k < channels; ++k) {
            // Bytes are widened to 16-bit samples without rescaling, so values stay 0..255.
            out[k] = rgba[i + k];
        }
    }
    return png;
}

std::string Picture::BmpRows() const
{
    std::string rows;
    rows.reserve(rgba.size() / 4 * 3);
    for (size_t i = 0; i < rgba.size(); i += 4) {
        // No row padding is added here; each pixel becomes three bytes in B, G, R order.
        rows += {char(rgba[i + 2]), char(rgba[i + 1]), char(rgba[i])};
    }
    return rows;
}

std::string Picture::Plane(int channel) const
{
    std::string plane;
    plane.reserve(rgba.size() / 4);
    // Picks every fourth byte starting at the channel's offset within the pixel.
    for (size_t i = size_t(channel); i < rgba.size(); i += 4) {
        plane += char(rgba[i]);
    }
    return plane;
}

std::string EncodeLayeredPsd(int32_t width, int32_t height, const std::vector<PictureLayer>& layers)
{
    PsdFile file;
    file.width = width;
    file.height = height;
    // The composite starts transparent black and each layer is drawn over it in order, so later
    // layers cover earlier ones.
    Picture composite(width, height);
    for (const PictureLayer& source : layers) {
        if (source.picture.Empty()) {
            throw std::invalid_argument("a layer without pixels: " + source.name);
        }
        composite.Draw(source.picture, source.x, source.y);
        PsdLayer layer;
        layer.left = source.x;
        layer.top = source.y;
        layer.right = source.x + source.picture.Width();
        layer.bottom = source.y + source.picture.Height();
        // Copies all five bytes, the four-letter key and its terminator.
        std::copy(source.key, source.key + 5, layer.key);
        layer.opacity = source.opacity;
        layer.name = source.name;
        layer.packBits = true;
        // Alpha goes first with id -1, taken from plane 3; ids 0, 1, 2 carry red, green and blue.
        const int16_t ids[4] = {-1, 0, 1, 2};
        const int planes[4] = {3, 0, 1, 2};
        for (int c = 0; c < 4; ++c) {
            layer.channels.push_back({ids[c], source.picture.Plane(planes[c])});
        }
        file.layers.push_back(layer);
    }
    for (int c = 0; c < 4; ++c) {
        // The composite's planes are written red, green, blue, alpha.
        file.composite.push_back(composite.Plane(c));
    }
    file.compositePackBits = true;
    return EncodePsd(file);
}

}  // namespace fixtures
