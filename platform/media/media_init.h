#pragma once
#include <cstdint>

// The media framework movies are played with, started on first use (never before main()). Its
// start may take long: without a cached plug-in registry (a first start, or after plug-ins
// changed) it builds one, and a broken plug-in can hold that for ever. So it is started on a
// worker thread, and whoever needs it waits with a bound.
namespace platform {

// The framework's start as whoever needs the framework sees it.
enum class MediaFrameworkState {
    Starting,  // under way, for less than the bound
    Started,
    Failed,    // the framework cannot start; it stays so
    Overdue,   // under way for longer than the bound: it may never end
};

// How long the start may take, from the moment it began, before movies give up on it: loaded
// first starts have been seen building the registry for 6.6 s. The environment variable, a
// number of milliseconds, shortens it for tests.
inline constexpr uint32_t kMediaFrameworkStartBoundMs = 20000;
inline constexpr const char* kMediaStartBoundTestVariable = "VV_TEST_MEDIA_START_MS";

// Starts the framework unless a start was begun, and waits for the start's end however long it
// takes: for tools and tests that make movies. False when the framework cannot start.
bool StartMediaFramework();

// Begins the start on a worker thread, so that a slow first start passes while the program shows
// its first pictures. When no thread can be had, nothing is begun: the first movie begins it.
void StartMediaFrameworkAhead();

// Begins the start on a worker unless one was begun (here, to its end, when no thread can be
// had), then waits up to waitMs for the start to end.
MediaFrameworkState WaitForMediaFramework(uint32_t waitMs);

// For the program's end: waits a few seconds at most for a start under way, so that a process
// ending during a start that is about to end lets it finish (the registry it builds is then
// written for the next start), and leaves a longer one to its thread, which ends with the
// process. The exit processing calls it too, for a process ended through exit() from anywhere
// (the window system's library does so when the display is lost). Only the first call waits,
// and none on the thread of the start itself.
void AwaitMediaFramework();

// What starting the framework runs, for tests that watch how often and when it runs: installs
// the start (before anything started the framework) and returns the one it replaces.
using MediaFrameworkStart = bool (*)();
MediaFrameworkStart SetMediaFrameworkStartForTest(MediaFrameworkStart start);

}  // namespace platform
