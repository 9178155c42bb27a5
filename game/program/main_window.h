#pragma once
#include "foundation/window.h"

// The game's one window: a fixed client area of the configured screen size with the menu bar,
// or the whole screen in full-screen mode with the menu bar on the strip above it.
class cMainWindow : public cWindow {
public:
    explicit cMainWindow(cWindowImpl& impl) : cWindow(impl) {}
    ~cMainWindow() override = default;

    // Creates the window centred in the work area and starts the input script the environment
    // names, if any; the menu bar is attached afterwards.
    virtual bool Create() = 0;
    // True when the window is now in the requested mode after a change; false when the switch
    // was refused (a movie plays, no window, already in that mode) or failed.
    virtual bool SetFullScreen(bool on) = 0;
    virtual bool IsActive() = 0;

    // Built on first call without creating the window; lives until exit.
    static cMainWindow* Instance();

    // Windowed: visible, clipped children, caption, system menu, minimise box. Full screen:
    // pop-up, visible, clipped children, top-most.
    static constexpr uint32_t kWindowedStyle = 0x12CA0000u;
    static constexpr uint32_t kFullScreenStyle = 0x92000000u;
    static constexpr uint32_t kMaximizeCommand = 0xF030u;

    class impl;
};

// The strip that carries the menu bar in full screen, shown over the main window's top edge
// while the pointer is there.
class cMenuWindow : public cWindow {
public:
    explicit cMenuWindow(cWindowImpl& impl) : cWindow(impl) {}
    ~cMenuWindow() override = default;

    // Built, and its window created, on the first call.
    static cMenuWindow* Instance();

    class impl;
};
