#include "platform/files/file_system.h"
#include "platform/files/file_system_internal.h"

#include "platform/text/codepage.h"
#include "platform/text/cp932_bytes.h"

#include <dirent.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <map>
#include <mutex>
#include <unordered_map>
#include <utility>

namespace platform {

namespace {

bool IsSeparator(char c)
{
    return c == '\\' || c == '/';
}

// The non-empty components of an engine path, split by character.
std::vector<std::string_view> SplitEnginePath(std::string_view path)
{
    std::vector<std::string_view> parts;
    size_t start = 0;
    size_t at = 0;
    while (at < path.size()) {
        // A trail byte is never a separator, even 0x5C.
        if (IsCp932Lead(static_cast<uint8_t>(path[at]))) {
            at += 2;
            continue;
        }
        if (IsSeparator(path[at])) {
            if (at > start) {
                parts.push_back(path.substr(start, at - start));
            }
            start = at + 1;
        }
        ++at;
    }
    if (path.size() > start) {
        parts.push_back(path.substr(start));
    }
    return parts;
}

// A name that is not UTF-8 is taken as Shift-JIS, whose trail bytes may be ASCII letters: they
// are no letters there, and folding them would match another character.
std::string FoldedName(std::string_view name)
{
    std::string folded(name);
    const bool utf8 = IsUtf8(name);
    for (size_t i = 0; i < folded.size(); ++i) {
        if (!utf8 && IsCp932Lead(static_cast<uint8_t>(folded[i]))) {
            ++i;
        } else {
            folded[i] = FoldAscii(folded[i]);
        }
    }
    return folded;
}

// The names of folders already read, by folder identity, each folded name pointing at the lowest
// real name with that folding. A folder whose modification time moved is read again; changes made
// through this file drop their folder explicitly, for file systems with coarse times.
class FolderCache {
public:
    // The real name in folder that equals name ignoring ASCII case, or "" when none.
    std::string FindCaseVariant(const std::string& folder, const std::string& name)
    {
        struct stat info;
        if (stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
            return {};
        }
        std::lock_guard<std::mutex> lock(mutex);
        Key key{info.st_dev, info.st_ino};
        auto found = folders.find(key);
        if (found == folders.end() || found->second.racy ||
            found->second.modified.tv_sec != info.st_mtim.tv_sec ||
            found->second.modified.tv_nsec != info.st_mtim.tv_nsec) {
            if (folders.size() >= kMaxFolders) {
                folders.clear();
            }
            Names names;
            names.modified = info.st_mtim;
            // Folder times advance in coarse ticks: a change in the tick just read would not
            // move the time again, so a folder changed in the last seconds is read every time.
            timespec now{};
            clock_gettime(CLOCK_REALTIME, &now);
            names.racy = now.tv_sec - info.st_mtim.tv_sec < kRacySeconds;
            if (!ReadNames(folder, names.byFolded)) {
                return {};
            }
            found = folders.insert_or_assign(key, std::move(names)).first;
        }
        auto match = found->second.byFolded.find(FoldedName(name));
        return match == found->second.byFolded.end() ? std::string() : match->second;
    }

    void Forget(const std::string& folder)
    {
        struct stat info;
        if (stat(folder.c_str(), &info) != 0) {
            return;
        }
        std::lock_guard<std::mutex> lock(mutex);
        folders.erase(Key{info.st_dev, info.st_ino});
    }

private:
    static constexpr size_t kMaxFolders = 256;
    static constexpr time_t kRacySeconds = 2;
    using Key = std::pair<dev_t, ino_t>;
    struct Names {
        timespec modified{};
        bool racy = false;
        std::unordered_map<std::string, std::string> byFolded;
    };

    static bool ReadNames(const std::string& folder, std::unordered_map<std::string, std::string>& out)
    {
        DIR* dir = opendir(folder.c_str());
        if (!dir) {
            return false;
        }
        while (dirent* entry = readdir(dir)) {
            std::string name = entry->d_name;
            auto [at, inserted] = out.try_emplace(FoldedName(name), name);
            if (!inserted && name < at->second) {
                at->second = name;
            }
        }
        closedir(dir);
        return true;
    }

