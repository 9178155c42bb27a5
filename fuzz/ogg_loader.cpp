#include "foundation/sound/sound_loader.h"
#include "foundation/stream.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Only read: the input needs no copy.
    cStream stream(const_cast<uint8_t*>(data), static_cast<uint32_t>(size));
    cSoundLoader loader;
    loader.Open(stream);
    loader.SetLoop(true);  // loop jumps and the end tag are part of the decode
    std::vector<uint8_t> pcm(16384);
    for (int i = 0; i < 16 && loader.Read(pcm.data(), static_cast<uint32_t>(pcm.size())); ++i) {
    }
    return 0;
}
