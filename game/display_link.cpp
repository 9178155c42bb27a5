#include "game/display_link.h"

#include "foundation/direct_show.h"
#include "foundation/system.h"
#include "platform/full_screen.h"

bool IsMoviePlaying()
{
    return cDirectShow::Instance().IsPlaying();
}

bool EnterFullScreenDisplay(platform::WindowId window)
{
    cSystem& system = cSystem::Instance();
    return platform::EnterWindowFullScreen(window, system.GetScreenSizeW(), system.GetScreenSizeH());
}

// The window's own placement is restored by the main window.
void LeaveFullScreenDisplay(platform::WindowId) {}
