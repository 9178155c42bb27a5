#pragma once
#include "game/command.h"

class cScreen;

// The backlog screen: four backlog entries at a time with a scroll bar, paging, dragging and
// voice replay. The backlog loop opens it, feeds it each frame's command, draws it and closes it.
// Built on first use of Instance; lives until exit.
class cLogBox {
public:
    virtual ~cLogBox() = default;

    // Starts at the newest entries; false when the bar is not taller than its cursor.
    virtual bool Open(cScreen& screen) = 0;
    virtual void Close() = 0;
    virtual bool Draw(cScreen& screen) = 0;
    virtual void Input(CommandId command) = 0;

    static cLogBox* Instance();

    class impl;
};
