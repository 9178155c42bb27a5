#pragma once
#include <string>
#include <vector>

class cScreen;

// The choice box: one row per choice, the row under the pointer highlighted, UP and DOWN moving
// the highlight. Built on first use of Instance; lives until exit.
class cSelectBox {
public:
    virtual ~cSelectBox() = default;

    virtual bool Draw(cScreen& screen) = 0;
    // The label of the row under the pointer after this frame's UP or DOWN, or null. The text
    // lives until the rows change.
    virtual const char* Input() = 0;
    // lines: "text\tnumber"; false for no lines or an unreadable layout file.
    virtual bool Setup(const std::vector<std::string>& lines) = 0;
    virtual void Clear() = 0;

    static cSelectBox* Instance();

    class impl;
};
