#include "data_file.h"
#include "foundation/config.h"
#include "game/kernel/kernel_system.h"
#include "game/kernel/save_file.h"
#include "platform/files/file_system.h"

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
    static const std::string saveFolder = ProgramFolder() + "/save";
    static const bool ready = [] {
        std::string engineFolder;
        if (!platform::ToEnginePath(saveFolder, engineFolder)) {
            return false;
        }
        SetSaveFolderForTest(engineFolder);
        return WriteInput(ProgramFolder() + "/data/fuzz_global.ini", kConfig, sizeof kConfig - 1) &&
               cConfigLoader::Instance().Load("/fuzz_global.ini");
    }();
    if (!ready || !WriteInput(saveFolder + "/global.dat", data, size)) {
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
