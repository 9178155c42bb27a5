/*
 * Logical names go through the path map, and LoadMappedFile tries a loose file in the data folder
 * before the mounted packs' entry. LoadWholeFile logs a failure once, with both the mapped and the
 * logical name.
 */
#include "foundation/whole_file.h"

#include "foundation/buf.h"
#include "foundation/debug_log.h"
#include "foundation/file_pack.h"
#include "foundation/path.h"
#include "foundation/path_map.h"
#include "platform/files/file_system.h"

#include <cstdint>
#include <string>

namespace {

bool ReadLooseFile(cBuf& out, const std::string& path)
{
    platform::File file;
    if (!file.Open(path, platform::File::Mode::Read)) {
        return false;
    }
    // The buffer's size is 32 bits: a larger file must fail, not come back cut.
    int64_t size = file.GetSize();
    // A size of 0 or less fails here, so an empty loose file fails the read instead of falling
    // through to the packs.
    if (size <= 0 || size > int64_t{UINT32_MAX} || !out.Allocate(static_cast<uint32_t>(size))) {
        return false;
    }
    // Both sides are compared as 64-bit values, so a short read of, say, 90 of 100 bytes fails.
    return file.Read(out.GetData(), out.GetSize()) == size;
}

}  // namespace

bool LoadMappedFile(cBuf& out, const char*, const char* mapped)
{
    std::string name = mapped ? mapped : "";
    if (IsSafeDataName(name)) {
        std::string path = JoinPath(ProgramPaths::Instance().GetDataFolder(), name);
        if (FileExists(path)) {
            return ReadLooseFile(out, path);
        }
    }
    std::string packPath;
    cFilePack::cFileInfo entry;
    // Reached when the name is unsafe or no loose file exists; packPath and entry are only used if
    // Find succeeds.
    if (!cFilePack::Instance().Find(name.c_str(), packPath, entry)) {
        return false;
    }
    return ReadPackEntry(out, packPath, entry);
}

bool LoadWholeFile(cBuf& out, const char* name)
{
    std::string mapped;
    cPathMap::Map(name, mapped);
    if (LoadMappedFile(out, name, mapped.c_str())) {
        return true;
    }
    DebugLog("エラー／ファイル：%s (%s)", mapped.c_str(), name ? name : "");
    return false;
}
