#include "chunk_crc.h"
#include "foundation/path.h"
#include "graphics/sprite.h"
#include "platform/clock.h"
#include "platform/file_system.h"
#include "platform/program_location.h"

#include <cstdlib>
#include <string>

// Input: any picture file (PNG and MNG chunk CRCs put right), stored as a data file and loaded
// by name into both sprite kinds; the animation is then asked for frames across a clock that
// jumps by the input's first bytes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static platform::ManualClock clock;
    static const std::string file = [] {
        char folder[] = "/tmp/vvfuzz-sprite-XXXXXX";
        platform::SetProgramArgument((std::string(mkdtemp(folder)) + "/VeskVosk").c_str());
        platform::SetClockHook(&clock);
        MakeDirectories(ProgramPaths::Instance().GetDataFolder());
        return JoinPath(ProgramPaths::Instance().GetDataFolder(), "input");
    }();
    std::vector<uint8_t> bytes(data, data + size);
    FixChunkCrcs(bytes);
    platform::WriteWholeFile(file, bytes.data(), bytes.size());
    cSpritePlain plain;
    plain.Load("input");
    cSpriteAnime anime;
    anime.Load("input");
    for (size_t k = 0; k < 16 && k < size; ++k) {
        clock.Advance(uint32_t(data[k]) * 97);
        anime.GetImage();
    }
    return 0;
}
