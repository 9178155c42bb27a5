#pragma once
#include "platform/windows/message.h"

// The display-mode switch and the movie state as the main window and the commands see them.
// Whether a movie plays now; a playing movie blocks screen-mode changes and saving.
bool IsMoviePlaying();
// Shows the window over the whole screen with the game's frame scaled to fit; false when the
// display cannot take it.
bool EnterFullScreenDisplay(platform::WindowId window);
void LeaveFullScreenDisplay(platform::WindowId window);
