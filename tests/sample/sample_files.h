#pragma once
// Reading the sample game's files by logical name, through the engine's loader and decoders.
#include "foundation/buf.h"
#include "foundation/sound/sound_loader.h"
#include "foundation/stream.h"
#include "foundation/whole_file.h"
#include "graphics/decoders/image_loader.h"

#include <cstdint>
#include <string>
#include <vector>

// The bytes of a game file; empty when it cannot be read.
inline std::string Load(const std::string& name)
{
    cBuf buf;
    if (!LoadWholeFile(buf, name.c_str())) {
        return {};
    }
    return std::string(static_cast<const char*>(buf.GetData()), buf.GetSize());
}

inline bool IsImage(const std::string& name)
{
    std::string bytes = Load(name);
    cStream stream(bytes.data(), uint32_t(bytes.size()));
    cImage image;
    return !bytes.empty() && ReadImage(stream, image) && image.GetPixels() != nullptr;
}

// Every frame or layer; none when the file does not decode.
inline cImageList LoadList(const std::string& name)
{
    std::string bytes = Load(name);
    cStream stream(bytes.data(), uint32_t(bytes.size()));
    cImageList list;
    if (bytes.empty() || !ReadImageList(stream, list)) {
        list.frames.clear();
    }
    return list;
}

// Decodes a whole sound; its frame count, 0 when it does not decode.
inline uint32_t SoundFrames(const std::string& name, std::vector<int16_t>* samples = nullptr)
{
    std::string bytes = Load(name);
    cStream stream(bytes.data(), uint32_t(bytes.size()));
    cSoundLoader loader;
    if (bytes.empty() || !loader.Open(stream) || loader.GetChannels() <= 0) {
        return 0;
    }
    std::vector<int16_t> pcm(loader.GetSize() / 2);
    if (!loader.Read(pcm.data(), uint32_t(pcm.size() * 2))) {
        return 0;
    }
    if (samples) {
        *samples = pcm;
    }
    return uint32_t(pcm.size() / uint32_t(loader.GetChannels()));
}
