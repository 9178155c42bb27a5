#pragma once
#include <functional>
#include <string>

// Programs started for the desktop (its document opener) whose end the main thread learns of
// from its own event handling, never by waiting. A program still running when this one ends is
// left to run: a browser it started goes on, and the system takes over its exit.
namespace platform {

// Whether this system tells a program's end without being waited on.
bool CanWatchPrograms();

// Starts the program (a path) with the one argument, passed as it is, never through a shell; the
// standard channels and the environment are this program's, the session is its own (what ends
// this program's session or process group does not reach it). Once it has ended, onEnd runs on
// the main thread with whether it failed (a status other than 0, or a signal; an end whose
// status could not be had counts as no failure). False when it could not be started.
bool StartWatchedProgram(const std::string& program, const std::string& argument,
                         std::function<void(bool failed)> onEnd);

}  // namespace platform
