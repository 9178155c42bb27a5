#pragma once

class cScreen;

// The status meter panel over the message window: two meters kept in script variables, in a
// detailed and a compact variant the player switches by clicking it. Built on first use of
// Instance; lives until exit.
class cCustomBox {
public:
    virtual ~cCustomBox() = default;

    // Reads the meters, writes the variables derived from them and redraws the panels.
    virtual bool Update() = 0;
    // A click on the shown panel switches the variant; true when the click was taken.
    virtual bool HandleClick() = 0;
    // whole: the detailed panel whatever the state; else the shown one, when visible.
    virtual bool Draw(cScreen& screen, bool whole) = 0;
    virtual void SetVisible(bool visible) = 0;

    static cCustomBox* Instance();

    class impl;
};
