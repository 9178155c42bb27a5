#pragma once
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

struct stat;

// Files and folders under engine paths: CP932 bytes with '\' (or '/') separators, where a
// leading separator marks an absolute Linux path and any other path is relative to the current
// folder. Each component is converted to the system's name (UTF-8, or the very bytes of a name
// that is not UTF-8, see NameToCp932) and looked up on disk: the exact name first, else the entry
// that differs from it only in ASCII case (the lowest in byte order when several do). So a
// creation reuses an entry of another case, and a missing component keeps its own spelling.
namespace platform {

// The system's path of an engine path, resolved as above. False when a component cannot be
// converted (errno EILSEQ) or the path holds a NUL (EINVAL); "" resolves to "".
bool TranslatePath(std::string_view enginePath, std::string& out);

// The engine form of a path of the system's ('\' separators, a leading '\' when absolute), which
// TranslatePath turns back into the same bytes. False only for a path holding a NUL.
bool ToEnginePath(std::string_view nativePath, std::string& out);

// TranslatePath made absolute: a relative path is taken from the current folder, and "." and ".."
// components are taken away by name, links not followed.
bool AbsoluteNativePath(std::string_view enginePath, std::string& out);

// Opens the regular file at a UTF-8 path with open's flags (close-on-exec added), never waiting
// on a pipe or a device: -1 when it cannot be opened or is no regular file. A pipe, socket or
// device found there is not even opened. info, when given, receives the file's status.
int OpenRegularFile(const std::string& nativePath, int flags, struct stat* info = nullptr);

enum class PathKind {
    Missing,
    File,       // a regular file
    Directory,
    Other,      // a pipe, a socket or a device: neither read nor replaced by anything here
};

// Symbolic links are followed.
PathKind GetPathKind(std::string_view enginePath);

// Single calls; each is true when the system call succeeded.
bool MakeDirectory(std::string_view enginePath);    // fails when the entry exists
bool RemoveDirectory(std::string_view enginePath);  // only an empty folder
bool RemoveFile(std::string_view enginePath);
// Fails when the target exists. A file moves across file systems by copy and delete; a folder
// only within one.
bool MovePath(std::string_view from, std::string_view to);

struct DirectoryEntry {
    std::string name;          // CP932
    bool isDirectory = false;  // links followed
    int64_t modified = 0;      // last write, nanoseconds since the epoch
};

// The entries of a folder except "." and "..", in no particular order. False when the folder
// cannot be read.
bool ListDirectory(std::string_view enginePath, std::vector<DirectoryEntry>& out);

// Sets the last-write time of an existing entry (for tools and tests).
bool SetModifiedTime(std::string_view enginePath, int64_t nanoseconds);

// One open regular file: Read and Write open nothing else, and Replace fails where anything but a
// regular file stands (a folder, a pipe, a socket, a device), which its rename would put aside.
// A file opened with Replace is written to a new temporary file in the target's folder; Close
// flushes it to the disk and renames it over the target only when every write succeeded, so the
// previous file survives a failed write, a full disk or a crash. Otherwise the temporary file is
// removed. Only Close commits: Abandon, opening again and the destructor remove the temporary
// file and leave the target as it was. Not copyable.
class File {
public:
    enum class Mode {
        Read,     // an existing file
        Write,    // an existing file, changed in place
        Replace,  // new contents for a file that may exist
    };

    File() = default;
    ~File() { Abandon(); }
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    // Abandons a file that is open first.
    bool Open(std::string_view enginePath, Mode mode);
    // Whether the file now stands with every write in it: false when nothing was open, when a
    // write failed, when the data could not be flushed to the disk, or when replacing failed
    // (the old file stays then). Closed in every case.
    bool Close();
    // Closes without committing: a Replace file leaves the target as it was. Writes made in
    // place (Write mode) stay made.
    void Abandon();
    bool IsOpen() const { return fd >= 0; }

    // -1 when not open or when the system call fails.
    int64_t GetSize() const;
    int64_t Tell() const;
    enum class From { Start, Current, End };
    // The new position, or -1 (a negative position fails; one past the end is allowed).
    int64_t Seek(int64_t offset, From from);
    // The bytes moved (fewer only at the end of the file), or -1.
    int64_t Read(void* buffer, size_t n);
    int64_t Write(const void* buffer, size_t n);

private:
    void Discard();

