#pragma once

// The media framework movies are played with, started on first use (never before main()).
namespace platform {

// False when the framework cannot start; later calls give the same answer. A call while another
// thread starts it waits for that start and gives its answer.
bool StartMediaFramework();

// Starts the framework on a worker thread, so that a slow first start (the framework builds its
// plug-in registry when none is cached: a second or more) passes while the program shows its
// first pictures. When no thread can be had, the framework starts on first use instead. Main
// thread; a call while an earlier worker is not yet awaited does nothing.
void StartMediaFrameworkAhead();
// Waits for the worker StartMediaFrameworkAhead began, if any. The program calls it before it
// ends, so that the process never exits in the middle of the framework's start; a process ended
// through exit() (the window system's library does so when the display is lost) waits for it
// there.
void AwaitMediaFramework();

// What starting the framework runs, for tests that watch how often and when it runs: installs
// the start (before anything started the framework) and returns the one it replaces.
using MediaFrameworkStart = bool (*)();
MediaFrameworkStart SetMediaFrameworkStartForTest(MediaFrameworkStart start);

}  // namespace platform
