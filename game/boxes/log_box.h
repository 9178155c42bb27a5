#pragma once
#include "game/program/command.h"

class cScreen;

// The backlog screen: four backlog entries at a time with a scroll bar, paging, dragging and
// voice replay. The backlog loop opens it, feeds it each frame's command, draws it and closes it.
// Built on first use of Instance; lives until exit. Main thread only.
//
// Files: "sys_if_log.mng" (IMAGE BASE; RECT FACE0..FACE3, TEXT0..TEXT3 and BAR; spots "UP",
// "DOWN" and any others), "sys_if_log_face.mng" (an IMAGE per face key: "ETC" or the first two
// bytes of a voice name) and "sys_if_log_cur.png" (the cursor on the bar).
class cLogBox {
public:
    virtual ~cLogBox() = default;

    // Draws the base onto screen, which the loop copies behind every frame. Starts at the
    // newest entries; false when the bar is not taller than its cursor.
    virtual bool Open(cScreen& screen) = 0;
    virtual void Close() = 0;
    // The four entries' names and lines, faces, buttons and the cursor. True.
    virtual bool Draw(cScreen& screen) = 0;
    // CLICK on "UP" or "DOWN" pages, on a face replays its voice; PAGEUP and PAGEDOWN page;
    // the left button held on the bar drags.
    virtual void Input(CommandId command) = 0;

    static cLogBox* Instance();

    class impl;
};
