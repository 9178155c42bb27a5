#pragma once

// The system's requests to end the program: SIGTERM (a logout, a shutdown), SIGINT (Control+C in
// a terminal) and SIGHUP (the terminal went away). Each is taken as a desktop session's end: a
// question or dialog that is open is dismissed as Escape would dismiss it, then every top-level
// window is posted kWmEndSession with wparam 1 (the quit message is posted when there is none),
// so the program ends through its own message loop and its normal shut-down.
//
// Signals that come together are one request: a shutdown or a logout sends SIGHUP right after
// SIGTERM, and a closed terminal two SIGHUPs. The main thread takes the request up from its event
// loop, which begins the program's end (see program_end.h): from then on the end is bounded. When
// the main thread has not taken it up within kEndSignalGraceSeconds (a call that does not return
// holds it) and no end has begun by then, or when another signal comes kEndSignalsTogetherMs or
// more after the first (a person pressing Control+C again), the process ends at once as that
// signal's default action ends it. A first signal during an end already begun (a confirmed quit,
// the display lost) is part of that end: its bound and its status stand.
// Every file the program writes is written beside its target and renamed over it, so such an end
// loses no more than a kill would.
namespace platform {

// A main thread at work (reading a pack, starting a movie, a frame of a build with sanitizers on a
// loaded machine) takes a signal up well within this; a person who pressed Control+C does not take
// the signal for lost, and a session manager waits longer before it kills.
inline constexpr int kEndSignalGraceSeconds = 5;

// Signals sent by one event come within milliseconds of each other; a person's second Control+C
// comes later.
inline constexpr int kEndSignalsTogetherMs = 1000;

// Main thread, once the application has started; false when the handlers cannot be installed.
bool CatchEndSignals();

}  // namespace platform
