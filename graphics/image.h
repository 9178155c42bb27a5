#pragma once
#include "foundation/smart_ptr.h"

#include <cstdint>
#include <string>
#include <vector>

// How an image is composited onto another. One byte: any value can travel in it, and the raster
// operations refuse the codes that name no mode (5, and 16 and above).
enum BlendMode : uint8_t {
    kBlendNone = 0,  // not drawn; drawing reports success
    kBlendNormal = 1,
    kBlendAdd = 2,
    kBlendSubtract = 3,
    kBlendMultiply = 4,
    // 5 is no mode: drawing with it reports failure.
    kBlendScreen = 6,
    kBlendSoftLight = 7,  // product form
    kBlendDodge = 8,
    kBlendBurn = 9,
    kBlendDarken = 10,
    kBlendLighten = 11,
    kBlendDifference = 12,
    kBlendExclusion = 13,
    kBlendHardLight = 14,
    kBlendSoftLightScreen = 15,  // screen-and-multiply form of the same curve as 7
};

// Whether a code names a blend mode (1 to 4, 6 to 15), as opposed to "not drawn" or none.
inline bool IsBlendModeCode(uint8_t code)
{
    return code >= kBlendNormal && code <= kBlendSoftLightScreen && code != 5;
}

// A colour argument, red first. Images store it reversed: blue, green, red.
struct RgbColor {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
};

struct cRect {
    cRect() = default;
    cRect(int32_t x, int32_t y, int32_t w, int32_t h) : x(x), y(y), w(w), h(h) {}
    int32_t x = 0;
    int32_t y = 0;
    int32_t w = 0;
    int32_t h = 0;
};

// The smallest rectangle holding both; a rectangle without area adds nothing.
cRect UnionRect(const cRect& a, const cRect& b);

class cImage;

// Anything that can be drawn: yields the image to draw at this moment.
class cSprite {
public:
    virtual ~cSprite() = default;
    virtual cImage& GetImage() = 0;
};

// An image of 1 to 4 one-byte channels, rows top-down with no padding (stride = width x channels).
// Pixel bytes: 1 grey; 2 alpha, grey; 3 blue, green, red; 4 alpha, blue, green, red (255 opaque).
// Copies and assignments share the whole state (pixels, size, position, opacity, blend mode,
// title, text); Create, Reset and DeepCopy give this holder a state of its own.
class cImage : public cSprite {
public:
    // The most pixel bytes one image may hold: far beyond any picture of a game (a scrolling
    // background 1,000 pixels wide and 100,000 high holds a tenth of it), and small enough that
    // every byte count and offset inside an image fits 32 bits.
    static constexpr int64_t kMaxByteSize = int64_t{1} << 29;

    // Whether Create accepts the shape: 1 to 4 channels, sizes from 0, and at most kMaxByteSize
    // pixel bytes.
    static bool IsShapeAllowed(int64_t channels, int64_t width, int64_t height);

    cImage();
    cImage(const cImage& other);
    cImage& operator=(const cImage& other);
    ~cImage() override;

    cImage& GetImage() override { return *this; }

    // New state with zero-filled pixels. A shape IsShapeAllowed refuses gives false with an
    // empty state; a zero size keeps the three values but gives no pixels (false as well).
    bool Create(int32_t channels, int32_t width, int32_t height);
    void Reset();
    // Own copy of the source's pixels; the other fields take their defaults. From the image
    // itself it changes nothing and reports true.
    bool DeepCopy(const cImage& source);
    void Clear();

    void SetPosition(int32_t x, int32_t y);
    void SetOpacity(int32_t opacity);
    void SetTitle(const std::string& title);
    void SetText(const std::string& text);
    void SetBlendMode(BlendMode mode);

    int32_t GetChannels() const;
    int32_t GetWidth() const;
    int32_t GetHeight() const;
    int32_t GetByteSize() const;
    int32_t GetX() const;
    int32_t GetY() const;
    int32_t GetOpacity() const;
    const char* GetTitle() const;
    const char* GetText() const;
    BlendMode GetBlendMode() const;

    // Null when the image has no pixels. The writable forms count as writing every pixel (see
    // TakeWritten); readers of an image that is not const reach the read-only ones through a
    // const reference.
    uint8_t* GetPixels();
    const uint8_t* GetPixels() const;
    // No bounds check: callers keep (x, y) inside the image.
    uint8_t* GetPixelAt(int32_t x, int32_t y);
    const uint8_t* GetPixelAt(int32_t x, int32_t y) const;
    // The pixel at (x, y), for writing only inside the w x h rectangle there: drawing operations
    // say where they write, so that a screen shows and copies again only what changed.
    uint8_t* GetPixelsToWrite(int32_t x, int32_t y, int32_t w, int32_t h);

    // The part of the pixels written since the last call (all of them for a new state), and
    // starts over. Shared by copies, as the pixels are; one reader at a time makes sense.
    cRect TakeWritten();
    // Changes with every write of the pixels; two states never share a value.
    uint64_t GetVersion() const;

private:
    class impl;
    smart_ptr<impl> state;
};

// The frames of an animation or the layers of a layered file. fps 0 means per-frame delays.
struct cImageList {
    std::vector<cImage> frames;
    int32_t fps = 0;
    uint8_t loop = 0;
    uint8_t pingpong = 0;
};
