#include "graphics/screen.h"

#include "foundation/system.h"
#include "foundation/timer.h"
#include "foundation/window.h"
#include "graphics/raster/pixel_math.h"
#include "graphics/raster/surface.h"
#include "graphics/screen_transitions.h"
#include "graphics/sprite.h"
#include "platform/clock.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

cScreen::WindowSource presentWindow = nullptr;

// Paced presentations keep at least this many milliseconds between frames.
constexpr uint32_t kFrameInterval = 62;

// Built by the first presentation.
cTimer& PacingStopwatch()
{
    static cTimer stopwatch;
    return stopwatch;
}

size_t ByteSize(const cImage& image)
{
    return static_cast<size_t>(std::max(image.GetByteSize(), 0));
}

// The inputs of a transition must cover the destination byte for byte.
bool SameBytes(const cImage& destination, const cImage& source)
{
    return source.GetPixels() && ByteSize(source) == ByteSize(destination);
}

}  // namespace

class cScreenRegion::impl {
public:
    explicit impl(cScreen& owner) : owner(owner) {}
    cScreen& owner;
    std::vector<cRect> rectangles;
};

cScreenRegion::cScreenRegion(cScreen& owner) : state(new impl(owner)) {}

cScreenRegion::~cScreenRegion() = default;

void cScreenRegion::Clear()
{
    state->rectangles.clear();
}

void cScreenRegion::Add(const cRect& rect)
{
    state->rectangles.push_back(rect);
}

bool cScreenRegion::CopyFrom(cScreen& source)
{
    for (const cRect& r : state->rectangles) {
        state->owner.DrawPart(source, r.x, r.y, r.w, r.h, r.x, r.y);
    }
    return true;
}

cScreen& cScreen::Instance()
{
    static cScreen screen;
    return screen;
}

cScreen& cScreen::BackInstance()
{
    static cScreen screen;
    return screen;
}

cScreen& cScreen::WorkInstance()
{
    static cScreen screen;
    return screen;
}

const cScreen::cBitmapInfo& cScreen::GetBitmapInfo()
{
    static const cBitmapInfo info = [] {
        cBitmapInfo header{};
        header.size = sizeof(cBitmapInfo);
        header.width = cSystem::Instance().GetScreenSizeW();
        header.height = -cSystem::Instance().GetScreenSizeH();
        header.planes = 1;
        header.bitCount = 24;
        return header;
    }();
    return info;
}

void cScreen::SetPresentWindow(WindowSource source)
{
    presentWindow = source;
}

cScreen::cScreen() : region(*this)
{
    const cBitmapInfo& info = GetBitmapInfo();
    Create(3, info.width, -info.height);
}

cScreen::~cScreen() = default;

bool cScreen::Copy(const cImage& source)
{
    if (!GetPixels() || !SameBytes(*this, source)) {
        return false;
    }
    std::memmove(GetPixels(), source.GetPixels(), ByteSize(*this));
    return true;
}

bool cScreen::Present(bool paced)
{
    cWindow* window = presentWindow ? presentWindow() : nullptr;
    platform::WindowId hwnd = window ? window->GetHandle().Get() : 0;
    if (hwnd == 0) {
        return false;
    }
    cTimer& stopwatch = PacingStopwatch();
    uint32_t wait = 0;
    if (paced) {
        wait = std::max(kFrameInterval - std::min(stopwatch.GetElapsed(), kFrameInterval), uint32_t{1});
    }
    platform::Sleep(wait);
    stopwatch.Restart();
    platform::DeviceContext context = platform::GetDC(hwnd);
    if (!context) {
        return false;
    }
    DrawToDC(context);
    return true;
}

bool cScreen::DrawToDC(platform::DeviceContext context)
{
    if (!context || !GetPixels() || GetChannels() != 3) {
        return false;
    }
    // Straight into the window's own picture, and only what changed is painted: a frame that
    // stands still costs one pass over its bytes.
    platform::FrameSurface surface;
    if (platform::BeginFrame(context, GetWidth(), GetHeight(), surface)) {
        cRect changed = WriteChangedPixels(surface.pixels, surface.stride, GetPixels(), int64_t{GetWidth()} * 3,
                                           GetWidth(), GetHeight());
        platform::EndFrame(context, changed.x, changed.y, changed.w, changed.h);
    }
    return true;
}

bool cScreen::MakeGrey()
{
    uint8_t* p = GetPixels();
    if (!p || GetWidth() * GetHeight() == 0 || GetChannels() != 3) {
        return false;
    }
    uint8_t* end = p + ByteSize(*this);
    for (; p != end; p += 3) {
        uint8_t grey = static_cast<uint8_t>(ColorToGrey(p[2], p[1], p[0]));
        p[0] = p[1] = p[2] = grey;
    }
    return true;
}

bool cScreen::LoadRuleImage(const char* fileName)
{
    cSpritePlain picture;
    return picture.Load(fileName) && SetRuleImage(picture);
}

bool cScreen::SetRuleImage(cSprite& picture)
{
    cCanvas grey;
    grey.Create(1, GetWidth(), GetHeight());
    grey.DrawOffset(picture, 0, 0);
    DrawOffset(grey, 0, 0);
    return true;
}

bool cScreen::CrossFade(const cScreen& from, const cScreen& to, int a)
{
    if (a <= 0) {
        return Copy(from);
    }
    if (a >= 255) {
        return Copy(to);
    }
    if (!GetPixels() || !SameBytes(*this, from) || !SameBytes(*this, to)) {
        return false;
    }
    CrossFadeBytes(GetPixels(), from.GetPixels(), to.GetPixels(), ByteSize(*this), a);
    return true;
}

bool cScreen::WipeHard(const cScreen& from, const cScreen& to, const cScreen& rule, int a)
{
    if (a <= 0) {
        return Copy(from);
    }
    if (a >= 255) {
        return Copy(to);
    }
    if (!GetPixels() || !SameBytes(*this, from) || !SameBytes(*this, to) || !SameBytes(*this, rule)) {
        return false;
    }
    WipeHardBytes(GetPixels(), from.GetPixels(), to.GetPixels(), rule.GetPixels(), ByteSize(*this), a,
                  cSystem::Instance().GetEnableMMX());
    return true;
}

bool cScreen::WipeSoft(const cScreen& from, const cScreen& to, const cScreen& rule, int a)
{
    if (a <= 0) {
        return true;
    }
    if (a > 254) {
        return Copy(to);
    }
    if (!GetPixels() || !SameBytes(*this, from) || !SameBytes(*this, to) || !SameBytes(*this, rule)) {
        return false;
    }
    WipeSoftBytes(GetPixels(), from.GetPixels(), to.GetPixels(), rule.GetPixels(), ByteSize(*this), a,
                  cSystem::Instance().GetEnableMMX());
    return true;
}
