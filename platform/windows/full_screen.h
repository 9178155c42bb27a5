#pragma once
#include "platform/windows/message.h"

#include <cstdint>

// Screen metrics and the full-screen form of a top-level window. The display mode never
// changes: the window covers the screen and its client area is scaled to fit with black
// borders, positions mapped both ways. Main thread only.
namespace platform {

// The primary screen, and the part of it that windows are placed in (without panels).
bool GetScreenSize(int32_t& width, int32_t& height);
bool GetWorkAreaSize(int32_t& width, int32_t& height);
// The outer size of a framed window for a client size: the window manager draws the frame
// outside the widget, so only a menu bar adds to it.
void AdjustWindowSize(int32_t& width, int32_t& height, bool hasMenu);

// Covers the screen the window stands on, frameless and on top, with a client area of the given
// size.
bool EnterWindowFullScreen(WindowId window, int32_t clientWidth, int32_t clientHeight);
// Back to a framed window of the given outer placement.
bool LeaveWindowFullScreen(WindowId window, int32_t x, int32_t y, int32_t width, int32_t height);
bool IsWindowFullScreen(WindowId window);

// Puts a window across the top rows of its owner's screen, the whole screen's width; a child
// window across the top of its parent as the parent stands in full screen on its screen, over the
// parent's other children.
bool PlaceAcrossScreenTop(WindowId window, int32_t height);
// Whether a client point of a window lies within the top rows of the window as it stands on the
// screen: in full screen the screen's top edge, the black border above the picture included.
bool IsInTopRows(WindowId window, int32_t clientX, int32_t clientY, int32_t rows);

}  // namespace platform
