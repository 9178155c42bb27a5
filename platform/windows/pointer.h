#pragma once
#include <cstdint>

// The mouse pointer in global screen coordinates. A position set by the program is what
// GetCursorPos reports until the real pointer moves; the real pointer is warped too where the
// window system allows. Main thread only.
namespace platform {

bool GetCursorPos(int32_t& x, int32_t& y);
bool SetCursorPos(int32_t x, int32_t y);
// How many times the program has set the pointer (keyboard focus on a spot does).
uint64_t CountCursorSets();
// A mouse event arrived at this global position: it is where the pointer is until the real
// pointer is seen elsewhere. Events can come without the real pointer moving (off screen,
// scripted input), so the event's position is what GetCursorPos reports.
void NotePointerEvent(int32_t x, int32_t y);
// Hides the pointer over every window of the program, or shows it again.
void ShowPointer(bool show);
bool IsPointerShown();

}  // namespace platform
