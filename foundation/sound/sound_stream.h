#pragma once
#include "foundation/smart_ptr.h"

#include <cstdint>

class cSave;

// A long sound (music, ambience) streamed through a buffer of two halves: a worker thread,
// started with each sound, wakes every 100 ms, steps the volume fade and refills the half that
// is not playing. The effective volume is master x script volume over 10000, halved while
// ducked. All operations belong to the main thread.
class cSoundStream {
public:
    // 176400 bytes: one second of 44100 Hz 16-bit stereo (other formats keep the byte sizes).
    static constexpr uint32_t kBufferBytes = 176400;
    static constexpr uint32_t kHalfBytes = kBufferBytes / 2;
    static constexpr uint32_t kWakeMs = 100;
    static constexpr uint32_t kStopWaitMs = 3000;

    cSoundStream();
    // Stops the stream first.
    ~cSoundStream();
    cSoundStream(const cSoundStream&) = delete;
    cSoundStream& operator=(const cSoundStream&) = delete;

    // Stops, then plays the game file of that logical name at script volume 100, not ducked (the
    // master volume stays). The first half is decoded without looping, so a sound shorter than
    // half the buffer is followed by silence on its first pass. The name is kept even when the
    // play fails (unreadable file, no decode, no device).
    bool Play(const char* name, bool loop);
    // Ends the worker and forgets the sound. A worker that has not ended after kStopWaitMs is
    // left to end by itself; it keeps its own decoder and buffer until then.
    void Stop();
    // Forgets the name at once, then fades the script volume to 0 and ends the worker; 0 ms
    // stops at once.
    void FadeOut(int32_t ms);
    // To volume (values above 100, compared unsigned, become 100) over ms milliseconds; 0 ms is
    // SetVolume.
    void Fade(int32_t volume, int32_t ms);
    void SetMasterVolume(uint32_t volume);  // 0 to 100
    void SetVolume(int32_t volume);         // cancels a fade
    void SetDucked(bool ducked);
    // Node keys "Name", "Volume" (the fade's target while fading) and "Loop". Loading a node of
    // the sound already playing, in any letter case, only sets the volume and the loop: the sound
    // goes on from where it is.
    void Serialize(cSave& node, bool loading);

    class impl;

private:
    simple_ptr<impl> m_impl;
};
