#pragma once
#include "platform/system/com.h"

#include <cstdint>

// The device objects cDirectSound works through, reached through the small object model: a
// device made by class id, its primary buffer standing for the output, and secondary buffers of
// PCM that the engine's software mixer plays into it.

// 18 bytes, as the format block travels between callers and the device.
#pragma pack(push, 1)
struct cWaveFormat {
    uint16_t formatTag;  // kWaveFormatPcm
    uint16_t channels;
    uint32_t samplesPerSec;
    uint32_t avgBytesPerSec;  // blockAlign x samplesPerSec
    uint16_t blockAlign;      // bytes per frame
    uint16_t bitsPerSample;
    uint16_t extraSize;  // bytes of format data after this block: always 0
};
#pragma pack(pop)
static_assert(sizeof(cWaveFormat) == 18);

inline constexpr uint16_t kWaveFormatPcm = 1;

struct cSoundBufferDesc {
    uint32_t size;   // sizeof(cSoundBufferDesc)
    uint32_t flags;  // kBufferCaps...
    uint32_t bytes;  // 0 for the primary buffer
    uint32_t reserved;
    const cWaveFormat* format;  // null for the primary buffer
};

// Buffer capability flags.
inline constexpr uint32_t kBufferCapsPrimary = 0x1;
inline constexpr uint32_t kBufferCapsSoftware = 0x8;
inline constexpr uint32_t kBufferCapsVolume = 0x80;
inline constexpr uint32_t kBufferCapsGlobalFocus = 0x4000;
inline constexpr uint32_t kBufferCapsPosition2 = 0x10000;

inline constexpr uint32_t kPlayLooping = 0x1;
inline constexpr uint32_t kStatusPlaying = 0x1;
inline constexpr uint32_t kStatusLooping = 0x4;

inline constexpr uint32_t kCooperativeNormal = 1;
inline constexpr uint32_t kCooperativePriority = 2;

inline constexpr platform::HResult kSoundFailed = static_cast<platform::HResult>(0x80004005u);

class IDirectSoundBuffer : public platform::IUnknown {
public:
    // written receives the bytes stored (at most size).
    virtual platform::HResult GetFormat(cWaveFormat* format, uint32_t size, uint32_t* written) = 0;
    virtual platform::HResult SetFormat(const cWaveFormat* format) = 0;
    virtual platform::HResult Play(uint32_t reserved, uint32_t priority, uint32_t flags) = 0;
    virtual platform::HResult Stop() = 0;
    virtual platform::HResult Lock(uint32_t offset, uint32_t bytes, void** part1, uint32_t* length1,
                                   void** part2, uint32_t* length2, uint32_t flags) = 0;
    virtual platform::HResult Unlock(void* part1, uint32_t length1, void* part2, uint32_t length2) = 0;
    virtual platform::HResult GetCurrentPosition(uint32_t* play, uint32_t* write) = 0;
    virtual platform::HResult SetVolume(int32_t millibels) = 0;
    virtual platform::HResult GetVolume(int32_t* millibels) = 0;
    virtual platform::HResult GetStatus(uint32_t* status) = 0;

protected:
    ~IDirectSoundBuffer() = default;
};

class IDirectSound : public platform::IUnknown {
public:
    // Opens the output (null device: the default one). Fails when no output can be opened; the
    // device then makes no buffers.
    virtual platform::HResult Initialize(const platform::Guid* device) = 0;
    virtual platform::HResult SetCooperativeLevel(uintptr_t window, uint32_t level) = 0;
    virtual platform::HResult CreateSoundBuffer(const cSoundBufferDesc* desc, IDirectSoundBuffer** out,
                                                platform::IUnknown* outer) = 0;

protected:
    ~IDirectSound() = default;
};

extern const platform::Guid CLSID_DirectSound;
extern const platform::Guid IID_IDirectSound;
extern const platform::Guid IID_IDirectSoundBuffer;

// Registers the device class under CLSID_DirectSound; later calls do nothing.
void RegisterSoundDevice();
