#pragma once
#include "foundation/smart_ptr.h"

#include <cstdint>

class cCanvas;
class cImage;

// The named hot spots (buttons) of one interface screen. Each spot has a mask for hit testing, a
// help label, four looks (enable, disable, focus, active: animations whose frames are the images
// added under that part) and a visible and an enabled flag; a new spot is visible but disabled.
// Spots are kept in byte order of their names (unsigned bytes, a prefix first), which decides
// which of two overlapping spots is hovered and the order of the keyboard focus. Images keep
// their own positions, in client coordinates of the main window. Copies share one map.
// Main thread only.
class cSpotMap {
public:
    // The pointer as the game's event pump sees it. The game installs its own at start-up;
    // without one the pointer is nowhere: nothing is hovered and focusing moves nothing.
    class cPointer {
    public:
        virtual ~cPointer() = default;
        // Client coordinates sampled by the last frame's input poll.
        virtual int GetX() = 0;
        virtual int GetY() = 0;
        // The left button.
        virtual bool IsButtonDown() = 0;
        // Moves the pointer to a client point; the next poll reads it back.
        virtual void SetPos(int x, int y) = 0;
    };
    // Not owned: it must outlive every spot map operation. Null restores the absent pointer.
    static void SetPointer(cPointer* pointer);

    cSpotMap();
    // Defined beside the map's state: a copy made where that state's type is unknown would
    // instantiate a holder that frees it without running its destructor.
    cSpotMap(const cSpotMap&);
    cSpotMap& operator=(const cSpotMap&);
    ~cSpotMap();

    void Clear();
    // part is one of "mask", "label" (replace that image), "enable", "disable", "focus",
    // "active" (append a frame to that look), ASCII case ignored; the spot is made the first time
    // one of them is given. Shares the image. The current spot becomes none whatever the part.
    void Add(const char* spot, const char* part, const cImage& image);

    // Every visible spot in its look: disabled, focused, pressed or normal.
    void Draw(cCanvas& canvas);
    // The current spot's label, unless a spot is pinned.
    void DrawHelp(cCanvas& canvas);

    // The first visible, enabled spot in name order under the pointer, which becomes current;
    // null when none. Unpins. The name lives as long as the spot.
    const char* GetHovered();
    // Pins the spot (current, drawn pressed, every other one in its disabled look, no help)
    // until the next GetHovered; whether the pointer lies on its mask, flags not looked at.
    bool IsHovered(const char* name);

    // Frame rate and ping-pong of the spot's focus look, which then loops.
    void SetAnimation(const char* name, int32_t fps, bool pingpong);
    void Show(const char* name);
    void Hide(const char* name);
    void ShowAll();
    void HideAll();
    void Enable(const char* name);
    void Disable(const char* name);
    void EnableAll();

    // The focus moves to the next (previous) visible, enabled spot, wrapping around, and the
    // pointer onto its middle; from no current spot to the first (last) such spot. Hidden and
    // disabled spots are never focused: without a visible, enabled spot no spot is current and
    // the pointer stays.
    void FocusNext();
    void FocusPrev();
    // False, changing nothing, when the spot is absent, hidden or disabled.
    bool SetFocus(const char* name);

    class impl;

private:
    smart_ptr<impl> m_impl;
};
