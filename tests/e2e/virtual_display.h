#pragma once
// The program run on an X display of its test's own.
#include "e2e/game_process.h"
#include "xvfb_display.h"

#include <string>
#include <vector>

class VirtualDisplay : public XvfbDisplay {
public:
    // The environment entries (GameProcess settings) of a run of the program in the folder on this
    // display: Qt's X platform, and a session bus that cannot be reached; on an X display, the bus
    // library would otherwise try to start one for the display, which outlives the run.
    std::vector<std::string> ProgramSettings(const GameFolder& folder) const
    {
        return {"QT_QPA_PLATFORM=xcb", "DISPLAY=" + Name(), "DBUS_SESSION_BUS_ADDRESS=unix:path=" + folder.Path("no-bus")};
    }
};
