#pragma once
#include <sys/types.h>

#include <cerrno>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

struct stat;

// What the translator of engine paths, the files and entries, and the staged copies share; only
// for platform/files. Paths here are the system's (UTF-8 or the bytes of a name).
namespace platform {

// path_translation.cpp: the folder of a path ("." for a bare name), and the folder cache's names
// dropped after an entry appeared, vanished or moved.
std::string ParentOf(const std::string& path);
void ForgetFolder(const std::string& folder);
void ForgetParentOf(const std::string& path);

// file_steps.cpp: the steps every writer here takes.

// Before every change of the names in a folder (the test hook).
void BeforeStep();

// Temporary names: a prefix of the kind, 16 hex digits, ".tmp".
constexpr std::string_view kReplacePrefix = ".vv";
constexpr std::string_view kStagedPrefix = ".vvstage";
constexpr std::string_view kAsidePrefix = ".vvaside";  // what stood in a writer's way, kept
constexpr std::string_view kTemporarySuffix = ".tmp";
constexpr size_t kTemporaryDigits = 16;

enum class TemporaryKind { Replace, Staged, Aside };

std::string TemporaryName(TemporaryKind kind);
bool HasTemporaryForm(std::string_view name, std::string_view prefix);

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
                          TemporaryKind kind = TemporaryKind::Replace);

void SyncFolderOf(const std::string& path);

// Puts temporary in target's place and makes that last; the temporary stays when it cannot.
bool RenameInPlace(const std::string& temporary, const std::string& target);
// RenameInPlace; the temporary goes when it cannot be put in place.
bool RenameOver(std::string& temporary, const std::string& target);

bool WriteAll(int fd, const char* data, size_t n);

// A regular file copied to a new temporary file beside to and flushed to the disk, with the
// source's times and the given mode (the source's when none). False, leaving nothing behind,
// when any step fails.
bool CopyBeside(const std::string& from, const std::string& to, std::optional<mode_t> mode, std::string& temporary);

// Whether a rename may put a file in path's place: nothing stands there, or a regular file (links
// followed). A folder, a pipe, a socket or a device is never put aside by a write (errno EISDIR
// or EEXIST then). exists tells which, and info receives the status of what stands there.
bool MayBeReplaced(const std::string& path, struct stat& info, bool& exists);

}  // namespace platform
