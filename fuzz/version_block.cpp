#include "platform/files/version_block.h"

#include <cstddef>
#include <cstdint>

// Arbitrary bytes as a program file: find a block, then query it like the version readers do.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    size_t offset = 0;
    if (!platform::FindVersionBlock(data, size, offset)) {
        return 0;
    }
    platform::VersionInfo info;
    platform::ParseVersionBlock(data + offset, size - offset, info);
    const uint8_t* value = nullptr;
    uint32_t length = 0;
    platform::QueryVersionValue(data + offset, size - offset, "\\VarFileInfo\\Translation", value, length);
    platform::QueryVersionValue(data + offset, size - offset, "\\StringFileInfo\\041103a4\\FileVersion", value,
                                length);
    return 0;
}
