#include "platform/files/file_system.h"
#include "platform/files/file_system_internal.h"

#include "platform/text/codepage.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <utility>

namespace platform {

namespace {

void (*beforeOpenHook)() = nullptr;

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

// One system call that adds or removes an entry; the parent folder's cached names go after it.
bool ChangeEntry(std::string_view enginePath, int (*call)(const char* path))
{
    std::string path;
    if (enginePath.empty() || !TranslatePath(enginePath, path)) {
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
    if (enginePath.empty() || !TranslatePath(enginePath, path) || stat(path.c_str(), &info) != 0) {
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
    if (fromPath.empty() || toPath.empty() || !TranslatePath(fromPath, from) || !TranslatePath(toPath, to)) {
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
    if (!TranslatePath(enginePath, path)) {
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
    if (enginePath.empty() || !TranslatePath(enginePath, path)) {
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
    if (enginePath.empty() || !TranslatePath(enginePath, path)) {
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

void SetBeforeOpenHookForTest(void (*hook)())
{
    beforeOpenHook = hook;
}

}  // namespace platform
