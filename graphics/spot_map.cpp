/*
 * Keeps the hot spots of one screen in a std::map keyed by name, with an iterator to the current
 * spot and a pinned flag that drawing, hovering and focus all share. Add builds spots part by
 * part. GetHovered and IsHovered set the current spot from the installed pointer. FocusNext,
 * FocusPrev and SetFocus set it in name order and move the pointer onto it. Draw and DrawHelp read
 * the current spot and the pinned flag to pick each spot's look and decide whether a label shows.
 * The pointer is one process-wide object, so every map reads the same one.
 */
#include "graphics/spot_map.h"

#include "foundation/str_util.h"
#include "graphics/canvas.h"
#include "graphics/raster/blt.h"
#include "graphics/sprite.h"

#include <algorithm>
#include <map>
#include <string>

namespace {

// Shared by every spot map and set only through SetPointer; while it is null, hovering finds
// nothing and MovePointerToCurrent returns early.
cSpotMap::cPointer* gPointer = nullptr;

// Whether a client point lies on the image: anywhere in its rectangle for 1 or 3 channels, where
// the alpha byte (first of each pixel) is not zero for 2 or 4.
bool Hits(const cImage& image, int x, int y)
{
    if (!IsImageReady(image)) {
        return false;
    }
    // The differences are taken in 64 bits, so a point far from a position near the int limits
    // cannot overflow before the bounds test.
    const int64_t dx = int64_t(x) - image.GetX();
    const int64_t dy = int64_t(y) - image.GetY();
    if (dx < 0 || dy < 0 || dx >= image.GetWidth() || dy >= image.GetHeight()) {
        return false;
    }
    switch (image.GetChannels()) {
    case 1: case 3: return true;
    // A pixel whose first byte is zero misses, so a shape with transparent corners hits only
    // inside its drawn part.
    case 2: case 4: return image.GetPixelAt(int32_t(dx), int32_t(dy))[0] != 0;
    default: return false;
    }
}

enum Part { kMask, kLabel, kEnable, kDisable, kFocus, kActive, kPartCount };
// Same order as Part, so Add turns an index into this table straight into the enum.
constexpr const char* kPartNames[kPartCount] = {"mask", "label", "enable", "disable", "focus", "active"};

}  // namespace

class cSpotMap::impl {
public:
    struct cSpot {
        cImage mask;
        cImage label;
        cSpriteAnime enable;
        cSpriteAnime disable;
        cSpriteAnime focus;
        cSpriteAnime active;
        bool visible = true;
        bool enabled = false;

        bool IsLive() const { return visible && enabled; }
        // The image the pointer aims at: the mask, or the normal look without one.
        cImage& Target() { return IsImageReady(mask) ? mask : enable.GetImage(); }
    };
    using Spots = std::map<std::string, cSpot>;

    Spots spots;
    // end() means no spot is current; Clear resets it because erasing every element would leave it
    // dangling.
    Spots::iterator current = spots.end();
    // Set by IsHovered and cleared by GetHovered; while it is set, drawing treats only the current
    // spot as enabled and pressed, and DrawHelp shows no label.
    bool pinned = false;

    cSpot* Find(const char* name)
    {
        if (!name) {
            return nullptr;
        }
        auto it = spots.find(name);
        return it == spots.end() ? nullptr : &it->second;
    }

    // Takes a pointer to a bool member, so one lookup serves both the visible and the enabled
    // flag; an unknown or null name changes nothing.
    void SetFlag(const char* name, bool cSpot::*flag, bool value)
    {
        if (cSpot* spot = Find(name)) {
            spot->*flag = value;
        }
    }

    void SetAll(bool cSpot::*flag, bool value)
    {
        for (auto& [name, spot] : spots) {
            spot.*flag = value;
        }
    }

