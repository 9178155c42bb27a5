// Preloaded (LD_PRELOAD) into a program, stands in for a slow disk and tells what the program puts
// in place:
//   VV_SLOW_DISK_MARK, VV_SLOW_DISK_SECONDS: the first fsync or fdatasync made once the mark file
//     exists is held for that many seconds, as a slow disk (a USB stick, a network home, a busy
//     drive) holds a flush; every other flush passes at once. As the hold begins the file named
//     by the mark's path and ".held" is made, so that a test knows the flush is held.
//   VV_SLOW_DISK_RENAMES: the target of every rename is written to that file, one line each, as
//     it takes its place; the program writes every file beside its target and renames it over.
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

namespace {

std::atomic<bool> held{false};

void HoldOnceMarked()
{
    const char* mark = std::getenv("VV_SLOW_DISK_MARK");
    const char* seconds = std::getenv("VV_SLOW_DISK_SECONDS");
    if (!mark || !seconds || access(mark, F_OK) != 0 || held.exchange(true)) {
        return;
    }
    const std::string heldPath = std::string(mark) + ".held";
    const int fd = open(heldPath.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd >= 0) {
        close(fd);
    }
    timespec until{};
    clock_gettime(CLOCK_MONOTONIC, &until);
    until.tv_sec += std::atoi(seconds);
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
    }
}

void NoteRename(const char* to)
{
    const char* log = std::getenv("VV_SLOW_DISK_RENAMES");
    if (!log) {
        return;
    }
    const int fd = open(log, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) {
        return;
    }
    // One write: lines of two threads never mix.
    const std::string line = std::string(to) + "\n";
    [[maybe_unused]] ssize_t written = write(fd, line.data(), line.size());
    close(fd);
}

}  // namespace

extern "C" int fsync(int fd)
{
    const int saved = errno;
    HoldOnceMarked();
    errno = saved;
    return static_cast<int>(syscall(SYS_fsync, fd));
}

extern "C" int fdatasync(int fd)
{
    const int saved = errno;
    HoldOnceMarked();
    errno = saved;
    return static_cast<int>(syscall(SYS_fdatasync, fd));
}

extern "C" int rename(const char* from, const char* to)
{
    const int saved = errno;
    NoteRename(to);
    errno = saved;
    return static_cast<int>(syscall(SYS_renameat, AT_FDCWD, from, AT_FDCWD, to));
}
