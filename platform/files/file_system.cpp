#include "platform/files/file_system.h"

#include "platform/text/codepage.h"
#include "platform/text/cp932_bytes.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <optional>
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

std::string ParentOf(const std::string& path)
{
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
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

// After an entry of path appeared, vanished or moved.
void ForgetParentOf(const std::string& path)
{
    Cache().Forget(ParentOf(path));
}

bool Translate(std::string_view enginePath, std::string& out)
{
    out.clear();
    if (enginePath.empty()) {
        return true;
    }
    // A NUL would end the system's copy of the path early and name another file.
    if (enginePath.find('\0') != std::string_view::npos) {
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
            return false;
        }
        std::string folder = out.empty() ? "." : out;
        if (!out.empty() && out.back() != '/') {
            out += '/';
        }
        if (!missing && name != "." && name != "..") {
            struct stat info;
            std::string exact = out + name;
            if (lstat(exact.c_str(), &info) != 0) {
                std::string variant =
                    errno == ENOENT ? Cache().FindCaseVariant(folder, name) : std::string();
                if (variant.empty()) {
                    missing = true;
                } else {
                    name = variant;
                }
            }
        }
        out += name;
    }
    if (IsSeparator(enginePath.back()) && !out.empty() && out.back() != '/') {
        out += '/';
    }
    return true;
}

void (*stepHook)() = nullptr;
void (*beforeOpenHook)() = nullptr;

// Before every change of the names in a folder.
void BeforeStep()
{
    if (stepHook) {
        stepHook();
    }
}

// Temporary names: a prefix of the kind, 16 hex digits, ".tmp".
constexpr std::string_view kReplacePrefix = ".vv";
constexpr std::string_view kStagedPrefix = ".vvstage";
constexpr std::string_view kTemporarySuffix = ".tmp";
constexpr size_t kTemporaryDigits = 16;

enum class TemporaryKind { Replace, Staged };

std::string TemporaryName(TemporaryKind kind)
{
    static std::atomic<uint64_t> counter{0};
    uint64_t mix = static_cast<uint64_t>(
                       std::chrono::steady_clock::now().time_since_epoch().count()) ^
                   (static_cast<uint64_t>(getpid()) << 40) ^ (counter.fetch_add(1) * 0x9E3779B97F4A7C15ull);
    char digits[kTemporaryDigits + 1];
    std::snprintf(digits, sizeof(digits), "%016llx", static_cast<unsigned long long>(mix));
    std::string name(kind == TemporaryKind::Staged ? kStagedPrefix : kReplacePrefix);
    return name.append(digits).append(kTemporarySuffix);
}

bool HasTemporaryForm(std::string_view name, std::string_view prefix)
{
    if (name.size() != prefix.size() + kTemporaryDigits + kTemporarySuffix.size() ||
        name.substr(0, prefix.size()) != prefix ||
        name.substr(name.size() - kTemporarySuffix.size()) != kTemporarySuffix) {
        return false;
    }
    for (char c : name.substr(prefix.size(), kTemporaryDigits)) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
            return false;
        }
    }
    return true;
}

// Makes a new entry beside target under a temporary name no one else has, through make (which
// answers like open or link: -1 with errno set when it fails); its result, or -1 with temporary
// cleared.
template <class Make>
int MakeTemporaryBeside(const std::string& target, TemporaryKind kind, std::string& temporary, Make make)
{
    std::string folder = ParentOf(target);
    for (int attempt = 0; attempt < 64; ++attempt) {
        temporary = folder + "/" + TemporaryName(kind);
        BeforeStep();
        int result = make(temporary.c_str());
        if (result >= 0 || errno != EEXIST) {
            if (result < 0) {
                temporary.clear();
            }
            return result;
        }
    }
    temporary.clear();
    return -1;
}

// Opens a new file beside target that no one else has; -1 when it cannot.
int CreateTemporaryBeside(const std::string& target, std::string& temporary,
                          TemporaryKind kind = TemporaryKind::Replace)
{
    return MakeTemporaryBeside(target, kind, temporary, [](const char* path) {
        return open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    });
}

