/*
 * Wraps the DirectSound device in one cDirectSound instance and each secondary buffer in a
 * cDirectSoundBuf. Open creates the device, a looping primary buffer set to 16-bit stereo 44100 Hz
 * when it falls short of that, and a silent looping buffer. CreateBuffer then makes secondary
 * buffers on that device, which cDirectSoundBuf::Create calls. Every cDirectSoundBuf registers in
 * a mutex-guarded set so Close can release all their buffers before the device goes, and each
 * buffer's calls are serialized by its own cAPI_Section, held from Lock until Unlock.
 */
#include "foundation/sound/direct_sound.h"

#include "foundation/api_section.h"
#include "foundation/com_ptr.h"

#include <cmath>
#include <cstring>
#include <mutex>
#include <set>

namespace {

constexpr uint32_t kOutputChannels = 2;
constexpr uint32_t kOutputBits = 16;
constexpr uint32_t kOutputRate = 44100;
// A silent looping buffer that keeps the output running while the device is open.
constexpr uint32_t kKeepAliveBytes = 64;
constexpr uint32_t kSecondaryFlags =
    kBufferCapsPosition2 | kBufferCapsGlobalFocus | kBufferCapsVolume | kBufferCapsSoftware;

// Every live cDirectSoundBuf. The main thread makes and closes buffers, but the last owner of a
// stream whose worker was left running may destroy one on that worker's thread.
struct Registry {
    std::mutex lock;
    std::set<cDirectSoundBuf*> buffers;
};

Registry& GetRegistry()
{
    static Registry registry;
    return registry;
}

}  // namespace

class cDirectSound::impl final : public cDirectSound {
public:
    ~impl() override
    {
        // Buffers go before the device they were made from.
        keepAlive.Release();
        primary.Release();
        device.Release();
    }

    bool Open(uintptr_t window) override
    {
        if (window == 0) {
            return false;
        }
        if (device.IsNull()) {
            RegisterSoundDevice();
            if (!device.CreateInstance(CLSID_DirectSound, IID_IDirectSound)) {
                return false;
            }
            // A device whose output did not open is dropped, so IsOpen tells the truth.
            if (device->Initialize(nullptr) != platform::kOk) {
                device.Release();
                return false;
            }
        }
        cSoundBufferDesc desc{sizeof(cSoundBufferDesc), kBufferCapsPrimary, 0, 0, nullptr};
        if (device->CreateSoundBuffer(&desc, primary.GetAddress(), nullptr) != platform::kOk) {
            return false;
        }
        cWaveFormat format{};
        if (primary->GetFormat(&format, sizeof format, nullptr) != platform::kOk) {
            return false;
        }
        // Changed only when the current format falls below the wanted one in some respect.
        // Priority cooperation is asked for first, because the primary format cannot be set at the
        // normal level.
        if (format.channels < kOutputChannels || format.bitsPerSample < kOutputBits ||
            format.samplesPerSec < kOutputRate) {
            if (device->SetCooperativeLevel(window, kCooperativePriority) != platform::kOk) {
                return false;
            }
            const cWaveFormat wanted = MakeWaveFormat(kOutputChannels, kOutputBits, kOutputRate);
            primary->SetFormat(&wanted);
        }
        primary->Play(0, 0, kPlayLooping);

        if (!CreateBuffer(keepAlive.GetAddress(), kOutputChannels, kOutputBits, kOutputRate,
                          kKeepAliveBytes)) {
            return false;
        }
        void* part1 = nullptr;
        void* part2 = nullptr;
        uint32_t length1 = 0;
        uint32_t length2 = 0;
        // Locking the whole buffer may still come back in two parts, so both are zeroed; zero is
        // silence in 16-bit PCM.
        if (keepAlive->Lock(0, kKeepAliveBytes, &part1, &length1, &part2, &length2, 0) !=
            platform::kOk) {
            return false;
        }
        std::memset(part1, 0, length1);
        if (part2) {
            std::memset(part2, 0, length2);
        }
        keepAlive->Unlock(part1, length1, part2, length2);
        keepAlive->Play(0, 0, kPlayLooping);
        return true;
    }

