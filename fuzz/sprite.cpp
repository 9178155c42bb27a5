#include "data_file.h"
#include "graphics/sprite.h"
#include "platform/media/clock.h"

// Input: any picture file (PNG and MNG chunk CRCs put right), stored as a data file and loaded
// by name into both sprite kinds; the animation is then asked for frames across a clock that
// jumps by the input's first bytes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static platform::ManualClock clock;
    [[maybe_unused]] static const bool hooked = (platform::SetClockHook(&clock), true);
    const char* name = WriteInputFile(data, size);
    cSpritePlain plain;
    plain.Load(name);
    cSpriteAnime anime;
    anime.Load(name);
    for (size_t k = 0; k < 16 && k < size; ++k) {
        clock.Advance(uint32_t(data[k]) * 97);
        anime.GetImage();
    }
    return 0;
}