void SyncFolderOf(const std::string& path)
{
    int dir = open(ParentOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        fsync(dir);
        close(dir);
    }
}

// Puts temporary in target's place and makes that last; the temporary stays when it cannot.
bool RenameInPlace(const std::string& temporary, const std::string& target)
{
    BeforeStep();
    if (rename(temporary.c_str(), target.c_str()) != 0) {
        return false;
    }
    // Where both names are already links of one file (a rotation stopped after its second name
    // was made), rename succeeds without doing anything: the temporary name goes by itself.
    struct stat left;
    if (lstat(temporary.c_str(), &left) == 0) {
        unlink(temporary.c_str());
    }
    SyncFolderOf(target);
    ForgetParentOf(target);
    return true;
}

// RenameInPlace; the temporary goes when it cannot be put in place.
bool RenameOver(std::string& temporary, const std::string& target)
{
    bool ok = RenameInPlace(temporary, target);
    if (!ok) {
        unlink(temporary.c_str());
    }
    temporary.clear();
    return ok;
}

bool WriteAll(int fd, const char* data, size_t n)
{
    while (n > 0) {
        ssize_t done = write(fd, data, n);
        if (done < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        data += done;
        n -= static_cast<size_t>(done);
    }
    return true;
}

// A regular file copied to a new temporary file beside to and flushed to the disk, with the
// source's times and the given mode (the source's when none). False, leaving nothing behind,
// when any step fails.
bool CopyBeside(const std::string& from, const std::string& to, std::optional<mode_t> mode, std::string& temporary)
{
    struct stat info;
    int source = OpenRegularFile(from, O_RDONLY, &info);
    if (source < 0) {
        return false;
    }
    int copy = CreateTemporaryBeside(to, temporary, TemporaryKind::Staged);
    bool ok = copy >= 0;
    char buffer[65536];
    while (ok) {
        ssize_t got = read(source, buffer, sizeof(buffer));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            ok = got == 0;
            break;
        }
        ok = WriteAll(copy, buffer, static_cast<size_t>(got));
    }
    close(source);
    if (copy < 0) {
        return false;
    }
    timespec times[2] = {info.st_atim, info.st_mtim};
    ok = ok && fchmod(copy, mode.value_or(info.st_mode) & 07777) == 0 && futimens(copy, times) == 0 &&
         fsync(copy) == 0;
    ok = close(copy) == 0 && ok;
    if (!ok) {
        unlink(temporary.c_str());
        temporary.clear();
    }
    return ok;
}

// A regular file copied to a new file at to, failing when to exists; mode and times follow.
bool CopyFileNoReplace(const std::string& from, const std::string& to)
{
    std::string temporary;
    if (!CopyBeside(from, to, std::nullopt, temporary)) {
        return false;
    }
    // link refuses an existing name, which rename would silently replace.
    bool ok = link(temporary.c_str(), to.c_str()) == 0;
    unlink(temporary.c_str());
    if (ok) {
        SyncFolderOf(to);
    }
    return ok;
}

// Whether a rename may put a file in path's place: nothing stands there, or a regular file (links
// followed). A folder, a pipe, a socket or a device is never put aside by a write. exists tells
// which, and info receives the status of what stands there.
bool MayBeReplaced(const std::string& path, struct stat& info, bool& exists)
{
    exists = stat(path.c_str(), &info) == 0;
    return !exists || S_ISREG(info.st_mode);
}

// One system call that adds or removes an entry; the parent folder's cached names go after it.
bool ChangeEntry(std::string_view enginePath, int (*call)(const char* path))
{
    std::string path;
    if (enginePath.empty() || !Translate(enginePath, path)) {
        return false;
    }
    BeforeStep();
    if (call(path.c_str()) != 0) {
        return false;
    }
    ForgetParentOf(path);
    return true;
}

}  // namespace

