#include "foundation/config.h"
#include "foundation/path.h"
#include "game/kernel_system.h"
#include "game/save_file.h"
#include "platform/file_system.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

// Declared names whose numbers the keys of a fuzzed tree can hit.
const char kConfig[] =
    "[UserFlags]\nG000 = V0\nG001 = V1\nG1000 = V2\nG-1 = V3\n[FileFlags]\nG000 = F0\nG007 = F1\n";
const char* const kNames[] = {"$V0", "$V1", "$V2", "$V3", "$F0", "$F1"};

struct Values {
    int v[6] = {};
    bool operator==(const Values&) const = default;
};

Values Read()
{
    Values values;
    for (int i = 0; i < 6; ++i) {
        cKernelSystem::Instance()->GetValue(kNames[i], values.v[i]);
    }
    return values;
}

}  // namespace

// The bytes are the global data file, read back as after a configuration load. A change then
// writes the values, which must read back as they were.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string folder = JoinPath(ProgramPaths::Instance().GetDataFolder(), "..\\fuzz_save");
    static const bool ready = [] {
        SetSaveFolderForTest(folder);
        std::string config = JoinPath(ProgramPaths::Instance().GetDataFolder(), "fuzz_global.ini");
        return MakeDirectories(folder) && platform::WriteWholeFile(config, kConfig, sizeof kConfig - 1) &&
               cConfigLoader::Instance().Load("/fuzz_global.ini");
    }();
    if (!ready || !platform::WriteWholeFile(JoinPath(folder, "global.dat"), data, size)) {
        return 0;
    }
    cKernelSystem* system = cKernelSystem::Instance();
    NotifyConfigObservers();
    Values loaded = Read();
    system->SetValue("$V0", loaded.v[0] ^ 1);
    loaded.v[0] ^= 1;
    NotifyConfigObservers();
    if (!(Read() == loaded)) {
        abort();
    }
    return 0;
}
