/*
 * Walks a data folder and turns each regular file into a GameFile named as the engine names it:
 * the path relative to the folder, with '\' separators, converted to Shift-JIS. A file ending in
 * ".dat" in any case is read as a pack: its entries, read through the engine's pack reader, go to
 * files, and the pack's raw bytes up to the end of its index go to packs. Any other file is read
 * whole into files. The first unreadable file or unconvertible name stops the walk with an error.
 */
#include "fuzz/seeds/game_files.h"

#include "foundation/buf.h"
#include "foundation/file_pack.h"
#include "foundation/str_util.h"
#include "foundation/stream.h"
#include "platform/files/file_system.h"
#include "platform/text/codepage.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace seeds {

namespace {

namespace fs = std::filesystem;

bool ReadFile(const fs::path& path, std::string& bytes)
{
    std::ifstream in(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // An unopened file reads as empty, so is_open is what separates it from a genuinely empty
    // file.
    return !in.bad() && in.is_open();
}

bool IsPack(const fs::path& path)
{
    return StrEqualNoCase(path.extension().string(), ".dat");
}

// The pack's entries into files, its header and index into index.
bool ReadPack(const fs::path& path, std::vector<GameFile>& files, std::string& index)
{
    std::string enginePath;
    // The pack reader opens files by the engine's own path form; a path that cannot be converted
    // counts as an unreadable pack.
    if (!platform::ToEnginePath(path.string(), enginePath)) {
        return false;
    }
    cStream stream(cStream::kOpenRead, enginePath.c_str());
    uint32_t priority = 0;
    uint32_t count = 0;
    std::vector<cFilePack::cFileInfo> entries;
    if (!ReadPackHeader(stream, priority, count) || !ReadPackIndex(stream, count, entries)) {
        return false;
    }
    // Key byte, name length, the name, offset and size.
    size_t indexEnd = kPackHeaderSize;
    for (const cFilePack::cFileInfo& entry : entries) {
        // An entry named "a.png" adds 1+1+5+4+4 = 15 bytes, so the index ends at the header size
        // plus the sum over all entries.
        indexEnd += 1 + 1 + entry.name.size() + 4 + 4;
        cBuf data;
        if (!ReadPackEntry(data, enginePath, entry)) {
            return false;
        }
        const char* bytes = static_cast<const char*>(data.GetData());
        files.push_back({entry.name, std::string(bytes, bytes + data.GetSize())});
    }
    std::string whole;
    // The pack is read again from the host path to cut its raw bytes; a file shorter than the
    // computed index end counts as unreadable.
    if (!ReadFile(path, whole) || whole.size() < indexEnd) {
        return false;
    }
    index = whole.substr(0, indexEnd);
    return true;
}

}  // namespace

bool ReadGameFiles(const std::string& dataFolder, std::vector<GameFile>& files, std::vector<GameFile>& packs,
                   std::string& error)
{
    std::error_code failure;
    // The error_code overloads end the loop on a listing failure instead of throwing; it is
    // reported after the loop.
    for (fs::recursive_directory_iterator it(dataFolder, failure), end; !failure && it != end; it.increment(failure)) {
        if (!it->is_regular_file()) {
            continue;
        }
        const fs::path& path = it->path();
        std::string name;
        std::string relative = fs::relative(path, dataFolder).string();
        // "script/main.txt" becomes "script\main.txt", the separator the engine's names use.
        std::replace(relative.begin(), relative.end(), '/', '\\');
        if (!platform::Utf8ToCp932(relative, name)) {
            error = "a name Shift-JIS cannot hold: " + relative;
            return false;
        }
        GameFile file{name, {}};
        // For a pack, ReadPack appends its entries straight to files and fills file.bytes with the
        // index, so entries come before the pack's own record.
        const bool read = IsPack(path) ? ReadPack(path, files, file.bytes) : ReadFile(path, file.bytes);
        if (!read) {
            error = "cannot read " + path.string();
            return false;
        }
        (IsPack(path) ? packs : files).push_back(std::move(file));
    }
    if (failure) {
        error = "cannot list " + dataFolder + ": " + failure.message();
        return false;
    }
    return true;
}

}  // namespace seeds
