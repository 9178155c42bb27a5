#pragma once
#include "platform/system/display_adapters.h"
#include "platform/windows/message.h"

#include <cstdint>
#include <vector>

// The full-screen display. The display mode never changes: entering full screen shows the main
// window over the whole screen with the game's frame (the configured screen size) scaled to fit
// between black borders. The main window restyles itself around these calls and restores its
// own windowed placement afterwards. Main thread only.
class cDirectDraw {
public:
    // Built on first use; the exit processing destroys it.
    static cDirectDraw& Instance();

    virtual ~cDirectDraw() = default;
    // Chooses the display depth, then shows the window full screen; false when the window
    // cannot be shown so (the caller then leaves full screen again).
    virtual bool EnterFullScreen(platform::WindowId window) = 0;
    // Ends what an entry held; harmless when nothing is held.
    virtual void LeaveFullScreen(platform::WindowId window) = 0;
    // Whether an entry succeeded and no leave followed.
    virtual bool IsFullScreen() = 0;
    // The depth in bits the last entry chose; 24 before the first.
    virtual int32_t GetDisplayDepth() = 0;

    // Among the modes of exactly width x height: 24 bits when offered, else 32, else 16, else
    // the previous depth.
    static int32_t ChooseDepth(const std::vector<platform::DisplayMode>& modes, int32_t width, int32_t height,
                               int32_t previous);
    // Video memory a display driver reports (0 where none does) plus the bytes of one desktop
    // picture; 64-bit, so a large card never wraps to a small figure.
    static uint64_t GetVideoMemory();

    class impl;
};