    void Close(uintptr_t window) override
    {
        // Secondary buffers are released first, through the registry, so none outlives the device.
        // The cDirectSoundBuf objects remain and can Create again after a new Open.
        cDirectSoundBuf::ReleaseAll();
        if (!keepAlive.IsNull()) {
            keepAlive->Stop();
        }
        if (!primary.IsNull()) {
            primary->Stop();
        }
        keepAlive.Release();
        primary.Release();
        if (!device.IsNull()) {
            // Normal cooperation is restored before the device is dropped, undoing the priority
            // level Open may have set.
            device->SetCooperativeLevel(window, kCooperativeNormal);
            device.Release();
        }
    }

    bool IsOpen() override { return !device.IsNull(); }

    bool CreateBuffer(IDirectSoundBuffer** out, uint32_t channels, uint32_t bits, uint32_t rate,
                      uint32_t bytes) override
    {
        // *out must be null, so a buffer already held there is never overwritten;
        // cDirectSoundBuf::Create releases its buffer first, which keeps this condition.
        if (device.IsNull() || channels == 0 || bits == 0 || rate == 0 || bytes == 0 || !out ||
            *out) {
            return false;
        }
        // The format's channel and bit fields are 16-bit.
        if (channels > UINT16_MAX || bits > UINT16_MAX) {
            return false;
        }
        const cWaveFormat format =
            MakeWaveFormat(static_cast<uint16_t>(channels), static_cast<uint16_t>(bits), rate);
        cSoundBufferDesc desc{sizeof(cSoundBufferDesc), kSecondaryFlags, bytes, 0, &format};
        return device->CreateSoundBuffer(&desc, out, nullptr) == platform::kOk;
    }

private:
    com_ptr<IDirectSound> device;
    com_ptr<IDirectSoundBuffer> primary;
    com_ptr<IDirectSoundBuffer> keepAlive;
};

cDirectSound& cDirectSound::Instance()
{
    static cDirectSound::impl instance;
    return instance;
}

cWaveFormat cDirectSound::MakeWaveFormat(uint16_t channels, uint16_t bits, uint32_t rate)
{
    cWaveFormat format{};
    format.formatTag = kWaveFormatPcm;
    format.channels = channels;
    format.samplesPerSec = rate;
    // Example: 2 channels of 16 bits give a 4-byte block and 4 * 44100 = 176400 bytes a second. A
    // bit count that is not a multiple of 8 is cut down by the division.
    format.blockAlign = static_cast<uint16_t>(bits / 8 * channels);
    format.avgBytesPerSec = format.blockAlign * rate;
    format.bitsPerSample = bits;
    return format;
}

int32_t cDirectSound::VolumeToMillibels(int32_t value, int32_t fullScale)
{
    // A scale below 1 gives 0, the full volume.
    if (fullScale < 1) {
        return 0;
    }
    if (value <= 0) {
        return -10000;
    }
    // The amplitude ratio becomes hundredths of a decibel, 20 dB per decade times 100, truncated
    // toward zero and clamped to -10000..0. Example: 50 of 100 gives 2000 * log10(0.5) = -602.06,
    // so -602; 1 of 100000 gives -10000; anything above full scale gives 0.
    const double m = std::trunc(2000.0 * std::log10(double(value) / double(fullScale)));
    if (m <= -10000.0) {
        return -10000;
    }
    if (m >= 0.0) {
        return 0;
    }
    return static_cast<int32_t>(m);
}

class cDirectSoundBuf::impl {
public:
    IDirectSoundBuffer* buffer = nullptr;
    cAPI_Section section;
};