bool TranslatePath(std::string_view enginePath, std::string& out)
{
    return Translate(enginePath, out);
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
    if (!Translate(enginePath, native)) {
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

int OpenRegularFile(const std::string& nativePath, int flags, struct stat* info)
{
    struct stat own;
    struct stat& status = info ? *info : own;
    // Looked at before the open, so that a device is not even opened (its driver may wait or act
    // on an open). The open cannot wait on a pipe either, and what it opened is looked at again:
    // the entry may have changed in between. A regular file is read and written as usual.
    if (stat(nativePath.c_str(), &status) == 0 && !S_ISREG(status.st_mode)) {
        return -1;
    }
    if (beforeOpenHook) {
        beforeOpenHook();
    }
    int fd = open(nativePath.c_str(), flags | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0 && (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) ||
                    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0)) {
        close(fd);
        return -1;
    }
    return fd;
}

PathKind GetPathKind(std::string_view enginePath)
{
    std::string path;
    struct stat info;
    if (enginePath.empty() || !Translate(enginePath, path) || stat(path.c_str(), &info) != 0) {
        return PathKind::Missing;
    }
    return S_ISREG(info.st_mode) ? PathKind::File : S_ISDIR(info.st_mode) ? PathKind::Directory : PathKind::Other;
}

bool MakeDirectory(std::string_view enginePath)
{
    return ChangeEntry(enginePath, [](const char* path) { return mkdir(path, 0777); });
}

bool RemoveDirectory(std::string_view enginePath)
{
    return ChangeEntry(enginePath, rmdir);
}

bool RemoveFile(std::string_view enginePath)
{
    return ChangeEntry(enginePath, unlink);
}

bool MovePath(std::string_view fromPath, std::string_view toPath)
{
    std::string from;
    std::string to;
    if (fromPath.empty() || toPath.empty() || !Translate(fromPath, from) || !Translate(toPath, to)) {
        return false;
    }
    struct stat info;
    if (lstat(from.c_str(), &info) != 0) {
        return false;
    }
    BeforeStep();
    bool moved = renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0;
    if (!moved && errno == EXDEV && S_ISREG(info.st_mode)) {
        moved = CopyFileNoReplace(from, to) && unlink(from.c_str()) == 0;
    } else if (!moved && errno == EINVAL) {
        // A file system without the no-replace flag: link refuses an existing target; a folder
        // can only be checked first.
        if (!S_ISDIR(info.st_mode)) {
            moved = link(from.c_str(), to.c_str()) == 0 && unlink(from.c_str()) == 0;
        } else {
            struct stat existing;
            moved = lstat(to.c_str(), &existing) != 0 && errno == ENOENT &&
                    rename(from.c_str(), to.c_str()) == 0;
        }
    }
    ForgetParentOf(from);
    ForgetParentOf(to);
    return moved;
}

bool ListDirectory(std::string_view enginePath, std::vector<DirectoryEntry>& out)
{
    out.clear();
    std::string path;
    if (!Translate(enginePath, path)) {
        return false;
    }
    DIR* dir = opendir(path.empty() ? "." : path.c_str());
    if (!dir) {
        return false;
    }
    int dirFd = dirfd(dir);
    while (dirent* entry = readdir(dir)) {
        std::string_view name = entry->d_name;
        DirectoryEntry item;
        if (name == "." || name == "..") {
            continue;
        }
        NameToCp932(name, item.name);
        struct stat info;
        if (fstatat(dirFd, entry->d_name, &info, 0) != 0 &&
            fstatat(dirFd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) {
            continue;
        }
        item.isDirectory = S_ISDIR(info.st_mode);
        item.modified = static_cast<int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
        out.push_back(std::move(item));
    }
    closedir(dir);
    return true;
}

bool SetModifiedTime(std::string_view enginePath, int64_t nanoseconds)
{
    std::string path;
    if (enginePath.empty() || !Translate(enginePath, path)) {
        return false;
    }
    int64_t seconds = nanoseconds / 1000000000;
    int64_t rest = nanoseconds % 1000000000;
    if (rest < 0) {
        rest += 1000000000;
        --seconds;
    }
    timespec times[2];
    times[0].tv_sec = 0;
    times[0].tv_nsec = UTIME_OMIT;
    times[1].tv_sec = static_cast<time_t>(seconds);
    times[1].tv_nsec = static_cast<long>(rest);
    return utimensat(AT_FDCWD, path.c_str(), times, 0) == 0;
}

bool File::Open(std::string_view enginePath, Mode mode)
{
    Abandon();
    std::string path;
    if (enginePath.empty() || !Translate(enginePath, path)) {
        return false;
    }
    if (mode != Mode::Replace) {
        fd = OpenRegularFile(path, mode == Mode::Read ? O_RDONLY : O_WRONLY);
        writable = fd >= 0 && mode == Mode::Write;
        return fd >= 0;
    }
    struct stat info;
    // A link keeps linking: the file it names is the one replaced.
    if (lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
        if (char* real = realpath(path.c_str(), nullptr)) {
            path = real;
            std::free(real);
        }
    }
    // A file the user may not write is not replaced: renaming over it would succeed where
    // writing it would not.
    bool exists = false;
    if (!MayBeReplaced(path, info, exists) || (exists && access(path.c_str(), W_OK) != 0)) {
        return false;
    }
    fd = CreateTemporaryBeside(path, temporary);
    if (fd < 0) {
        return false;
    }
    if (exists) {
        fchmod(fd, info.st_mode & 07777);
    }
    target = path;
    failed = false;
    writable = true;
    return true;
}

void File::Discard()
{
    unlink(temporary.c_str());
    temporary.clear();
    target.clear();
    failed = false;
}

bool File::Close()
{
    if (fd < 0) {
        return false;
    }
    // In place, a write the system took may still fail on its way to the disk: the flush
    // reports it.
    bool ok = !failed && (!writable || fsync(fd) == 0);
    ok = close(fd) == 0 && ok;
    fd = -1;
    writable = false;
    if (temporary.empty()) {
        failed = false;
        return ok;
    }
    if (!ok) {
        Discard();
        return false;
    }
    ok = RenameOver(temporary, target);
    target.clear();
    failed = false;
    return ok;
}

void File::Abandon()
{
    if (fd < 0) {
        return;
    }
    close(fd);
    fd = -1;
    writable = false;
    if (temporary.empty()) {
        failed = false;
    } else {
        Discard();
    }
}

int64_t File::GetSize() const
{
    struct stat info;
    if (fd < 0 || fstat(fd, &info) != 0) {
        return -1;
    }
    return static_cast<int64_t>(info.st_size);
}

int64_t File::Tell() const
{
    if (fd < 0) {
        return -1;
    }
    return static_cast<int64_t>(lseek(fd, 0, SEEK_CUR));
}

int64_t File::Seek(int64_t offset, From from)
{
    if (fd < 0) {
        return -1;
    }
    int whence = from == From::Start ? SEEK_SET : from == From::Current ? SEEK_CUR : SEEK_END;
    return static_cast<int64_t>(lseek(fd, static_cast<off_t>(offset), whence));
}

int64_t File::Read(void* buffer, size_t n)
{
    if (fd < 0) {
        return -1;
    }
    char* at = static_cast<char*>(buffer);
    size_t done = 0;
    while (done < n) {
        ssize_t got = read(fd, at + done, n - done);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return -1;
        }
        if (got == 0) {
            break;
        }
        done += static_cast<size_t>(got);
    }
    return static_cast<int64_t>(done);
}

int64_t File::Write(const void* buffer, size_t n)
{
    if (fd < 0) {
        return -1;
    }
    if (!WriteAll(fd, static_cast<const char*>(buffer), n)) {
        failed = true;
        return -1;
    }
    return static_cast<int64_t>(n);
}

bool WriteWholeFile(std::string_view enginePath, const void* data, size_t size)
{
    File file;
    if (!file.Open(enginePath, File::Mode::Replace)) {
        return false;
    }
    bool written = file.Write(data, size) == static_cast<int64_t>(size);
    return file.Close() && written;
}

bool ReadWholeFile(std::string_view enginePath, size_t mostBytes, std::string& out)
{
    File file;
    const int64_t size = file.Open(enginePath, File::Mode::Read) ? file.GetSize() : -1;
    if (size < 0) {
        return false;
    }
    out.resize(std::min(static_cast<uint64_t>(size), static_cast<uint64_t>(mostBytes)));
    const int64_t got = file.Read(out.data(), out.size());
    if (got < 0) {
        return false;
    }
    // A file cut short since its size was taken reads as what it holds now.
    out.resize(static_cast<size_t>(got));
    return true;
}

bool StagedCopy::Stage(std::string_view fromPath, std::string_view toPath)
{
    Discard();
    std::string from;
    std::string to;
    if (fromPath.empty() || toPath.empty() || !Translate(fromPath, from) || !Translate(toPath, to)) {
        return false;
    }
    struct stat source;
    struct stat old;
    bool replacing = false;
    if (stat(from.c_str(), &source) != 0 || !S_ISREG(source.st_mode) || !MayBeReplaced(to, old, replacing) ||
        (replacing && old.st_dev == source.st_dev && old.st_ino == source.st_ino)) {
        return false;
    }
    if (!CopyBeside(from, to, replacing ? std::optional<mode_t>(old.st_mode) : std::nullopt, temporary)) {
        return false;
    }
    target = to;
    return true;
}

bool StagedCopy::Commit()
{
    if (temporary.empty()) {
        return false;
    }
    bool ok = RenameOver(temporary, target);
    target.clear();
    return ok;
}

std::string StagedCopy::GetCopyPath() const
{
    // "" for none; a path of the system never holds the NUL that would fail the conversion.
    std::string path;
    ToEnginePath(temporary, path);
    return path;
}

bool StagedCopy::Stage(std::string_view toPath, const void* data, size_t size)
{
    Discard();
    std::string to;
    struct stat old;
    if (toPath.empty() || !Translate(toPath, to)) {
        return false;
    }
    bool replacing = false;
    if (!MayBeReplaced(to, old, replacing)) {
        return false;
    }
    int fd = CreateTemporaryBeside(to, temporary, TemporaryKind::Staged);
    if (fd < 0) {
        return false;
    }
    bool ok = (!replacing || fchmod(fd, old.st_mode & 07777) == 0) &&
              WriteAll(fd, static_cast<const char*>(data), size) && fsync(fd) == 0;
    ok = close(fd) == 0 && ok;
    if (!ok) {
        Discard();
        return false;
    }
    target = to;
    return true;
}

void StagedCopy::Discard()
{
    if (!temporary.empty()) {
        unlink(temporary.c_str());
        temporary.clear();
    }
    target.clear();
}

CommitOutcome StagedCopy::CommitTogether(std::initializer_list<StagedCopy*> copies, std::string_view journal)
{
    // Each copy's temporary and target, UTF-8 paths each ended by a NUL.
    std::string pairs;
    bool staged = true;
    for (StagedCopy* copy : copies) {
        staged = staged && !copy->temporary.empty();
        pairs.append(copy->temporary).append(1, '\0').append(copy->target).append(1, '\0');
    }
    StagedCopy record;
    const bool journaled = staged && record.Stage(journal, pairs.data(), pairs.size()) && record.Commit();
    size_t placed = 0;
    bool stopped = !journaled;
    for (StagedCopy* copy : copies) {
        if (!stopped && RenameInPlace(copy->temporary, copy->target)) {
            ++placed;
        } else {
            stopped = true;
            if (placed == 0) {
                copy->Discard();
            }
        }
        // Once a copy stands, the journal names those still to come: they stay for FinishCommit.
        copy->temporary.clear();
        copy->target.clear();
    }
    if (placed == copies.size()) {
        RemoveFile(journal);
        return CommitOutcome::Complete;
    }
    if (placed == 0) {
        if (journaled) {
            RemoveFile(journal);
        }
        return CommitOutcome::NothingReplaced;
    }
    return CommitOutcome::Unfinished;
}

bool StagedCopy::FinishCommit(std::string_view journalPath, std::initializer_list<std::string_view> targets,
                              bool& ignored)
{
    ignored = false;
    // A journal names a few paths; anything larger is no journal of CommitTogether.
    constexpr off_t kMostJournalBytes = 64 * 1024;
    std::string journal;
    if (journalPath.empty() || !Translate(journalPath, journal)) {
        return false;
    }
    std::vector<std::string> known;
    for (std::string_view target : targets) {
        if (std::string path; !target.empty() && Translate(target, path)) {
            known.push_back(std::move(path));
        }
    }
    struct stat info;
    int fd = OpenRegularFile(journal, O_RDONLY, &info);
    if (fd < 0) {
        return stat(journal.c_str(), &info) != 0 && errno == ENOENT;
    }
    std::string pairs;
    bool readable = info.st_size <= kMostJournalBytes;
    if (readable) {
        pairs.resize(size_t(info.st_size));
        readable = read(fd, pairs.data(), pairs.size()) == ssize_t(pairs.size());
    }
    close(fd);
    ignored = !readable;
    bool retry = false;
    for (size_t at = 0; readable && at < pairs.size();) {
        size_t end = pairs.find('\0', at);
        size_t next = end == std::string::npos ? end : pairs.find('\0', end + 1);
        if (next == std::string::npos) {
            ignored = true;
            break;
        }
        std::string temporary = pairs.substr(at, end - at);
        std::string target = pairs.substr(end + 1, next - end - 1);
        at = next + 1;
        // Only a staged copy is renamed, only over a file beside it, and only over a known target.
        size_t slash = temporary.find_last_of('/');
        std::string_view name = std::string_view(temporary).substr(slash == std::string::npos ? 0 : slash + 1);
        if (slash == std::string::npos || !HasTemporaryForm(name, kStagedPrefix) ||
            ParentOf(target) != ParentOf(temporary) || std::find(known.begin(), known.end(), target) == known.end()) {
            ignored = true;
            continue;
        }
        struct stat copy;
        if (lstat(temporary.c_str(), &copy) == 0 && S_ISREG(copy.st_mode) && !RenameInPlace(temporary, target)) {
            retry = true;
        }
    }
    // The journal stays while a copy it names could not be put in place, for the next try.
    if (!retry) {
        BeforeStep();
        unlink(journal.c_str());
        ForgetParentOf(journal);
    }
    return !ignored && !retry;
}

bool CopyOver(std::string_view fromPath, std::string_view toPath)
{
    std::string from;
    std::string to;
    struct stat info;
    struct stat old;
    bool replacing = false;
    if (fromPath.empty() || toPath.empty() || !Translate(fromPath, from) || !Translate(toPath, to) ||
        stat(from.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || !MayBeReplaced(to, old, replacing)) {
        return false;
    }
    std::string temporary;
    // A symbolic link at from gets its second name itself and keeps naming the same file.
    bool named = MakeTemporaryBeside(to, TemporaryKind::Staged, temporary, [&](const char* path) {
                     return link(from.c_str(), path);
                 }) == 0;
    if (!named && !CopyBeside(from, to, std::nullopt, temporary)) {
        return false;
    }
    return RenameOver(temporary, to);
}

bool RemoveLeftovers(std::string_view engineFolder, Leftovers which)
{
    std::string folder;
    if (!Translate(engineFolder, folder)) {
        return false;
    }
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) {
        return false;
    }
    const bool staged = which != Leftovers::Replaced;
    const bool replaced = which != Leftovers::Staged;
    int dirFd = dirfd(dir);
    bool removed = false;
    while (dirent* entry = readdir(dir)) {
        struct stat info;
        std::string_view name = entry->d_name;
        if (((staged && HasTemporaryForm(name, kStagedPrefix)) || (replaced && HasTemporaryForm(name, kReplacePrefix))) &&
            fstatat(dirFd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode)) {
            BeforeStep();
            removed = unlinkat(dirFd, entry->d_name, 0) == 0 || removed;
        }
    }
    if (removed) {
        fsync(dirFd);
    }
    closedir(dir);
    Cache().Forget(folder.empty() ? "." : folder);
    return true;
}

void SetFileStepHookForTest(void (*hook)())
{
    stepHook = hook;
}

void SetBeforeOpenHookForTest(void (*hook)())
{
    beforeOpenHook = hook;
}

}  // namespace platform
