#pragma once

// The system's requests to end the program: SIGTERM (a logout, a shutdown), SIGINT (Control+C in
// a terminal) and SIGHUP (the terminal went away). Each is taken as a desktop session's end: a
// question or dialog that is open is dismissed as Escape would dismiss it, then every top-level
// window is posted kWmEndSession with wparam 1 (the quit message is posted when there is none),
// so the program ends through its own message loop and its normal shut-down.
//
// A second signal ends the process at once, as that signal's default action ends it, wherever the
// shut-down the first one asked for has got to. Every file the program writes is written beside
// its target and renamed over it, so such an end loses no more than a kill would.
namespace platform {

// Main thread, once the application has started; false when the handlers cannot be installed.
bool CatchEndSignals();

}  // namespace platform
