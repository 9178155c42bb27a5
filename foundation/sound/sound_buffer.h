#pragma once
#include "foundation/smart_ptr.h"

#include <cstdint>

// A short sound (voice, effect, system sound) decoded whole into its own sound buffer when it
// is loaded. Main thread only.
class cSoundBuffer {
public:
    cSoundBuffer();
    // Stops and releases the buffer.
    ~cSoundBuffer();
    cSoundBuffer(const cSoundBuffer&) = delete;
    cSoundBuffer& operator=(const cSoundBuffer&) = delete;

    // Reads the game file by its logical name and decodes all of it, up to a loop end tag; the
    // rest of the buffer stays silent. False for an unreadable file, one that does not decode, or
    // without a sound device.
    bool Load(const char* name);
    // Applies the stored volume, then plays from the current position.
    bool Play(bool loop);
    bool Stop();  // the position stays
    // 0 to 100 by convention; stored as given and applied at once.
    bool SetVolume(int32_t volume);
    bool IsPlaying();

    class impl;

private:
    simple_ptr<impl> m_impl;
};
