#pragma once
#include <string_view>

namespace platform {

// A lock on a folder that one holder at a time has, across processes: every FolderLock that takes
// the same folder sees it held while another has it. It is let go by Release, by the holder's
// destruction, and by the end of the process however it ends (a crash, a kill), so none is ever
// left behind. Nothing is written into the folder. Not copyable.
class FolderLock {
public:
    enum class Outcome {
        Taken,          // this holder has it now
        HeldElsewhere,  // another holder has it
        Unavailable,    // no such folder, or its file system keeps no locks
    };

    FolderLock() = default;
    ~FolderLock() { Release(); }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // Takes the lock of the folder at an engine path without waiting; a lock held before is let
    // go first.
    Outcome Take(std::string_view engineFolder);
    void Release();

private:
    int fd = -1;
};

}  // namespace platform
