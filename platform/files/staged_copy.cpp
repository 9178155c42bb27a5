/*
 * Replaces files through copies staged beside their targets. A StagedCopy holds the paths of one
 * temporary file and its target; Stage fills the temporary, and Commit or Discard ends it.
 * CommitTogether puts several staged copies in place behind a journal that names each temporary
 * and its target, and FinishCommit later completes, from that journal, what an interrupted run
 * left. PutAside, CopyOver and RemoveLeftovers use the same temporary names beside a target, which
 * is how RemoveLeftovers finds what a failed step left behind.
 */
#include "platform/files/file_system.h"
#include "platform/files/file_system_internal.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <vector>

namespace platform {

bool StagedCopy::Stage(std::string_view fromPath, std::string_view toPath)
{
    // Any earlier staged temporary is removed first, so one StagedCopy holds at most one.
    Discard();
    std::string from;
    std::string to;
    if (fromPath.empty() || toPath.empty()) {
        errno = ENOENT;  // as the system answers for an empty path
        return false;
    }
    if (!TranslatePath(fromPath, from) || !TranslatePath(toPath, to)) {
        return false;
    }
    struct stat source;
    struct stat old;
    bool replacing = false;
    if (stat(from.c_str(), &source) != 0 || !MayBeReplaced(to, old, replacing)) {
        return false;
    }
    // Only a regular source is copied, and never onto the very file it is (same device and inode).
    // A folder reports EISDIR and anything else EINVAL.
    if (!S_ISREG(source.st_mode) || (replacing && old.st_dev == source.st_dev && old.st_ino == source.st_ino)) {
        errno = S_ISDIR(source.st_mode) ? EISDIR : EINVAL;
        return false;
    }
    // When a file is replaced, its mode is passed on to the copy.
    if (!CopyBeside(from, to, replacing ? std::optional<mode_t>(old.st_mode) : std::nullopt, temporary)) {
        return false;
    }
    // target is set only on success, so temporary and target are always set or cleared together.
    target = to;
    return true;
}

bool StagedCopy::Commit()
{
    // Commit with nothing staged fails without touching any file.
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
    if (toPath.empty()) {
        errno = ENOENT;
        return false;
    }
    if (!TranslatePath(toPath, to)) {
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
    // The mode is masked to its permission bits. fsync runs before close so the data is on disk
    // before any rename, and close runs even after an earlier failure.
    bool ok = (!replacing || fchmod(fd, old.st_mode & 07777) == 0) &&
              WriteAll(fd, static_cast<const char*>(data), size) && fsync(fd) == 0;
    ok = close(fd) == 0 && ok;
    if (!ok) {
        // Removes the partly written temporary and clears both paths.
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
        // One unstaged copy keeps the journal from being written, and the call ends with
        // NothingReplaced and EINVAL.
        staged = staged && !copy->temporary.empty();
        pairs.append(copy->temporary).append(1, '\0').append(copy->target).append(1, '\0');
    }
    StagedCopy record;
    errno = EINVAL;  // for a copy not staged
    // The journal is itself staged and committed; the copies are renamed only once it stands.
    const bool journaled = staged && record.Stage(journal, pairs.data(), pairs.size()) && record.Commit();
    int error = errno;
    size_t placed = 0;
    bool stopped = !journaled;
    for (StagedCopy* copy : copies) {
        // After the first failure, no later copy is renamed.
        if (!stopped && RenameInPlace(copy->temporary, copy->target)) {
            ++placed;
        } else {
            // error keeps the errno of the first failure, whether that came from the journal or
            // from a rename.
            error = stopped ? error : errno;
            stopped = true;
            // Before anything is placed, the staged files can go; after that they stay on disk for
            // FinishCommit.
            if (placed == 0) {
                copy->Discard();
            }
        }
        // Once a copy stands, the journal names those still to come: they stay for FinishCommit.
        copy->temporary.clear();
        copy->target.clear();
    }
    // Example: with three copies where the second rename fails, placed is 1, the journal is kept,
    // and the third temporary waits for FinishCommit, giving Unfinished.
    if (placed == copies.size()) {
        RemoveFile(journal);
        return CommitOutcome::Complete;
    }
    if (placed == 0) {
        // The journal is removed only if it was written.
        if (journaled) {
            RemoveFile(journal);
        }
        errno = error;
        return CommitOutcome::NothingReplaced;
    }
    errno = error;
    return CommitOutcome::Unfinished;
}

bool StagedCopy::FinishCommit(std::string_view journalPath, std::initializer_list<std::string_view> targets,
                              bool& ignored)
{
    ignored = false;
    // A journal names a few paths; anything larger is no journal of CommitTogether.
    constexpr off_t kMostJournalBytes = 64 * 1024;
    std::string journal;
    if (journalPath.empty() || !TranslatePath(journalPath, journal)) {
        return false;
    }
    std::vector<std::string> known;
    for (std::string_view target : targets) {
        if (std::string path; !target.empty() && TranslatePath(target, path)) {
            known.push_back(std::move(path));
        }
    }
    struct stat info;
    int fd = OpenRegularFile(journal, O_RDONLY, &info);
    if (fd < 0) {
        // No journal at all counts as success; any other failure to open it gives false.
        return stat(journal.c_str(), &info) != 0 && errno == ENOENT;
    }
    std::string pairs;
    // An oversized journal is not read, and ignored is set.
    bool readable = info.st_size <= kMostJournalBytes;
    if (readable) {
        pairs.resize(size_t(info.st_size));
        // The journal has to come back whole from a single read.
        readable = read(fd, pairs.data(), pairs.size()) == ssize_t(pairs.size());
    }
    close(fd);
    ignored = !readable;
    bool retry = false;
    for (size_t at = 0; readable && at < pairs.size();) {
        size_t end = pairs.find('\0', at);
        // Each pair is temporary NUL target NUL; a trailing half pair sets ignored and ends the
        // walk.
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
        // A pair is skipped, and ignored set, unless its temporary has the staged name form,
        // shares a folder with its target, and its target is one the caller listed.
        if (slash == std::string::npos || !HasTemporaryForm(name, kStagedPrefix) ||
            ParentOf(target) != ParentOf(temporary) || std::find(known.begin(), known.end(), target) == known.end()) {
            ignored = true;
            continue;
        }
        struct stat copy;
        // A temporary already gone, for example renamed by an earlier run, is passed over; only a
        // failed rename asks for another try.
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
    // True only when every pair was valid and either placed now or already gone.
    return !ignored && !retry;
}

bool PutAside(std::string_view enginePath, std::string& aside)
{
    std::string path;
    aside.clear();
    if (enginePath.empty() || !TranslatePath(enginePath, path)) {
        return false;
    }
    std::string moved;
    const bool done = MakeTemporaryBeside(path, TemporaryKind::Aside, moved, [&](const char* free) {
                          // RENAME_NOREPLACE makes the move fail rather than overwrite a file that
                          // took the free name in the meantime.
                          return renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, free, RENAME_NOREPLACE);
                      }) == 0;
    if (!done) {
        return false;
    }
    ForgetParentOf(path);
    // aside receives the engine form of the new name.
    return ToEnginePath(moved, aside);
}

bool CopyOver(std::string_view fromPath, std::string_view toPath)
{
    std::string from;
    std::string to;
    struct stat info;
    struct stat old;
    bool replacing = false;
    if (fromPath.empty() || toPath.empty() || !TranslatePath(fromPath, from) || !TranslatePath(toPath, to) ||
        stat(from.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || !MayBeReplaced(to, old, replacing)) {
        return false;
    }
    std::string temporary;
    // A symbolic link at from gets its second name itself and keeps naming the same file.
    bool named = MakeTemporaryBeside(to, TemporaryKind::Staged, temporary, [&](const char* path) {
                     return link(from.c_str(), path);
                 }) == 0;
    // When the link cannot be made, for example across file systems, the bytes are copied instead.
    if (!named && !CopyBeside(from, to, std::nullopt, temporary)) {
        return false;
    }
    return RenameOver(temporary, to);
}

bool RemoveLeftovers(std::string_view engineFolder, Leftovers which)
{
    std::string folder;
    if (!TranslatePath(engineFolder, folder)) {
        return false;
    }
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) {
        return false;
    }
    // Leftovers::Staged removes only staged files and Leftovers::Replaced only replaced ones; any
    // other value removes both.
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
            // removed stays true once any removal succeeds, even if later ones fail.
            removed = unlinkat(dirFd, entry->d_name, 0) == 0 || removed;
        }
    }
    if (removed) {
        // The folder is synced only when an entry was removed.
        fsync(dirFd);
    }
    closedir(dir);
    ForgetFolder(folder.empty() ? "." : folder);
    // Returns true whether or not each removal succeeded.
    return true;
}

}  // namespace platform
