#pragma once

// The sound libraries write complaints of their own to standard error while they look for a
// device or wait on a sound server (a screenful on a machine without a sound card), however late
// a question given up goes on asking them; the program tells a failure itself, in one line. Each
// library that writes them has a switch of its own, set here for the whole run: ALSA's error
// handler, JACK's error and info functions (it says its information on standard output), and the
// log levels that OpenAL and PipeWire read from the environment. Standard error itself is never
// taken away: what the C++ runtime, the C library or a sanitizer says as the program fails, Qt's
// messages and what the programs this one starts say all reach it, at any time.
namespace platform {

// The switches a library reads from the environment as it starts, each unless the player set it,
// and then the others, on a thread of their own. Main thread, before any other thread runs, as it
// changes the environment: at the program's start.
void QuietSoundLibrariesFromTheStart();

// The switches that are functions of a library, in each of those libraries that is installed,
// loaded here and kept loaded, so that they hold in the same library when SDL or the media
// framework loads it. Once per process: whatever asks the sound libraries something calls it
// first, on the thread that asks. Any thread.
void QuietSoundLibraries();

}  // namespace platform
