/*
 * Resolves save file paths from the product id in the system settings. A folder set through
 * SetSaveFolderForTest overrides this, and names join that folder directly, without "save".
 */
#include "game/save_folder.h"

#include "foundation/path.h"
#include "foundation/system.h"

namespace {

std::string& Override()
{
    static std::string folder;
    return folder;
}

}  // namespace

std::string GetSaveFilePath(const std::string& name)
{
    if (!Override().empty()) {
        return JoinPath(Override(), name);
    }
    std::string folder = GetWritableDirectory(cSystem::Instance().GetProductID());
    return JoinPath(JoinPath(folder.empty() ? GetModuleDirectory() : folder, "save"), name);
}

void SetSaveFolderForTest(const std::string& folder)
{
    Override() = folder;
}
