/*
 * Keeps the three shared 24-bit screens, copies between them, composes transitions into them and
 * paints the display screen into the window. Copy and DrawToDC narrow their work by rectangles
 * gathered through CollectWritten: sinceCopy bounds what a repeated copy of the same image
 * restores, and unshown bounds what a presentation compares. The transitions check that every
 * input has this screen's byte size before touching bytes.
 */
#include "graphics/screen.h"

#include "foundation/system.h"
#include "foundation/timer.h"
#include "foundation/window.h"
#include "graphics/raster/pixel_math.h"
#include "graphics/raster/surface.h"
#include "graphics/screen_transitions.h"
#include "graphics/sprite.h"
#include "platform/media/clock.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

namespace {

// Null until SetPresentWindow is called; until then Present returns false.
cScreen::WindowSource presentWindow = nullptr;

// Paced presentations keep at least this many milliseconds between frames.
constexpr uint32_t kFrameInterval = 62;

// Built by the first presentation.
cTimer& PacingStopwatch()
{
    static cTimer stopwatch;
    return stopwatch;
}

// Clamps a negative byte size to 0, which the size_t cast would otherwise turn into a huge count.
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
    // In the order added, so where rectangles overlap the later one lands last; a duplicate is
    // drawn twice.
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
    // Computed once, at first use; a later change of the screen size in the settings does not
    // reach it.
    static const cBitmapInfo info = [] {
        cBitmapInfo header{};
        header.size = sizeof(cBitmapInfo);
        header.width = cSystem::Instance().GetScreenSizeW();
        // Stored negative, so the constructor negates it again: height 600 is kept as -600 and the
        // canvas gets 600 rows.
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

void cScreen::CollectWritten()
{
    // Both records take the same rectangle; each is emptied on its own, sinceCopy by Copy and
    // unshown by a presentation.
    const cRect written = TakeWritten();
    unshown = UnionRect(unshown, written);
    sinceCopy = UnionRect(sinceCopy, written);
}

bool cScreen::Copy(const cImage& source)
{
    const uint8_t* from = source.GetPixels();
    if (!std::as_const(*this).GetPixels() || !SameBytes(*this, source)) {
        return false;
    }
    if (from == std::as_const(*this).GetPixels()) {
        return true;
    }
    // Earlier writes are folded in first, so sinceCopy holds everything drawn over the last copied
    // image.
    CollectWritten();
    const int32_t width = GetWidth();
    // Same pointer and version as last time: the source is taken as unchanged and only sinceCopy
    // is restored; for example, a 10x4 rectangle copies four rows of 30 bytes.
    if (from == copiedPixels && source.GetVersion() == copiedVersion) {
        // Byte for byte, the rows of this screen's layout, whatever the source's.
        const size_t row = size_t(width) * 3;
        for (int32_t y = sinceCopy.y; y < sinceCopy.y + sinceCopy.h; ++y) {
            const size_t at = y * row + size_t(sinceCopy.x) * 3;
            std::memcpy(GetPixelsToWrite(sinceCopy.x, y, sinceCopy.w, 1), from + at, size_t(sinceCopy.w) * 3);
        }
    } else {
        // Otherwise all ByteSize bytes are copied in one block, since only the byte counts were
        // checked.
        std::memmove(GetPixelsToWrite(0, 0, width, GetHeight()), from, ByteSize(*this));
    }
    // The copy's own writes go into unshown; sinceCopy then restarts empty because this screen now
    // matches the source.
    CollectWritten();
    sinceCopy = cRect();
    copiedPixels = from;
    copiedVersion = source.GetVersion();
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
        // The wait is the rest of 62 ms since the last restart, and at least 1: 20 ms elapsed
        // waits 42, and 80 ms elapsed waits 1. An unpaced presentation waits 0.
        wait = std::max(kFrameInterval - std::min(stopwatch.GetElapsed(), kFrameInterval), uint32_t{1});
    }
    platform::Sleep(wait);
    // Restarted after the sleep, so the next interval counts from this presentation.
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
    const uint8_t* pixels = std::as_const(*this).GetPixels();
    if (!context || !pixels || GetChannels() != 3) {
        return false;
    }
    CollectWritten();
    // Straight into the window's own picture, and only what changed is painted. While the
    // picture still holds this screen's last presentation, only what was written since can
    // differ.
    const int32_t width = GetWidth();
    const int32_t height = GetHeight();
    platform::FrameSurface surface;
    // If BeginFrame fails, nothing is painted, unshown is kept for the next presentation, and true
    // is still returned.
    if (platform::BeginFrame(context, width, height, surface)) {
        // Any other context or stamp widens the area to the whole frame.
        const bool held = context == shownIn && surface.stamp == shownStamp;
        const cRect area = held ? unshown : cRect(0, 0, width, height);
        cRect changed;
        if (area.w > 0 && area.h > 0) {
            // Both pointers start at the area's corner, 4 bytes a pixel in the surface and 3 here:
            // area (10,5) at width 640 starts (5*640+10)*3 = 9630 bytes in. The offsets are
            // computed in 64 bits.
            changed = WriteChangedPixels(surface.pixels + int64_t{area.y} * surface.stride + int64_t{area.x} * 4,
                                         surface.stride, pixels + (int64_t{area.y} * width + area.x) * 3,
                                         int64_t{width} * 3, area.w, area.h);
            changed.x += area.x;
            changed.y += area.y;
        }
        platform::EndFrame(context, surface, changed.x, changed.y, changed.w, changed.h);
        shownIn = context;
        shownStamp = surface.stamp;
        unshown = cRect();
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
        // The bytes run blue, green, red, so they are handed to ColorToGrey reversed.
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
    // Unlike CrossFade and WipeHard, a <= 0 leaves this screen as it was instead of copying from;
    // a > 254 is the same upper end as theirs.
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
