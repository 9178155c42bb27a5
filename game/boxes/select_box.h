#pragma once
#include <string>
#include <vector>

class cScreen;

// The choice box: one row per choice in a frame from "sys_if_select.mng" (IMAGE BASE<n> and
// RECT TEXT<n> for n choices) narrowed to the longest choice, the row under the pointer
// highlighted, UP and DOWN moving the highlight by moving the pointer. Built on first use of
// Instance; lives until exit. Main thread only.
class cSelectBox {
public:
    virtual ~cSelectBox() = default;

    virtual bool Draw(cScreen& screen) = 0;
    // The label of the row under the pointer where this frame's input poll saw it, or null. UP
    // and DOWN move the pointer onto the previous or next row (wrapping), which the next frame's
    // poll reads. The text lives until the rows change.
    virtual const char* Input() = 0;
    // lines: "text\tnumber", the text shown up to its first space, the number the row's label.
    // False for no lines or an unreadable layout file.
    virtual bool Setup(const std::vector<std::string>& lines) = 0;
    virtual void Clear() = 0;

    static cSelectBox* Instance();

    class impl;
};