cDirectSoundBuf::cDirectSoundBuf() : m_impl(new impl)
{
    Registry& r = GetRegistry();
    // Inserted under the registry lock, so the set never changes while ReleaseAll walks it.
    std::lock_guard guard(r.lock);
    r.buffers.insert(this);
}

cDirectSoundBuf::~cDirectSoundBuf()
{
    {
        Registry& r = GetRegistry();
        std::lock_guard guard(r.lock);
        // Removed before Release, so ReleaseAll, which holds this lock, never reaches an object
        // being destroyed.
        r.buffers.erase(this);
    }
    Release();
}

bool cDirectSoundBuf::Create(uint32_t channels, uint32_t bits, uint32_t rate, uint32_t bytes)
{
    cAPI_Lock lock(&m_impl->section);
    // Done under the section, so no other thread sees the buffer between release and creation; the
    // nulled pointer also meets CreateBuffer's need for a null *out.
    Release();
    return cDirectSound::Instance().CreateBuffer(&m_impl->buffer, channels, bits, rate, bytes);
}

void cDirectSoundBuf::Release()
{
    cAPI_Lock lock(&m_impl->section);
    if (IDirectSoundBuffer* old = m_impl->buffer) {
        m_impl->buffer = nullptr;
        old->Release();
    }
}

bool cDirectSoundBuf::Lock(uint32_t offset, uint32_t bytes, void*& part1, uint32_t& length1,
                           void*& part2, uint32_t& length2)
{
    // The section is entered even when the lock fails and is left only by Unlock, so every Lock
    // needs a matching Unlock. The outputs are zeroed so that a failed Lock hands back no stale
    // pointers.
    m_impl->section.Enter();
    part1 = part2 = nullptr;
    length1 = length2 = 0;
    return m_impl->buffer &&
           m_impl->buffer->Lock(offset, bytes, &part1, &length1, &part2, &length2, 0) == platform::kOk;
}

void cDirectSoundBuf::Unlock(void* part1, uint32_t length1, void* part2, uint32_t length2)
{
    if (m_impl->buffer) {
        m_impl->buffer->Unlock(part1, length1, part2, length2);
    }
    m_impl->section.Leave();
}

bool cDirectSoundBuf::Play(bool loop)
{
    cAPI_Lock lock(&m_impl->section);
    return m_impl->buffer &&
           m_impl->buffer->Play(0, 0, loop ? kPlayLooping : 0) == platform::kOk;
}

bool cDirectSoundBuf::Stop()
{
    cAPI_Lock lock(&m_impl->section);
    return m_impl->buffer && m_impl->buffer->Stop() == platform::kOk;
}

bool cDirectSoundBuf::GetPosition(uint32_t& play, uint32_t& write)
{
    cAPI_Lock lock(&m_impl->section);
    uint32_t p = 0;
    uint32_t w = 0;
    if (!m_impl->buffer || m_impl->buffer->GetCurrentPosition(&p, &w) != platform::kOk) {
        return false;
    }
    // The outputs are written only on success.
    play = p;
    write = w;
    return true;
}

bool cDirectSoundBuf::SetVolume(int32_t value, int32_t fullScale)
{
    cAPI_Lock lock(&m_impl->section);
    return m_impl->buffer &&
           m_impl->buffer->SetVolume(cDirectSound::VolumeToMillibels(value, fullScale)) ==
               platform::kOk;
}

bool cDirectSoundBuf::IsPlaying()
{
    cAPI_Lock lock(&m_impl->section);
    uint32_t status = 0;
    return m_impl->buffer && m_impl->buffer->GetStatus(&status) == platform::kOk &&
           (status & kStatusPlaying) != 0;
}

void cDirectSoundBuf::ReleaseAll()
{
    Registry& r = GetRegistry();
    std::lock_guard guard(r.lock);
    // Runs under the registry lock and takes each buffer's section in turn, so a buffer between
    // Lock and Unlock on another thread is released only after its Unlock.
    for (cDirectSoundBuf* buffer : r.buffers) {
        buffer->Release();
    }
}
