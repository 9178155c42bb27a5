/*
 * Forwards each call to the decoder in m_impl, which copies of a cSoundLoader share. Only Open
 * creates a decoder; every other call checks for one first.
 */
#include "foundation/sound/sound_loader.h"

#include "foundation/sound/sound_loader_ogg.h"

bool cSoundLoader::Open(cStream& file)
{
    m_impl.Reset(new cSoundLoaderOGG);
    return m_impl->Open(file);
}

void cSoundLoader::Close()
{
    if (m_impl.Get()) {
        m_impl->Close();
    }
}

bool cSoundLoader::Read(void* buffer, uint32_t bytes)
{
    // Short-circuits, so with no decoder nothing is read.
    return m_impl.Get() && m_impl->Read(buffer, bytes);
}

void cSoundLoader::SetLoop(bool on)
{
    if (m_impl.Get()) {
        m_impl->SetLoop(on);
    }
}

uint32_t cSoundLoader::GetSize() const
{
    return m_impl.Get() ? m_impl->GetSize() : 0;
}

int32_t cSoundLoader::GetChannels() const
{
    return m_impl.Get() ? m_impl->GetChannels() : 0;
}

int32_t cSoundLoader::GetRate() const
{
    return m_impl.Get() ? m_impl->GetRate() : 0;
}
