/*
 * Resolves save file paths and moves whole save files between disk and memory streams. A test
 * folder, when set, replaces the resolved one; otherwise the product id read from the
 * configuration picks a writable data folder, with the module directory as the fallback.
 */
#include "game/save_file.h"

#include "foundation/config.h"
#include "foundation/path.h"
#include "foundation/stream.h"
#include "foundation/system.h"

namespace {

std::string& Override()
{
    static std::string folder;
    return folder;
}

// Asked of the configuration itself, so that an observer that runs before the system settings
// have followed a new load already gets the new id.
std::string ProductId()
{
    cConfigData section;
    cConfigLoader::Instance().GetSection("System", section);
    return section.GetString("ProductID", cSystem::Instance().GetProductID());
}

}  // namespace

std::string GetSaveFilePath(const std::string& name)
{
    if (!Override().empty()) {
        return JoinPath(Override(), name);
    }
    std::string folder = GetWritableDirectory(ProductId());
    // "save" is added only on this path; an override folder holds the files directly.
    return JoinPath(JoinPath(folder.empty() ? GetModuleDirectory() : folder, "save"), name);
}

void SetSaveFolderForTest(const std::string& folder)
{
    Override() = folder;
}

bool ReadSaveFile(const std::string& path, cStream& out)
{
    cStream file(cStream::kOpenRead, path.c_str());
    uint32_t size = file.GetSize();
    out = size == 0 ? cStream() : cStream(file, size);
    // Fails on an empty file as well as on a short copy, so an empty save never counts as read.
    return out.GetSize() == size && size != 0;
}

bool WriteSaveFile(const std::string& path, cStream& bytes)
{
    if (!DirectoryExists(GetDirectoryPart(path)) && !MakeFileDirectory(path)) {
        return false;
    }
    uint32_t size = bytes.GetSize();
    cStream file(cStream::kCreate, path.c_str());
    bool written = bytes.Seek(cStream::kSeekStart, 0) && (size == 0 || CopyStream(file, bytes, size));
    return written && file.Close();
}
