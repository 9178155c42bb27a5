#include "game/program/display_link.h"

#include "foundation/direct_draw.h"
#include "foundation/direct_show.h"

bool IsMoviePlaying()
{
    return cDirectShow::Instance().IsPlaying();
}

bool EnterFullScreenDisplay(platform::WindowId window)
{
    return cDirectDraw::Instance().EnterFullScreen(window);
}

// The window's own placement is restored by the main window afterwards.
void LeaveFullScreenDisplay(platform::WindowId window)
{
    cDirectDraw::Instance().LeaveFullScreen(window);
}
