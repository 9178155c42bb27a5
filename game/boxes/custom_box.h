#pragma once
#include <memory>

class cScreen;

// The status meter panel over the message window: two meters kept in script variables, in a
// detailed and a compact variant the player switches by clicking it. Its pictures come from the
// layout files "sys_if_meter.mng" (detailed) and "sys_if_meter2.mng" (compact), read when the
// box is built; a missing picture draws nothing. Built on first use of Instance; lives until
// exit. Main thread only.
class cCustomBox {
public:
    virtual ~cCustomBox() = default;

    // Reads the meters (limited to 0..100 and written back), writes the variables derived from
    // them, and redraws the panels when a meter or the purple switch changed. True.
    virtual bool Update() = 0;
    // A click on the shown panel switches the variant; true when the click was taken.
    virtual bool HandleClick() = 0;
    // whole: the detailed panel whatever the state; else the shown one, when visible. True.
    virtual bool Draw(cScreen& screen, bool whole) = 0;
    virtual void SetVisible(bool visible) = 0;

    static cCustomBox* Instance();
    // A separate box reading the layout files now; for tests.
    static std::unique_ptr<cCustomBox> Create();
    // Tests: Instance answers with box until this is called with nullptr, so a test's box reads
    // its own game's layout files, whichever game built the shared one. The caller keeps
    // ownership and keeps the box alive while it is installed.
    static void InstallForTest(cCustomBox* box);

    class impl;
};