    void MovePointerToCurrent()
    {
        if (current == spots.end() || !gPointer) {
            return;
        }
        const cImage& target = current->second.Target();
        // Aims at the middle of the target; Saturate keeps the 64-bit sum in int range. For
        // example, x 100 and width 41 give 120.
        gPointer->SetPos(Saturate(int64_t(target.GetX()) + target.GetWidth() / 2),
                         Saturate(int64_t(target.GetY()) + target.GetHeight() / 2));
    }

    void DrawSpot(cCanvas& canvas, Spots::iterator it);
};

void cSpotMap::SetPointer(cPointer* pointer) { gPointer = pointer; }

cSpotMap::cSpotMap() : m_impl(new impl) {}
cSpotMap::cSpotMap(const cSpotMap&) = default;
cSpotMap& cSpotMap::operator=(const cSpotMap&) = default;
cSpotMap::~cSpotMap() = default;

void cSpotMap::Clear()
{
    m_impl->spots.clear();
    m_impl->current = m_impl->spots.end();
}

void cSpotMap::Add(const char* spot, const char* part, const cImage& image)
{
    impl& s = *m_impl.Get();
    if (!spot) {
        return;
    }
    // Reset before the part is checked, so even an unknown part leaves no spot current.
    s.current = s.spots.end();
    // A null part matches no name, so the call returns without creating the spot.
    const auto* found = std::find_if(std::begin(kPartNames), std::end(kPartNames),
                                     [part](const char* name) { return part && StrEqualNoCase(part, name); });
    if (found == std::end(kPartNames)) {
        return;
    }
    // operator[] makes the spot on first use with its defaults: visible and disabled.
    impl::cSpot& target = s.spots[spot];
    switch (Part(found - std::begin(kPartNames))) {
    case kMask: target.mask = image; break;
    case kLabel: target.label = image; break;
    case kEnable: target.enable.AddFrame(image); break;
    case kDisable: target.disable.AddFrame(image); break;
    case kFocus: target.focus.AddFrame(image); break;
    case kActive: target.active.AddFrame(image); break;
    case kPartCount: break;
    }
}

void cSpotMap::impl::DrawSpot(cCanvas& canvas, Spots::iterator it)
{
    cSpot& spot = it->second;
    const bool isCurrent = it == current;
    // While pinned, only the current spot counts as enabled and pressed, so every other spot takes
    // its disabled look.
    const bool enabled = pinned ? isCurrent : spot.enabled;
    const bool pressed = pinned ? isCurrent : gPointer && gPointer->IsButtonDown();
    // Each look falls through when its image is not ready, so a disabled spot without a disable
    // look is drawn as if it were enabled.
    if (!enabled) {
        cImage& look = spot.disable.GetImage();
        if (IsImageReady(look)) {
            canvas.Draw(look);
            return;
        }
    }
    if (isCurrent) {
        if (pressed) {
            cImage& look = spot.active.GetImage();
            if (IsImageReady(look)) {
                canvas.Draw(look);
                return;
            }
        }
        cImage& look = spot.focus.GetImage();
        if (IsImageReady(look)) {
            canvas.Draw(look);
            return;
        }
    }
    canvas.Draw(spot.enable.GetImage());
}

void cSpotMap::Draw(cCanvas& canvas)
{
    impl& s = *m_impl.Get();
    for (auto it = s.spots.begin(); it != s.spots.end(); ++it) {
        if (it->second.visible) {
            s.DrawSpot(canvas, it);
        }
    }
}

void cSpotMap::DrawHelp(cCanvas& canvas)
{
    impl& s = *m_impl.Get();
    if (!s.pinned && s.current != s.spots.end() && IsImageReady(s.current->second.label)) {
        canvas.Draw(s.current->second.label);
    }
}

