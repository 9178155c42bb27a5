#pragma once

// The program's end, once begun (a confirmed quit, an end signal taken up, the display lost, the
// script's end), is over within a bound whatever outside thing stops answering: the sound server
// holds the sound device's close, a stopped X server the window system's end, a media plug-in the
// media framework's. The player's files are written first, by a path that needs none of them.
namespace platform {

// The end's steps after the player's files: the sound device's and the window system's end, and
// up to three seconds for a media framework start under way, take well under a second more on a
// healthy desktop, also with sanitizers on a loaded machine.
inline constexpr int kEndBoundSeconds = 6;

// Writes the player's files by a path that needs nothing outside the program. Installed by the
// program once it has read them (written before, they would lose what the player had); null
// installs none.
using EndWriter = void (*)();
void SetEndWriter(EndWriter writer);

// An end begins. The first call starts the bound, then runs the writer; past the bound the process
// ends through _exit with the status, not by a signal, wherever its steps are held. Later calls
// change nothing: the first end's status stands. Main thread.
void BeginEnd(int status);

}  // namespace platform
