#include "data_file.h"
#include "foundation/save.h"
#include "foundation/stream.h"
#include "game/kernel/save_info.h"
#include "game/kernel/slot_file.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

// The bytes are a slot file after its signature and thumbnail (the title on), read down to the
// check of whether a game can be restored from it. The data folder of a fresh program folder
// holds the script "script/s", so a name in the tree can pass.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = WriteInput(ProgramFolder() + "/data/script/s", ".end\n", 5);
    static const size_t header = 8 + size_t{cSaveInfo::kThumbnailWidth} * cSaveInfo::kThumbnailHeight * 3;
    static std::string file = "VeskVosk" + std::string(header - 8, '\0');
    file.resize(header);
    file.append(reinterpret_cast<const char*>(data), size);
    cStream bytes(file.data(), static_cast<uint32_t>(file.size()));
    cSaveInfo info;
    cSave root;
    if (!ready || (ReadSlotFile(bytes, info, root) && CanRestoreSlot(root) && root.GetData().children.empty())) {
        abort();
    }
    return 0;
}
