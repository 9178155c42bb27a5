/*
 * Implements the whole-sound buffer. Load reads a file and decodes it with the sound loader into a
 * fresh device buffer sized to the decoded length. The other calls forward to that buffer, and
 * impl keeps the volume on the 0..100 scale.
 */
#include "foundation/sound/sound_buffer.h"

#include "foundation/buf.h"
#include "foundation/sound/direct_sound.h"
#include "foundation/sound/sound_loader.h"
#include "foundation/stream.h"
#include "foundation/whole_file.h"

namespace {

constexpr int32_t kFullVolume = 100;
constexpr uint32_t kBits = 16;

}  // namespace

class cSoundBuffer::impl {
public:
    ~impl()
    {
        // Stop, then Release: the same order Load uses to drop an earlier sound.
        buffer.Stop();
        buffer.Release();
    }

    cDirectSoundBuf buffer;
    int32_t volume = kFullVolume;
};

cSoundBuffer::cSoundBuffer() : m_impl(new impl) {}

cSoundBuffer::~cSoundBuffer() = default;

bool cSoundBuffer::Load(const char* name)
{
    cDirectSoundBuf& buffer = m_impl->buffer;
    // Any earlier sound is dropped first, so after a failed load no buffer is held and later calls
    // return false.
    buffer.Stop();
    buffer.Release();
    cBuf file;
    if (!LoadWholeFile(file, name)) {
        return false;
    }
    cStream bytes(file.GetData(), file.GetSize());
    cSoundLoader loader;
    loader.Open(bytes);
    const uint32_t size = loader.GetSize();
    // A failed open leaves zero channels and size, which the buffer refuses.
    if (!buffer.Create(static_cast<uint32_t>(loader.GetChannels()), kBits,
                       static_cast<uint32_t>(loader.GetRate()), size)) {
        return false;
    }
    void* part1 = nullptr;
    void* part2 = nullptr;
    uint32_t length1 = 0;
    uint32_t length2 = 0;
    // Unlock runs even when Lock fails, because the buffer's Lock enters its section whatever the
    // result.
    if (!buffer.Lock(0, size, part1, length1, part2, length2)) {
        buffer.Unlock(part1, length1, part2, length2);
        return false;
    }
    // A file that ends early, or at its loop end (the loop flag stays off), leaves silence.
    loader.Read(part1, length1);
    if (part2) {
        loader.Read(part2, length2);
    }
    buffer.Unlock(part1, length1, part2, length2);
    return true;
}

bool cSoundBuffer::Play(bool loop)
{
    // Reapplied on every play with a full scale of 100. For example, volume 10 becomes 2000 ×
    // log10(0.1) = -2000 mB.
    m_impl->buffer.SetVolume(m_impl->volume, kFullVolume);
    return m_impl->buffer.Play(loop);
}

bool cSoundBuffer::Stop()
{
    return m_impl->buffer.Stop();
}

bool cSoundBuffer::SetVolume(int32_t volume)
{
    // Kept even if applying it fails, so the next Play applies it again.
    m_impl->volume = volume;
    return m_impl->buffer.SetVolume(volume, kFullVolume);
}

bool cSoundBuffer::IsPlaying()
{
    return m_impl->buffer.IsPlaying();
}
