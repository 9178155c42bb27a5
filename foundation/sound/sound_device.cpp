/*
 * Provides the sound device and its buffers as reference-counted interface objects on top of a
 * software mixer. RegisterSoundDevice installs CreateDevice as the class factory. Initialize opens
 * the platform audio output with RenderOutput as its callback and a new mixer as its context, and
 * CreateSoundBuffer works only after that succeeds. A primary buffer only reports and checks the
 * fixed output format. Each secondary buffer wraps one mixer voice and drives it through its Lock,
 * Play, position and volume calls.
 */
#include "foundation/sound/sound_device.h"

#include "foundation/sound/mixer.h"
#include "platform/media/audio_device.h"

#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>

// Identifiers compared by value: the class the factory is registered under, and the two interfaces
// the objects answer to.
const platform::Guid CLSID_DirectSound = {0x47D4D946, 0x62E8, 0x11CF,
                                          {0x93, 0xBC, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
const platform::Guid IID_IDirectSound = {0x279AFA83, 0x4981, 0x11CE,
                                         {0xA5, 0x21, 0x00, 0x20, 0xAF, 0x0B, 0xE5, 0x60}};
const platform::Guid IID_IDirectSoundBuffer = {0x5643A5B0, 0x4B1E, 0x4C53,
                                               {0x9D, 0x0A, 0x56, 0x56, 0x5F, 0x53, 0x4E, 0x44}};

namespace {

using platform::HResult;
using platform::kInvalidArg;
using platform::kOk;

// Reference counting shared by the device objects; a buffer may be released on a stream's
// worker thread, so the count is atomic.
template <class Interface>
class cObject : public Interface {
public:
    // Answers only the identifier given at construction. Success adds a reference that the caller
    // must release.
    HResult QueryInterface(const platform::Guid& iid, void** out) override
    {
        if (!out) {
            return kInvalidArg;
        }
        if (!(iid == ownIid)) {
            *out = nullptr;
            return platform::kNoInterface;
        }
        AddRef();
        *out = static_cast<Interface*>(this);
        return kOk;
    }
    uint32_t AddRef() override { return ++refs; }
    // The last release deletes the object, so nothing may touch it after a call that returns 0.
    uint32_t Release() override
    {
        const uint32_t left = --refs;
        if (left == 0) {
            delete this;
        }
        return left;
    }

protected:
    explicit cObject(const platform::Guid& iid) : ownIid(iid) {}
    virtual ~cObject() = default;

private:
    // Held by reference, so the identifier passed in must outlive the object; each construction
    // here passes a global.
    const platform::Guid& ownIid;
    // Starts at 1 because the creator owns the first reference.
    std::atomic<uint32_t> refs{1};
};

cWaveFormat OutputFormat()
{
    // Two bytes per sample per channel. The average byte rate is this block times the rate.
    constexpr uint16_t blockAlign = platform::kAudioChannels * 2;
    return {kWaveFormatPcm, platform::kAudioChannels, platform::kAudioRate,
            blockAlign * platform::kAudioRate, blockAlign, 16, 0};
}

// Copies at most size bytes. written reports the bytes copied, or the full structure size when out
// is null, so a caller can ask for the size first. For example, size 0 with out set copies nothing
// and reports 0.
HResult CopyFormat(const cWaveFormat& format, cWaveFormat* out, uint32_t size, uint32_t* written)
{
    if (!out && !written) {
        return kInvalidArg;
    }
    const uint32_t n = size < sizeof(cWaveFormat) ? size : sizeof(cWaveFormat);
    if (out) {
        std::memcpy(out, &format, n);
    }
    if (written) {
        *written = out ? n : sizeof(cWaveFormat);
    }
    return kOk;
}

// Stands for the output itself: it reports the mixer's format and keeps no samples.
class cPrimaryBuffer final : public cObject<IDirectSoundBuffer> {
public:
    cPrimaryBuffer() : cObject(IID_IDirectSoundBuffer) {}

    HResult GetFormat(cWaveFormat* format, uint32_t size, uint32_t* written) override
    {
        return CopyFormat(OutputFormat(), format, size, written);
    }
    // The mixer's output format is fixed; only that one is accepted.
    HResult SetFormat(const cWaveFormat* format) override
    {
        if (!format) {
            return kInvalidArg;
        }
        const cWaveFormat output = OutputFormat();
        // Compared byte for byte with the output format.
        return std::memcmp(format, &output, sizeof output) == 0 ? kOk : kSoundFailed;
    }
    HResult Play(uint32_t, uint32_t, uint32_t flags) override
    {
        // Only a looping play is accepted. The flag it sets is read only by GetStatus.
        if (!(flags & kPlayLooping)) {
            return kInvalidArg;
        }
        playing = true;
        return kOk;
    }
    HResult Stop() override
    {
        playing = false;
        return kOk;
    }
    // Keeps no samples, so every sample, position and volume call fails.
    HResult Lock(uint32_t, uint32_t, void**, uint32_t*, void**, uint32_t*, uint32_t) override
    {
        return kSoundFailed;
    }
    HResult Unlock(void*, uint32_t, void*, uint32_t) override { return kSoundFailed; }
    HResult GetCurrentPosition(uint32_t*, uint32_t*) override { return kSoundFailed; }
    HResult SetVolume(int32_t) override { return kSoundFailed; }
    HResult GetVolume(int32_t*) override { return kSoundFailed; }
    HResult GetStatus(uint32_t* status) override
    {
        if (!status) {
            return kInvalidArg;
        }
        *status = playing ? kStatusPlaying | kStatusLooping : 0;
        return kOk;
    }

private:
    std::atomic<bool> playing{false};
};

class cSecondaryBuffer final : public cObject<IDirectSoundBuffer> {
public:
    cSecondaryBuffer(std::shared_ptr<cMixer::cVoice> voice, const cWaveFormat& format)
        : cObject(IID_IDirectSoundBuffer), voice(std::move(voice)), format(format)
    {
    }

    HResult GetFormat(cWaveFormat* out, uint32_t size, uint32_t* written) override
    {
        return CopyFormat(format, out, size, written);
    }
    HResult SetFormat(const cWaveFormat*) override { return kSoundFailed; }
    HResult Play(uint32_t, uint32_t, uint32_t flags) override
    {
        // The position arguments and all other flags are ignored; playback continues from the
        // voice's cursor.
        voice->Play((flags & kPlayLooping) != 0);
        return kOk;
    }
    HResult Stop() override
    {
        voice->Stop();
        return kOk;
    }
    HResult Lock(uint32_t offset, uint32_t bytes, void** part1, uint32_t* length1, void** part2,
                 uint32_t* length2, uint32_t) override
    {
        // part2 and length2 may be null.
        if (!part1 || !length1) {
            return kInvalidArg;
        }
        void* p2 = nullptr;
        uint32_t n2 = 0;
        // The voice writes the first part straight into the caller's outputs and leaves them
        // untouched when it fails.
        if (!voice->Lock(offset, bytes, *part1, *length1, p2, n2)) {
            return kInvalidArg;
        }
        // A caller that cannot take a second part gets only the part up to the ring's end.
        if (part2 && length2) {
            *part2 = p2;
            *length2 = n2;
        }
        return kOk;
    }
    // The locked parts are the ring itself: nothing to copy back.
    HResult Unlock(void*, uint32_t, void*, uint32_t) override { return kOk; }
    HResult GetCurrentPosition(uint32_t* play, uint32_t* write) override
    {
        // Either pointer may be null, but not both.
        if (!play && !write) {
            return kInvalidArg;
        }
        uint32_t p = 0;
        uint32_t w = 0;
        voice->GetPosition(p, w);
        if (play) {
            *play = p;
        }
        if (write) {
            *write = w;
        }
        return kOk;
    }
    HResult SetVolume(int32_t millibels) override
    {
        // Out-of-range values are refused here, although the voice itself would clamp them.
        if (millibels < cMixer::kSilence || millibels > 0) {
            return kInvalidArg;
        }
        voice->SetVolume(millibels);
        return kOk;
    }
    HResult GetVolume(int32_t* millibels) override
    {
        if (!millibels) {
            return kInvalidArg;
        }
        *millibels = voice->GetVolume();
        return kOk;
    }
    HResult GetStatus(uint32_t* status) override
    {
        if (!status) {
            return kInvalidArg;
        }
        *status = 0;
        if (voice->IsPlaying()) {
            *status = kStatusPlaying | (voice->IsLooping() ? kStatusLooping : 0);
        }
        return kOk;
    }

private:
    const std::shared_ptr<cMixer::cVoice> voice;
    const cWaveFormat format;
};

void RenderOutput(void* context, int16_t* out, uint32_t frames)
{
    // context is the mixer given to OpenAudio; each call fills frames stereo frames.
    static_cast<cMixer*>(context)->Mix(out, frames);
}

class cDevice final : public cObject<IDirectSound> {
public:
    cDevice() : cObject(IID_IDirectSound) {}
    ~cDevice() override
    {
        // The output is closed only if Initialize opened it. This runs before the mixer member is
        // destroyed, and that mixer is the output's callback context.
        if (mixer) {
            platform::CloseAudio();
        }
    }

    HResult Initialize(const platform::Guid* device) override
    {
        if (device) {
            return kInvalidArg;  // only the default output exists
        }
        // A second Initialize fails and leaves the open output as it is.
        if (mixer) {
            return kSoundFailed;
        }
        auto fresh = std::make_shared<cMixer>();
        uint32_t period = 0;
        // OpenAudio reports the frames taken per render call, which sets how far each voice's
        // write cursor leads its play cursor.
        if (!platform::OpenAudio(RenderOutput, fresh.get(), period)) {
            return kSoundFailed;
        }
        fresh->SetPeriod(period);
        // Stored only after the output has opened, so a failure leaves the device unopened and
        // Initialize can be called again.
        mixer = std::move(fresh);
        return kOk;
    }

    // The output is shared with every other program through the sound server: no level changes
    // anything.
    HResult SetCooperativeLevel(uintptr_t window, uint32_t level) override
    {
        if (window == 0 || (level != kCooperativeNormal && level != kCooperativePriority)) {
            return kInvalidArg;
        }
        return mixer ? kOk : kSoundFailed;
    }

    HResult CreateSoundBuffer(const cSoundBufferDesc* desc, IDirectSoundBuffer** out,
                              platform::IUnknown* outer) override
    {
        if (!desc || !out || desc->size != sizeof(cSoundBufferDesc)) {
            return kInvalidArg;
        }
        *out = nullptr;
        // From here on, *out is null on every failure.
        if (outer) {
            return platform::kNoAggregation;
        }
        if (!mixer) {
            return kSoundFailed;
        }
        if (desc->flags & kBufferCapsPrimary) {
            // A primary buffer takes neither a size nor a format.
            if (desc->bytes != 0 || desc->format) {
                return kInvalidArg;
            }
            *out = new cPrimaryBuffer;
            return kOk;
        }
        const cWaveFormat* f = desc->format;
        // For 16-bit stereo, blockAlign must be 16/8 × 2 = 4, and at 22050 Hz avgBytesPerSec must
        // be 4 × 22050 = 88200. Other bit depths pass this check and are refused by CreateVoice
        // with kSoundFailed.
        if (!f || f->formatTag != kWaveFormatPcm || f->bitsPerSample == 0 ||
            f->blockAlign != f->bitsPerSample / 8 * f->channels ||
            f->avgBytesPerSec != uint32_t(f->blockAlign) * f->samplesPerSec) {
            return kInvalidArg;
        }
        auto voice = mixer->CreateVoice(f->channels, f->bitsPerSample, f->samplesPerSec, desc->bytes);
        if (!voice) {
            return kSoundFailed;
        }
        *out = new cSecondaryBuffer(std::move(voice), *f);
        return kOk;
    }

private:
    std::shared_ptr<cMixer> mixer;  // null until the output is open
};

HResult CreateDevice(const platform::Guid& iid, void** out)
{
    // QueryInterface adds a reference on success, and the Release drops the creation reference, so
    // the caller ends up with the only one. On failure that Release deletes the device.
    auto* device = new cDevice;
    const HResult result = device->QueryInterface(iid, out);
    device->Release();
    return result;
}

}  // namespace

void RegisterSoundDevice()
{
    static std::once_flag once;
    // call_once makes repeated or concurrent calls register the factory only once.
    std::call_once(once, [] { platform::RegisterClassFactory(CLSID_DirectSound, CreateDevice); });
}
