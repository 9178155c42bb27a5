#pragma once
#include <string>
#include <vector>

class cScreen;

// The map: up to four places with icons and character animations on an indoor and an outdoor
// map, switched with its "SIDE" button. Its "QLOAD" button follows the game state, open or not.
// Built on first use of Instance; lives until exit. Main thread only.
//
// Files, by logical name: "map/屋内.mng" and "map/屋外.mng" (IMAGE BASE, RECT P0..P3 where the
// place icons go and C0..C3 where the characters stand, and the map's own spots such as "SIDE"
// and "QLOAD"); "map/icon/<place>.mng", frames titled by spot part ("mask", "enable", "focus",
// ...); "map/char/<character>.mng", an animation.
class cMapBox {
public:
    virtual ~cMapBox() = default;

    virtual bool DrawBase(cScreen& screen) = 0;
    virtual bool DrawSpots(cScreen& screen) = 0;
    // The spot hovered before this frame's keys, or null; the keys move the pointer, so their
    // spot is hovered from the next frame on. The text lives until the spots change.
    virtual const char* Input() = 0;
    // Shows the other map; false as Setup.
    virtual bool ToggleSide() = 0;
    // lines: "side:place:character\tnumber" with side "屋内" (indoor) or "屋外" (outdoor), the
    // character possibly empty. Opens on the indoor map. False for no lines, no place on either
    // side, or a place icon or character animation that cannot be read.
    virtual bool Setup(const std::vector<std::string>& lines) = 0;
    virtual void Clear() = 0;

    static cMapBox* Instance();

    class impl;
};
