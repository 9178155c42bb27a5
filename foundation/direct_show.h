#pragma once
#include "platform/windows/message.h"

#include <cstdint>
#include <string>

// Plays one movie inside the main window: its pictures are scaled to the window's client area
// and put there each time IsPlaying is asked, its sound follows SetVolume. The view kernel
// opens, runs and polls it and always closes it; the main window and the command rules ask
// IsPlaying. Main thread only.
class cDirectShow {
public:
    // Built on first use; the exit processing destroys it.
    static cDirectShow& Instance();

    // Stops and closes a movie still open.
    virtual ~cDirectShow() = default;
    // path: a Shift-JIS path, used as given (no path map, no packs); a ".." part is refused.
    // Decodes the first picture before returning, so a missing or unplayable file fails here;
    // while it waits for that, the wait hook keeps the game answering. A movie still open is
    // closed first, without notifying.
    virtual bool Open(const std::string& path, platform::WindowId window) = 0;
    // Starts the movie and notifies the state hook; false when none is open.
    virtual bool Run() = 0;
    // Halts the movie, which then counts as finished; it stays open.
    virtual void Stop() = 0;
    // Stops, closes and notifies the state hook, also when nothing was open.
    virtual void Close() = 0;
    // value over fullScale, through cDirectSound::VolumeToMillibels.
    virtual void SetVolume(int32_t value, int32_t fullScale) = 0;
    // Waits up to 10 ms for the movie to end, which paces the movie's frame loop, and shows its
    // newest picture. True while a movie is open that has neither ended, failed nor been
    // stopped.
    virtual bool IsPlaying() = 0;
    // The window's own painting while a movie it shows is open: the movie covers the window, so
    // its last picture is put there again. False, painting nothing, when no picture is shown.
    virtual bool Repaint() = 0;

    // Called when a movie starts and when it is closed, so the game can re-evaluate the commands
    // a movie disables. Installed by the game at start-up; nothing is called before that.
    // Returns the hook it replaces.
    using StateHook = void (*)();
    static StateHook SetStateHook(StateHook hook);

    // Called every few milliseconds while Open waits (for the media framework's start, the
    // sound output, the first picture), and while a movie's sound output follows SetVolume,
    // Run, Stop or Close, each of which waits a few seconds at most; so the game keeps answering
    // its window. False, when the game is ending, gives an opening up. Installed by the game at
    // start-up; without one, the calls wait out their bounds. Returns the hook it replaces.
    using WaitHook = bool (*)();
    static WaitHook SetWaitHook(WaitHook hook);

    class impl;
};
