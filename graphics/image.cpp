/*
 * Keeps an image's pixels and layer attributes in one impl, and records the region written since
 * the last TakeWritten along with a version stamp that changes on every write. Every writable
 * pixel accessor counts as a write, of the whole image or, for GetPixelsToWrite, of the asked
 * rectangle, whether or not any byte changes. Reset and Create swap in a fresh impl, so they also
 * return position, opacity, title, text and blend mode to their defaults.
 */
#include "graphics/image.h"

#include "foundation/buf.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstring>
#include <utility>

namespace {

uint64_t NextVersion()
{
    // One counter for every image, starting at 1, so no two stamps are equal.
    static uint64_t last = 0;
    return ++last;
}

}  // namespace

cRect UnionRect(const cRect& a, const cRect& b)
{
    // A side with w or h at most 0 is ignored, and two such give an empty cRect. Edges are found
    // in 64 bits with sizes capped: x 0 and x 2e9, both w 2e9, give w INT32_MAX.
    if (a.w <= 0 || a.h <= 0) {
        return b.w > 0 && b.h > 0 ? b : cRect();
    }
    if (b.w <= 0 || b.h <= 0) {
        return a;
    }
    const int64_t left = std::min(a.x, b.x);
    const int64_t top = std::min(a.y, b.y);
    const int64_t right = std::max(int64_t{a.x} + a.w, int64_t{b.x} + b.w);
    const int64_t bottom = std::max(int64_t{a.y} + a.h, int64_t{b.y} + b.h);
    return cRect(int32_t(left), int32_t(top), int32_t(std::min<int64_t>(right - left, INT32_MAX)),
                 int32_t(std::min<int64_t>(bottom - top, INT32_MAX)));
}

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
    cRect written;  // since TakeWritten
    uint64_t version = NextVersion();

    uint8_t* Data() const { return static_cast<uint8_t*>(pixels.GetData()); }

    void NoteWritten(const cRect& part)
    {
        // Clips the part to the image; a part wholly outside adds nothing yet still advances the
        // version. E.g. (-5, 2, 10, 3) on 8 x 8 adds (0, 2, 5, 3).
        const int32_t left = std::max(part.x, 0);
        const int32_t top = std::max(part.y, 0);
        const int64_t right = std::min(int64_t{part.x} + part.w, int64_t{width});
        const int64_t bottom = std::min(int64_t{part.y} + part.h, int64_t{height});
        if (right > left && bottom > top) {
            written = UnionRect(written, cRect(left, top, int32_t(right - left), int32_t(bottom - top)));
        }
        version = NextVersion();
    }
    void NoteAllWritten() { NoteWritten(cRect(0, 0, width, height)); }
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
    // Compared by division so the product cannot overflow; a zero width or height always passes.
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
    // Zero bytes fails after the shape is stored: Create(1, 0, 5) leaves width 0, height 5 and no
    // pixels.
    if (bytes == 0) {
        return false;
    }
    s->NoteAllWritten();
    return s->pixels.Allocate(uint32_t(bytes));
}

void cImage::Reset() { state.Reset(new impl); }

bool cImage::DeepCopy(const cImage& source)
{
    if (&source == this) {
        return true;
    }
    Reset();
    // Only shape and pixels are copied; Create leaves the other attributes at their defaults.
    if (!Create(source.GetChannels(), source.GetWidth(), source.GetHeight())) {
        return false;
    }
    const uint8_t* from = source.GetPixels();
    // A source with a shape but no pixels leaves this image reset.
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
        // GetPixels above advances the version even when there are no pixels to zero.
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

uint8_t* cImage::GetPixels()
{
    // Handing out writable pixels counts as writing all of them, since later changes cannot be
    // seen here.
    state->NoteAllWritten();
    return state->Data();
}

const uint8_t* cImage::GetPixels() const { return state->Data(); }

uint8_t* cImage::GetPixelAt(int32_t x, int32_t y)
{
    state->NoteAllWritten();
    return const_cast<uint8_t*>(std::as_const(*this).GetPixelAt(x, y));
}

const uint8_t* cImage::GetPixelAt(int32_t x, int32_t y) const
{
    const impl* s = state.Get();
    const uint8_t* p = s->Data();
    if (!p) {
        return nullptr;
    }
    // Coordinates are taken as inside the image: 3 channels, width 10 and (2, 1) give byte 36.
    return p + ptrdiff_t(s->channels) * (ptrdiff_t(x) + ptrdiff_t(y) * s->width);
}

uint8_t* cImage::GetPixelsToWrite(int32_t x, int32_t y, int32_t w, int32_t h)
{
    // Only this rectangle, clipped, joins the written region.
    state->NoteWritten(cRect(x, y, w, h));
    return const_cast<uint8_t*>(std::as_const(*this).GetPixelAt(x, y));
}

cRect cImage::TakeWritten()
{
    // The version is left as it is.
    cRect part = state->written;
    state->written = cRect();
    return part;
}

uint64_t cImage::GetVersion() const { return state->version; }
