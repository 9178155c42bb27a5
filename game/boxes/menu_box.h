#pragma once
#include <string>
#include <vector>

class cScreen;

// The image menu: a layout file's picture (IMAGE BASE) whose hot spots are the choices; only the
// spots the choice lines name are shown, each with its focus look swinging back and forth.
// Built on first use of Instance; lives until exit. Main thread only.
class cMenuBox {
public:
    virtual ~cMenuBox() = default;

    virtual bool DrawImage(cScreen& screen) = 0;
    virtual bool DrawSpots(cScreen& screen) = 0;
    // The hovered spot's choice number, or null. LEFT and UP move the pointer onto the previous
    // shown spot, RIGHT and DOWN onto the next, hovered from the next frame's poll on. The text
    // lives until the spots change.
    virtual const char* Input() = 0;
    // lines: "spot\tnumber"; the layout file named fileName (a missing one gives an empty menu).
    // False for no lines.
    virtual bool Setup(const std::vector<std::string>& lines, const char* fileName) = 0;
    virtual void Clear() = 0;

    static cMenuBox* Instance();

    class impl;
};
