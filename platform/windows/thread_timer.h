#pragma once
#include <cstdint>

// Timers of the main thread that need no window: a callback every so many milliseconds of the
// platform clock, run while the window system's events are processed (a modal dialog's loop
// included). Main thread only.
namespace platform {

using TimerId = uintptr_t;
using TimerProc = void (*)(TimerId timer);

// 0 when proc is null. The first call comes ms milliseconds from now (at least 1).
TimerId SetTimer(uint32_t ms, TimerProc proc);
// False for a timer that is not running. A timer may kill itself or others from its callback.
bool KillTimer(TimerId timer);
// Runs every timer whose time has come on the platform clock, each at most once; the event
// processing calls it, and a test that drives the clock by hand calls it itself.
void RunDueTimers();

}  // namespace platform
