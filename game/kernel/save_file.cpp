#include "game/kernel/save_file.h"

#include "foundation/config.h"
#include "foundation/path.h"
#include "foundation/stream.h"
#include "foundation/system.h"
#include "platform/files/file_system.h"
#include "platform/system/program_end.h"

#include <vector>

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

// Whether two engine paths name the same place, however they are spelled.
bool SamePlace(const std::string& a, const std::string& b)
{
    std::string nativeA;
    std::string nativeB;
    return platform::AbsoluteNativePath(a, nativeA) && platform::AbsoluteNativePath(b, nativeB) && nativeA == nativeB;
}

// Only the game's own save folder is made when missing, with the folders above it (a user data
// folder not made yet): a file anywhere else, an export, goes only into a folder that stands, so a
// place that went away (a temporary folder, a drive taken out) is never made anew.
bool MakeFolderOf(const std::string& path)
{
    const std::string folder = GetDirectoryPart(path);
    return DirectoryExists(folder) ||
           (SamePlace(folder, GetDirectoryPart(GetSaveFilePath(""))) && MakeFileDirectory(path));
}

// A folder, a pipe or a socket at one of the places can neither move down nor be replaced: found
// only part-way, it would leave the rotation half done, a file below it overwritten or dropped.
bool HoldOnlyFiles(const std::vector<std::string>& places)
{
    for (const std::string& place : places) {
        const platform::PathKind kind = platform::GetPathKind(place);
        if (kind != platform::PathKind::File && kind != platform::PathKind::Missing) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::string GetSaveFilePath(const std::string& name)
{
    if (!Override().empty()) {
        return JoinPath(Override(), name);
    }
    std::string folder = GetWritableDirectory(ProductId());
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
    return out.GetSize() == size && size != 0;
}

bool WriteSaveFile(const std::string& path, cStream& bytes)
{
    const platform::EndWriteHold whole;
    if (!MakeFolderOf(path)) {
        return false;
    }
    uint32_t size = bytes.GetSize();
    cStream file(cStream::kCreate, path.c_str());
    bool written = bytes.Seek(cStream::kSeekStart, 0) && (size == 0 || CopyStream(file, bytes, size));
    return written && file.Close();
}

bool WriteRotatedSaveFile(const std::vector<std::string>& newestFirst, cStream& bytes)
{
    const platform::EndWriteHold whole;
    uint32_t size = bytes.GetSize();
    std::vector<char> data(size);
    platform::StagedCopy newest;
    if (newestFirst.empty() || !MakeFolderOf(newestFirst.front()) || !HoldOnlyFiles(newestFirst) ||
        !bytes.Seek(cStream::kSeekStart, 0) ||
        (size != 0 && !bytes.Read(data.data(), size)) || !newest.Stage(newestFirst.front(), data.data(), size)) {
        return false;
    }
    // Each place takes a copy of the file above it in one step, from the bottom up, so the file
    // above stays until its own place is taken.
    for (size_t n = newestFirst.size() - 1; n > 0; --n) {
        const std::string& above = newestFirst[n - 1];
        const std::string& place = newestFirst[n];
        bool moved = FileExists(above) ? platform::CopyOver(above, place) : !FileExists(place) || DeletePath(place);
        if (!moved) {
            return false;
        }
    }
    return newest.Commit();
}

void RemoveSaveLeftovers()
{
    platform::RemoveLeftovers(GetSaveFilePath(""), platform::Leftovers::All);
}
