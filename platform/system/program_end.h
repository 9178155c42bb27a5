#pragma once

// The program's end, once begun (a confirmed quit, an end signal taken up, the display lost, the
// script's end), first writes the player's files, by a path that needs nothing outside the
// program, and waits for them however long the disk takes: a slow flush is a slow disk, and a
// write the kernel never returns from cannot be cut by any exit. From then on the end is over
// within a bound whatever outside thing stops answering: the sound server holds the sound
// device's close, a stopped X server the window system's end, a media plug-in the media
// framework's.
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

// An end begins. The first call runs the writer, then starts the bound; past it, once no player's
// file is being written (EndWriteHold), the process says in one line on standard error that its
// end was cut short, where standard error takes the line at once, and ends through _exit with the
// status, not by a signal, wherever its steps are held. Later calls change nothing: the first
// end's status stands. Main thread.
void BeginEnd(int status);

// Whether an end has begun. Any thread, and signal handlers.
bool HasEndBegun();

// The status the first end began with, once it has begun. Any thread.
int FirstEndStatus();

// Waits until an end has written the player's files, however long that takes once it has begun,
// and true then; false when none has begun within beginSeconds, not counting the time a player's
// file is being written (the main thread, busy with a save, begins the end once it is written).
// Any thread but the main one.
bool AwaitEndWritten(int beginSeconds);

// Held while a player's file is written: the bound waits for a write under way instead of
// cutting it, so that no file is left half replaced and the writes that follow never begin; a
// thread waiting for an end to begin waits for it too.
class EndWriteHold {
public:
    EndWriteHold();
    ~EndWriteHold();
    EndWriteHold(const EndWriteHold&) = delete;
    EndWriteHold& operator=(const EndWriteHold&) = delete;
};

}  // namespace platform
