/*
 * Keeps the full-screen flag and the chosen display depth in one static object. Entering full
 * screen first picks a depth from the display modes that match the configured screen size, then
 * hands the window to the platform call, whose result becomes the flag. Leaving only clears the
 * flag.
 */
#include "foundation/direct_draw.h"

#include "foundation/system.h"
#include "platform/windows/full_screen.h"

namespace {

constexpr int32_t kInitialDepth = 24;

}  // namespace

class cDirectDraw::impl final : public cDirectDraw {
public:
    bool EnterFullScreen(platform::WindowId window) override
    {
        cSystem& system = cSystem::Instance();
        const int32_t width = system.GetScreenSizeW();
        const int32_t height = system.GetScreenSizeH();
        // The depth is chosen even when the window then fails to go full screen, so
        // GetDisplayDepth reflects this attempt either way.
        depth = ChooseDepth(platform::ListDisplayModes(), width, height, depth);
        fullScreen = platform::EnterWindowFullScreen(window, width, height);
        return fullScreen;
    }

    void LeaveFullScreen(platform::WindowId) override { fullScreen = false; }

    bool IsFullScreen() override { return fullScreen; }

    int32_t GetDisplayDepth() override { return depth; }

private:
    int32_t depth = kInitialDepth;  // kept from one entry to the next
    bool fullScreen = false;
};

cDirectDraw& cDirectDraw::Instance()
{
    static impl instance;
    return instance;
}

int32_t cDirectDraw::ChooseDepth(const std::vector<platform::DisplayMode>& modes, int32_t width, int32_t height,
                                 int32_t previous)
{
    bool seen16 = false;
    bool seen24 = false;
    bool seen32 = false;
    for (const platform::DisplayMode& mode : modes) {
        if (mode.width != width || mode.height != height) {
            continue;
        }
        seen16 = seen16 || mode.bitsPerPixel == 16;
        seen24 = seen24 || mode.bitsPerPixel == 24;
        seen32 = seen32 || mode.bitsPerPixel == 32;
    }
    // Example: for an 800x600 screen, 800x600 modes at 16 and 32 bits give 32; with no 800x600
    // mode at all, previous is kept.
    return seen24 ? 24 : seen32 ? 32 : seen16 ? 16 : previous;
}
