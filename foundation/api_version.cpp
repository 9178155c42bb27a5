/*
 * Reads a program file's version block into a buffer and records its first translation. GetString
 * combines that translation with a text name into a lookup path within the stored block. Load must
 * succeed before GetString returns anything. Clear, which also starts every Load, resets both the
 * block and the translation.
 */
#include "foundation/api_version.h"

#include "foundation/path.h"
#include "foundation/str_util.h"
#include "platform/files/file_system.h"
#include "platform/files/version_block.h"

#include <cstring>
#include <vector>

bool cAPI_Version::Load(const char* path)
{
    Clear();
    std::string file = path ? path : GetModulePath();
    std::string native;
    std::vector<uint8_t> block;
    if (file.empty() || !platform::TranslatePath(file, native) || !platform::ReadVersionBlock(native, block)) {
        return false;
    }
    if (block.empty() || block.size() > UINT32_MAX || !data.Allocate(static_cast<uint32_t>(block.size()))) {
        return false;
    }
    std::memcpy(data.GetData(), block.data(), block.size());

    const uint8_t* value = nullptr;
    uint32_t length = 0;
    if (!platform::QueryVersionValue(block.data(), block.size(), "\\VarFileInfo\\Translation", value, length) ||
        length != 4) {
        // A block without a four-byte translation is dropped, so no half-loaded state remains.
        Clear();
        return false;
    }
    // Two little-endian words: language, then code page.
    uint32_t language = value[0] | (value[1] << 8);
    uint32_t codePage = value[2] | (value[3] << 8);
    // Bytes 09 04 B0 04 give language 0x0409 and code page 0x04B0, so translation is 0x040904B0
    // and GetString looks under \StringFileInfo\040904b0\.
    translation = (language << 16) | codePage;
    return true;
}

bool cAPI_Version::GetString(std::string& out, const char* name) const
{
    if (!name || !data.GetData() || translation == 0) {
        return false;
    }
    std::string key = StrFormat("\\StringFileInfo\\%08lx\\%s", static_cast<unsigned long>(translation), name);
    const uint8_t* value = nullptr;
    uint32_t length = 0;
    if (!platform::QueryVersionValue(static_cast<const uint8_t*>(data.GetData()), data.GetSize(), key, value,
                                     length)) {
        return false;
    }
    out.assign(reinterpret_cast<const char*>(value));
    return true;
}

void cAPI_Version::Clear()
{
    data.Free();
    translation = 0;
}
