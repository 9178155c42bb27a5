#pragma once
#include <cstdint>

// The sound output: one device playing 44100 Hz, 16-bit signed, interleaved stereo. The device
// mixes nothing itself: it asks its render callback for the next frames, and all mixing lives in
// the engine.
namespace platform {

inline constexpr uint32_t kAudioRate = 44100;
inline constexpr uint32_t kAudioChannels = 2;

// Fills frames stereo frames at out. Runs on the output's own thread.
using AudioRender = void (*)(void* context, int16_t* out, uint32_t frames);

// A stand-in output a test installs to pull frames by hand, as the clock hook stands in for time.
class AudioHook {
public:
    // False plays the part of a machine without a sound card.
    virtual bool Open(AudioRender render, void* context) = 0;
    virtual void Close() = 0;

protected:
    ~AudioHook() = default;
};

// Installs a borrowed hook (null goes back to the real device); it must outlive its
// installation, and no output may be open while it changes.
void SetAudioHook(AudioHook* hook);

// Starts the output. False when there is no usable device, or when an output is already open:
// the caller then runs silent. periodFrames receives the frames the output takes per callback
// (0 when unknown).
bool OpenAudio(AudioRender render, void* context, uint32_t& periodFrames);

// Stops the output. When it returns the render callback is not running and will not run again.
void CloseAudio();

// Whether the last try to open the real output found no usable device: movies then play without
// sound as well, instead of asking the sound libraries again.
bool IsSoundMissing();

}  // namespace platform
