#pragma once
#include "foundation/smart_ptr.h"
#include "foundation/sound/sound_device.h"

#include <cstdint>

// The sound device, open for the life of the main window: the main window opens it when it is
// created and closes it when it is destroyed. Without a usable output every buffer creation
// fails and the game runs silent. Used by the main thread only.
class cDirectSound {
public:
    // Built on first use; the exit processing destroys it.
    static cDirectSound& Instance();

    virtual ~cDirectSound() = default;
    // window: the main window's handle; 0 fails.
    virtual bool Open(uintptr_t window) = 0;
    // Releases every sound buffer first, so none outlives the device.
    virtual void Close(uintptr_t window) = 0;
    virtual bool IsOpen() = 0;
    // A software buffer with volume control. *out must be empty; false without a device, for a
    // null out, or for any of the sizes 0 or too large for the format fields.
    virtual bool CreateBuffer(IDirectSoundBuffer** out, uint32_t channels, uint32_t bits,
                              uint32_t rate, uint32_t bytes) = 0;

    static cWaveFormat MakeWaveFormat(uint16_t channels, uint16_t bits, uint32_t rate);
    // The one volume curve of the program: 2000 x log10(value / fullScale) millibels, truncated
    // toward zero and kept within -10000..0; a full scale below 1 means full volume, a value of 0
    // or below silence.
    static int32_t VolumeToMillibels(int32_t value, int32_t fullScale);

    class impl;
};

// One secondary buffer of 16-bit PCM, a member of its owner. Every operation holds the buffer's
// own critical section, so a stream's worker may fill and control the buffer while the main
// thread changes its volume or releases it. The object's address is registered for
// ReleaseAll, so it is never copied or moved. Operations on a buffer that is not held
// return false.
class cDirectSoundBuf {
public:
    cDirectSoundBuf();
    // Releases a buffer still held.
    ~cDirectSoundBuf();
    cDirectSoundBuf(const cDirectSoundBuf&) = delete;
    cDirectSoundBuf& operator=(const cDirectSoundBuf&) = delete;

    bool Create(uint32_t channels, uint32_t bits, uint32_t rate, uint32_t bytes);
    void Release();
    // Enters the section and keeps it whatever the result: every Lock is followed by Unlock on
    // the same thread. The parts point into the buffer, wrapping at its end.
    bool Lock(uint32_t offset, uint32_t bytes, void*& part1, uint32_t& length1, void*& part2,
              uint32_t& length2);
    void Unlock(void* part1, uint32_t length1, void* part2, uint32_t length2);
    bool Play(bool loop);  // from the current position
    bool Stop();           // the position stays
    // Byte offsets from the buffer's start; written only on success.
    bool GetPosition(uint32_t& play, uint32_t& write);
    bool SetVolume(int32_t value, int32_t fullScale);
    bool IsPlaying();

    // Release on every registered buffer, in address order.
    static void ReleaseAll();

    class impl;

private:
    simple_ptr<impl> m_impl;
};