    std::mutex mutex;
    std::map<Key, Names> folders;
};

FolderCache& Cache()
{
    static FolderCache cache;
    return cache;
}

// The entry of folder (written as prefix: "" or ending in '/') named name: itself, else the one
// that differs from it only in ASCII case; "" when neither is there.
std::string FindEntry(const std::string& prefix, const std::string& folder, const std::string& name)
{
    struct stat info;
    if (lstat((prefix + name).c_str(), &info) == 0) {
        return name;
    }
    return errno == ENOENT ? Cache().FindCaseVariant(folder, name) : std::string();
}

}  // namespace

std::string ParentOf(const std::string& path)
{
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

void ForgetFolder(const std::string& folder)
{
    Cache().Forget(folder);
}

// After an entry of path appeared, vanished or moved.
void ForgetParentOf(const std::string& path)
{
    Cache().Forget(ParentOf(path));
}

bool TranslatePath(std::string_view enginePath, std::string& out)
{
    out.clear();
    if (enginePath.empty()) {
        return true;
    }
    // A NUL would end the system's copy of the path early and name another file.
    if (enginePath.find('\0') != std::string_view::npos) {
        errno = EINVAL;
        return false;
    }
    bool absolute = IsSeparator(enginePath.front());
    if (absolute) {
        out = "/";
    }
    bool missing = false;  // once a component is missing, the ones below it are too
    std::string name;
    for (std::string_view part : SplitEnginePath(enginePath)) {
        if (!Cp932ToName(part, name)) {
            errno = EILSEQ;
            return false;
        }
        std::string folder = out.empty() ? "." : out;
        if (!out.empty() && out.back() != '/') {
            out += '/';
        }
        if (!missing && name != "." && name != "..") {
            std::string found = FindEntry(out, folder, name);
            // A name with no UTF-8 spelling on disk may stand there in the very CP932 bytes the
            // engine gave, as the loose files of a game unpacked from a Japanese archive do.
            if (found.empty() && part != name) {
                found = FindEntry(out, folder, std::string(part));
            }
            if (found.empty()) {
                missing = true;  // made under its UTF-8 spelling
            } else {
                name = std::move(found);
            }
        }
        out += name;
    }
    if (IsSeparator(enginePath.back()) && !out.empty() && out.back() != '/') {
        out += '/';
    }
    return true;
}

bool ToEnginePath(std::string_view nativePath, std::string& out)
{
    out.clear();
    // No name of the system holds a NUL: a path with one was cut from something else.
    if (nativePath.find('\0') != std::string_view::npos) {
        return false;
    }
    if (!nativePath.empty() && nativePath.front() == '/') {
        out = "\\";
    }
    std::string part;
    size_t start = 0;
    while (start <= nativePath.size()) {
        size_t end = nativePath.find('/', start);
        if (end == std::string_view::npos) {
            end = nativePath.size();
        }
        if (end > start) {
            NameToCp932(nativePath.substr(start, end - start), part);
            if (!out.empty() && out.back() != '\\') {
                out += '\\';
            }
            out += part;
        }
        start = end + 1;
    }
    return true;
}

bool AbsoluteNativePath(std::string_view enginePath, std::string& out)
{
    std::string native;
    if (!TranslatePath(enginePath, native)) {
        return false;
    }
    if (native.empty() || native[0] != '/') {
        char* here = getcwd(nullptr, 0);
        native = std::string(here ? here : "") + "/" + native;
        std::free(here);
    }
    out.clear();
    size_t start = 0;
    while (start < native.size()) {
        size_t end = std::min(native.find('/', start), native.size());
        std::string_view part = std::string_view(native).substr(start, end - start);
        if (part == "..") {
            out.erase(std::min(out.rfind('/'), out.size()));
        } else if (!part.empty() && part != ".") {
            out.append("/").append(part);
        }
        start = end + 1;
    }
    if (out.empty()) {
        out = "/";
    }
    return true;
}

}  // namespace platform
