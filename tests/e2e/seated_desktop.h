#pragma once
// A desktop with a keyboard and a pointer, on an X display of the test's own: a window manager's
// (openbox) for Qt's X platform, or a Wayland compositor's (weston) whose output covers the
// display's screen, for Qt's Wayland platform. The test plays on it through the display's screen:
// XTest input, which reaches the program through the window manager or the compositor as a
// player's does, and pictures of what the screen shows.
#include "e2e/game_process.h"
#include "group_leader.h"
#include "wayland_display.h"
#include "x_screen.h"
#include "xvfb_display.h"

#include <signal.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

enum class WindowSystem { kX, kWayland };

inline void PrintTo(WindowSystem system, std::ostream* out)
{
    *out << (system == WindowSystem::kX ? "X" : "Wayland");
}

class SeatedDesktop {
public:
    explicit SeatedDesktop(WindowSystem system)
    {
        if (display.Name().empty()) {
            missing = display.Missing();
            problem = display.Problem();
            return;
        }
        screen = std::make_unique<XScreen>(display.Name());
        if (system == WindowSystem::kWayland) {
            compositor = std::make_unique<WaylandDisplay>(display);
            missing = compositor->Missing();
            problem = compositor->Problem();
            return;
        }
        const std::string manager = XvfbDisplay::FindProgram("openbox");
        if (manager.empty()) {
            missing = true;
            problem = "openbox is not installed";
            return;
        }
        windowManager = StartGroupLeader({manager, "--sm-disable"},
                                         EnvironmentWithout({"DISPLAY=", "WAYLAND_DISPLAY="}, {"DISPLAY=" + display.Name()}));
        for (int looks = 0; windowManager > 0 && !screen->HasWindowManager() && looks < kStartLooks; ++looks) {
            usleep(100000);
        }
        if (!screen->HasWindowManager()) {
            problem = "openbox did not start";
        }
    }
    ~SeatedDesktop() { EndGroup(windowManager, SIGTERM, kStopLooks); }
    SeatedDesktop(const SeatedDesktop&) = delete;
    SeatedDesktop& operator=(const SeatedDesktop&) = delete;

    bool Missing() const { return missing; }
    // "" once the desktop stands.
    const std::string& Problem() const { return problem; }

    // The environment entries (GameProcess settings) of a run of the program in the folder on
    // this desktop.
    std::vector<std::string> ProgramSettings(const GameFolder& folder) const { return ProgramSettings(folder.Path()); }
    // The same for a program run in another folder of the test's.
    std::vector<std::string> ProgramSettings(const std::string& folder) const
    {
        if (compositor) {
            return compositor->ProgramSettings();
        }
        // A session bus that cannot be reached: the bus library would otherwise start one for the
        // display, which outlives the run.
        return {"QT_QPA_PLATFORM=xcb", "DISPLAY=" + display.Name(), "WAYLAND_DISPLAY",
                "DBUS_SESSION_BUS_ADDRESS=unix:path=" + folder + "/no-bus"};
    }

    XScreen& Screen() { return *screen; }

private:
    // Looks of a tenth of a second each: generous bounds.
    static constexpr int kStartLooks = 300;
    static constexpr int kStopLooks = 50;

    XvfbDisplay display;
    std::unique_ptr<XScreen> screen;
    std::unique_ptr<WaylandDisplay> compositor;
    pid_t windowManager = 0;
    bool missing = false;
    std::string problem;
};
