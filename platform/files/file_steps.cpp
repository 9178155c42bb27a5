/*
 * Shared steps behind the writers: making temporary names beside a target, creating them
 * exclusively, renaming them into place with the folder flushed, and copying a regular file into a
 * staged temporary. TemporaryName builds names of the form HasTemporaryForm recognises. RenameOver
 * always releases the temporary, whether or not the rename succeeds. Every change to a folder's
 * names passes BeforeStep first, so a test hook can stop between steps.
 */
#include "platform/files/file_system.h"
#include "platform/files/file_system_internal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>

namespace platform {

namespace {

// Null outside tests; set only by SetFileStepHookForTest.
void (*stepHook)() = nullptr;

}  // namespace

void BeforeStep()
{
    if (stepHook) {
        stepHook();
    }
}

std::string TemporaryName(TemporaryKind kind)
{
    static std::atomic<uint64_t> counter{0};
    // Clock ticks, process id in the high bits and a per-call counter multiple are mixed, so two
    // names made in one tick by one process still differ through the counter.
    uint64_t mix = static_cast<uint64_t>(
                       std::chrono::steady_clock::now().time_since_epoch().count()) ^
                   (static_cast<uint64_t>(getpid()) << 40) ^ (counter.fetch_add(1) * 0x9E3779B97F4A7C15ull);
    char digits[kTemporaryDigits + 1];
    // Pads to lowercase hex, e.g. mix 0xabc gives "0000000000000abc", the only digits
    // HasTemporaryForm accepts.
    std::snprintf(digits, sizeof(digits), "%016llx", static_cast<unsigned long long>(mix));
    std::string name(kind == TemporaryKind::Staged  ? kStagedPrefix
                     : kind == TemporaryKind::Aside ? kAsidePrefix
                                                    : kReplacePrefix);
    return name.append(digits).append(kTemporarySuffix);
}

bool HasTemporaryForm(std::string_view name, std::string_view prefix)
{
    // The length is checked first so both substr calls stay in range, e.g. ".vv" plus 16 digits
    // plus ".tmp" must be exactly 23 characters.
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

int CreateTemporaryBeside(const std::string& target, std::string& temporary, TemporaryKind kind)
{
    return MakeTemporaryBeside(target, kind, temporary, [](const char* path) {
        // O_EXCL fails on an existing name instead of opening someone else's file.
        return open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    });
}

void SyncFolderOf(const std::string& path)
{
    int dir = open(ParentOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        // Flushing the folder makes the new or changed entry itself durable; a failure here is not
        // reported.
        fsync(dir);
        close(dir);
    }
}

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
    // The folder's entries changed, so its cached names are dropped.
    ForgetParentOf(target);
    return true;
}

bool RenameOver(std::string& temporary, const std::string& target)
{
    bool ok = RenameInPlace(temporary, target);
    if (!ok) {
        unlink(temporary.c_str());
    }
    // Cleared on success and failure alike: the caller no longer owns a temporary after this call.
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

bool CopyBeside(const std::string& from, const std::string& to, std::optional<mode_t> mode, std::string& temporary)
{
    struct stat info;
    int source = OpenRegularFile(from, O_RDONLY, &info);
    if (source < 0) {
        return false;
    }
    int copy = CreateTemporaryBeside(to, temporary, TemporaryKind::Staged);
    // When the temporary cannot be made, the loop never runs and the source is still closed.
    bool ok = copy >= 0;
    char buffer[65536];
    while (ok) {
        ssize_t got = read(source, buffer, sizeof(buffer));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            // Zero is the end of the file and counts as success; a negative result fails.
            ok = got == 0;
            break;
        }
        ok = WriteAll(copy, buffer, static_cast<size_t>(got));
    }
    close(source);
    if (copy < 0) {
        return false;
    }
    // Times are set after the last write, which would otherwise move the modification time.
    timespec times[2] = {info.st_atim, info.st_mtim};
    // A given mode overrides the source's; only permission bits are kept.
    ok = ok && fchmod(copy, mode.value_or(info.st_mode) & 07777) == 0 && futimens(copy, times) == 0 &&
         fsync(copy) == 0;
    // Close runs even after a failure and its own error is counted too.
    ok = close(copy) == 0 && ok;
    if (!ok) {
        unlink(temporary.c_str());
        temporary.clear();
    }
    return ok;
}

bool MayBeReplaced(const std::string& path, struct stat& info, bool& exists)
{
    exists = stat(path.c_str(), &info) == 0;
    if (exists && !S_ISREG(info.st_mode)) {
        // A missing path is allowed; anything else but a regular file fails with EISDIR for a
        // folder, EEXIST otherwise.
        errno = S_ISDIR(info.st_mode) ? EISDIR : EEXIST;
        return false;
    }
    return true;
}

void SetFileStepHookForTest(void (*hook)())
{
    stepHook = hook;
}

}  // namespace platform
