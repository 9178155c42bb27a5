#include "graphics/image.h"

#include "foundation/buf.h"

#include <cstddef>
#include <cstring>

class cImage::impl {
public:
    int32_t channels = 0;
    int32_t width = 0;
    int32_t height = 0;
    cBuf pixels;
    int32_t x = 0;
    int32_t y = 0;
    int32_t opacity = 255;
    std::string title;
    std::string text;
    BlendMode blendMode = kBlendNormal;

    uint8_t* Data() const { return static_cast<uint8_t*>(pixels.GetData()); }
};

cImage::cImage() : state(new impl) {}
cImage::cImage(const cImage& other) = default;
cImage& cImage::operator=(const cImage& other) = default;
cImage::~cImage() = default;

bool cImage::IsShapeAllowed(int64_t channels, int64_t width, int64_t height)
{
    if (channels < 1 || channels > 4 || width < 0 || height < 0 || width > kMaxByteSize ||
        height > kMaxByteSize) {
        return false;
    }
    return width == 0 || height == 0 || channels * width <= kMaxByteSize / height;
}

bool cImage::Create(int32_t channels, int32_t width, int32_t height)
{
    Reset();
    if (!IsShapeAllowed(channels, width, height)) {
        return false;
    }
    impl* s = state.Get();
    s->channels = channels;
    s->width = width;
    s->height = height;
    const uint64_t bytes = uint64_t(channels) * uint64_t(width) * uint64_t(height);
    if (bytes == 0) {
        return false;
    }
    return s->pixels.Allocate(uint32_t(bytes));
}

void cImage::Reset() { state.Reset(new impl); }

bool cImage::DeepCopy(const cImage& source)
{
    if (&source == this) {
        return true;
    }
    Reset();
    if (!Create(source.GetChannels(), source.GetWidth(), source.GetHeight())) {
        return false;
    }
    const uint8_t* from = source.GetPixels();
    if (!from) {
        Reset();
        return false;
    }
    std::memcpy(GetPixels(), from, size_t(GetByteSize()));
    return true;
}

void cImage::Clear()
{
    if (uint8_t* p = GetPixels()) {
        std::memset(p, 0, state->pixels.GetSize());
    }
}

void cImage::SetPosition(int32_t x, int32_t y)
{
    state->x = x;
    state->y = y;
}

void cImage::SetOpacity(int32_t opacity) { state->opacity = opacity; }
void cImage::SetTitle(const std::string& title) { state->title = title; }
void cImage::SetText(const std::string& text) { state->text = text; }
void cImage::SetBlendMode(BlendMode mode) { state->blendMode = mode; }

int32_t cImage::GetChannels() const { return state->channels; }
int32_t cImage::GetWidth() const { return state->width; }
int32_t cImage::GetHeight() const { return state->height; }
// Create caps the byte count, so the product fits.
int32_t cImage::GetByteSize() const
{
    return state->channels * state->width * state->height;
}
int32_t cImage::GetX() const { return state->x; }
int32_t cImage::GetY() const { return state->y; }
int32_t cImage::GetOpacity() const { return state->opacity; }
const char* cImage::GetTitle() const { return state->title.c_str(); }
const char* cImage::GetText() const { return state->text.c_str(); }
BlendMode cImage::GetBlendMode() const { return state->blendMode; }

uint8_t* cImage::GetPixels() { return state->Data(); }
const uint8_t* cImage::GetPixels() const { return state->Data(); }

uint8_t* cImage::GetPixelAt(int32_t x, int32_t y)
{
    uint8_t* p = state->Data();
    if (!p) {
        return nullptr;
    }
    const impl* s = state.Get();
    return p + ptrdiff_t(s->channels) * (ptrdiff_t(x) + ptrdiff_t(y) * s->width);
}

const uint8_t* cImage::GetPixelAt(int32_t x, int32_t y) const
{
    return const_cast<cImage*>(this)->GetPixelAt(x, y);
}