    int fd = -1;
    bool failed = false;     // a write went wrong
    bool writable = false;   // opened for writing: Close flushes
    std::string temporary;   // UTF-8 path of the file being written, for Replace
    std::string target;      // UTF-8 path it replaces at Close
};

// The whole of data as the new contents of path, through a Replace file.
bool WriteWholeFile(std::string_view enginePath, const void* data, size_t size);
// The contents of the regular file at path, through a Read file: its first mostBytes when it is
// larger. False when it cannot be opened or read.
bool ReadWholeFile(std::string_view enginePath, size_t mostBytes, std::string& out);

// How far committing several copies together got.
enum class CommitOutcome {
    Complete,         // every copy stands
    NothingReplaced,  // every target is as it was
    Unfinished,       // some stand; the rest wait in the journal for StagedCopy::FinishCommit
};

// A copy of a regular file, or given bytes, written beside the file it is to replace and put in
// its place only by Commit, so several files can be made ready before any of them changes. A
// copy takes the mode of the file it replaces (the source's when there is none); a symbolic link
// at the target is itself replaced, not the file it names. A copy never committed is removed.
// Not copyable.
class StagedCopy {
public:
    StagedCopy() = default;
    ~StagedCopy() { Discard(); }
    StagedCopy(const StagedCopy&) = delete;
    StagedCopy& operator=(const StagedCopy&) = delete;

    // False, leaving nothing behind, when from is no regular file, when to is neither missing nor
    // a regular file (a folder, a pipe, a socket, a device) or is the very file from is, or when
    // the copy cannot be written in full; errno tells why. Discards a staged copy first.
    bool Stage(std::string_view from, std::string_view to);
    // size bytes of data as the new contents of to, flushed to the disk; the same failures.
    bool Stage(std::string_view to, const void* data, size_t size);
    // Renames the copy over the target. False when nothing is staged or the rename fails (the
    // copy is removed then and the target stays as it was).
    bool Commit();
    void Discard();
    // The engine path of the staged copy, "" when none is staged: a check of what Commit would put
    // in place, which a source changed after its own check cannot slip past.
    std::string GetCopyPath() const;

    // Commits several staged copies as nearly as one as renames allow. First a journal at the
    // engine path journal names every copy and its target and stands on the disk; then the copies
    // are renamed in order; then the journal goes. A run stopped before the journal stood has
    // replaced nothing; one stopped after it is finished by FinishCommit (the next start must
    // call it before anything else touches those folders). Nothing is replaced, and every copy is
    // discarded, when a copy is not staged, the journal cannot be written or the first rename
    // fails. When a later rename fails, the copies put in place stay, and so do the journal and
    // the copies still to come, for FinishCommit. Every copy is released afterwards. Unless
    // Complete, errno tells why.
    static CommitOutcome CommitTogether(std::initializer_list<StagedCopy*> copies, std::string_view journal);
    // Puts in place every copy a journal left by CommitTogether names that is still there, then
    // removes the journal. Only an entry whose target is one of targets, with its copy a staged
    // copy beside it, is followed: a journal is any file at that path, and whatever else it holds
    // is ignored, which ignored tells. True when there was no journal, or every copy it named
    // stands now. A copy that cannot be renamed stays, and so does the journal, for the next call.
    // Anything but a regular file at the journal's path is no journal: it is neither opened nor
    // removed (false).
    static bool FinishCommit(std::string_view journal, std::initializer_list<std::string_view> targets,
                             bool& ignored);

private:
    std::string temporary;  // UTF-8 paths
    std::string target;
};

// Renames whatever stands at path (not followed, if a link) to a free name beside it, ".vvaside",
// 16 hex digits and ".tmp", which no writer here removes, and gives that name's engine path. For
// what stands in the way of a writer's own name and may be the user's.
bool PutAside(std::string_view enginePath, std::string& aside);

// to replaced in one step by a file with from's contents: a second name of from's file, or a copy
// where the file system has no second names. Until that step to is the file it was; from stays.
// Both must then only ever be replaced, never changed in place. False, leaving to as it was, when
// from is neither a regular file nor a link to one, when to is there but is no regular file, or
// when the step cannot be made.
bool CopyOver(std::string_view from, std::string_view to);

// The writers above keep their work under temporary names in the target's folder: ".vv", 16 hex
// digits and ".tmp" for a Replace file, ".vvstage", 16 hex digits and ".tmp" for staged copies
// and the second names of CopyOver. A writer stopped before it finished (a crash, a kill) leaves
// its temporary behind. RemoveLeftovers removes the files of such names in one folder, of one
// kind or of both; only while no writer is at work there. False when the folder cannot be read.
enum class Leftovers { Staged, Replaced, All };
bool RemoveLeftovers(std::string_view engineFolder, Leftovers which);

// Tests: hook runs before every change of the names in a folder (a temporary made, a rename, a
// second name, a removal), so a test can stop the process between any two of them.
void SetFileStepHookForTest(void (*hook)());

// Tests: hook runs in OpenRegularFile between its look at the entry and the open, so a test can
// put something else in the entry's place there.
void SetBeforeOpenHookForTest(void (*hook)());

}  // namespace platform

