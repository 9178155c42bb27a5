#pragma once
#include <string>
#include <vector>

class cScreen;

// The image menu: a layout file's picture whose hot spots are the choices. Built on first use of
// Instance; lives until exit.
class cMenuBox {
public:
    virtual ~cMenuBox() = default;

    virtual bool DrawImage(cScreen& screen) = 0;
    virtual bool DrawSpots(cScreen& screen) = 0;
    // The hovered choice's label after this frame's keys, or null. The text lives until the
    // spots change.
    virtual const char* Input() = 0;
    // lines: "spot\tnumber"; the layout file named fileName. False for no lines.
    virtual bool Setup(const std::vector<std::string>& lines, const char* fileName) = 0;
    virtual void Clear() = 0;

    static cMenuBox* Instance();

    class impl;
};
