#include "foundation/file_pack.h"
#include "foundation/stream.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// The bytes are a pack file: header, then as much of the index as they hold.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> bytes(data, data + size);
    cStream stream(bytes.data(), static_cast<uint32_t>(bytes.size()));
    uint32_t priority = 0;
    uint32_t count = 0;
    std::vector<cFilePack::cFileInfo> entries;
    if (ReadPackHeader(stream, priority, count)) {
        ReadPackIndex(stream, count, entries);
    }
    return 0;
}
