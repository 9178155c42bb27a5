#include "platform/files/folder_lock.h"

#include "platform/files/file_system.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace platform {

FolderLock::Outcome FolderLock::Take(std::string_view engineFolder)
{
    Release();
    std::string folder;
    if (engineFolder.empty() || !TranslatePath(engineFolder, folder)) {
        return Outcome::Unavailable;
    }
    // The folder itself carries the lock, so the lock needs no file of its own and nothing in the
    // folder changes; anything but a folder is refused before it is opened.
    fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return Outcome::Unavailable;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
        return Outcome::Taken;
    }
    const bool held = errno == EWOULDBLOCK;
    Release();
    return held ? Outcome::HeldElsewhere : Outcome::Unavailable;
}

void FolderLock::Release()
{
    if (fd >= 0) {
        close(fd);
        fd = -1;
    }
}

}  // namespace platform
