#pragma once
#include <string>
#include <vector>

class cScreen;

// The map: up to four places with icons and character animations on an indoor and an outdoor
// map, switched with its "SIDE" button. Built on first use of Instance; lives until exit.
class cMapBox {
public:
    virtual ~cMapBox() = default;

    virtual bool DrawBase(cScreen& screen) = 0;
    virtual bool DrawSpots(cScreen& screen) = 0;
    // The hovered spot's name after this frame's keys, or null. The text lives until the spots
    // change.
    virtual const char* Input() = 0;
    virtual bool ToggleSide() = 0;
    // lines: "side:place:character\tnumber"; false when nothing can be shown.
    virtual bool Setup(const std::vector<std::string>& lines) = 0;
    virtual void Clear() = 0;

    static cMapBox* Instance();

    class impl;
};