const char* cSpotMap::GetHovered()
{
    impl& s = *m_impl.Get();
    // Cleared before the search, so a miss or an absent pointer leaves no spot current.
    s.current = s.spots.end();
    s.pinned = false;
    if (!gPointer) {
        return nullptr;
    }
    const int x = gPointer->GetX();
    const int y = gPointer->GetY();
    for (auto it = s.spots.begin(); it != s.spots.end(); ++it) {
        impl::cSpot& spot = it->second;
        if (!spot.IsLive()) {
            continue;
        }
        // A spot without a mask is hit on the current frame of its enable look; a spot with a mask
        // is hit only on the mask.
        if ((!IsImageReady(spot.mask) && Hits(spot.enable.GetImage(), x, y)) || Hits(spot.mask, x, y)) {
            s.current = it;
            return it->first.c_str();
        }
    }
    return nullptr;
}

bool cSpotMap::IsHovered(const char* name)
{
    impl& s = *m_impl.Get();
    s.current = name ? s.spots.find(name) : s.spots.end();
    s.pinned = true;
    // Only the mask is tested, so a spot without one never reports hovered, though it still
    // becomes current and pinned.
    return s.current != s.spots.end() && gPointer &&
           Hits(s.current->second.mask, gPointer->GetX(), gPointer->GetY());
}

void cSpotMap::SetAnimation(const char* name, int32_t fps, bool pingpong)
{
    if (impl::cSpot* spot = m_impl->Find(name)) {
        spot->focus.SetFrameRate(fps);
        spot->focus.SetPlayMode(true, pingpong);
    }
}

void cSpotMap::Show(const char* name) { m_impl->SetFlag(name, &impl::cSpot::visible, true); }
void cSpotMap::Hide(const char* name) { m_impl->SetFlag(name, &impl::cSpot::visible, false); }
void cSpotMap::ShowAll() { m_impl->SetAll(&impl::cSpot::visible, true); }
void cSpotMap::HideAll() { m_impl->SetAll(&impl::cSpot::visible, false); }
void cSpotMap::Enable(const char* name) { m_impl->SetFlag(name, &impl::cSpot::enabled, true); }
void cSpotMap::Disable(const char* name) { m_impl->SetFlag(name, &impl::cSpot::enabled, false); }
void cSpotMap::EnableAll() { m_impl->SetAll(&impl::cSpot::enabled, true); }

void cSpotMap::FocusNext()
{
    impl& s = *m_impl.Get();
    if (s.spots.empty()) {
        return;
    }
    // Two walks: the spots after the current one, then all of them from the first, so the
    // current spot itself is taken last. From no current spot the first walk takes the first
    // live spot; without one there is nothing to focus.
    bool passed = s.current == s.spots.end();
    auto taken = s.spots.end();
    // Stops after the second walk even when nothing was taken. For example, with live A, B, C and
    // C current, the first walk passes C and ends, and the second takes A.
    for (int walk = 0; walk < 2 && taken == s.spots.end(); ++walk) {
        for (auto it = s.spots.begin(); it != s.spots.end(); ++it) {
            if (passed && it->second.IsLive()) {
                taken = it;
                break;
            }
            passed = passed || it == s.current;
        }
    }
    s.current = taken;
    s.MovePointerToCurrent();
}

void cSpotMap::FocusPrev()
{
    impl& s = *m_impl.Get();
    if (s.spots.empty()) {
        return;
    }
    // Starts as the last live spot, so the walk wraps around from the first one, and so that no
    // current spot takes the last live one; without one there is nothing to focus.
    auto candidate = s.spots.end();
    // With live A, B, C and B current, this loop leaves C and the loop below moves it to A; with A
    // current, the loop below never runs and C is kept.
    for (auto it = s.spots.begin(); it != s.spots.end(); ++it) {
        if (it->second.IsLive()) {
            candidate = it;
        }
    }
    for (auto it = s.spots.begin(); it != s.current; ++it) {
        if (it->second.IsLive()) {
            candidate = it;
        }
    }
    s.current = candidate;
    s.MovePointerToCurrent();
}

bool cSpotMap::SetFocus(const char* name)
{
    impl& s = *m_impl.Get();
    auto it = name ? s.spots.find(name) : s.spots.end();
    if (it == s.spots.end() || !it->second.IsLive()) {
        return false;
    }
    s.current = it;
    s.MovePointerToCurrent();
    return true;
}
