#include "platform/system/program_line.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>

namespace platform {

namespace {

// Set once a line was given up, cleared once one is written whole.
std::atomic<bool> stalled{false};
static_assert(std::atomic<bool>::is_always_lock_free);

int64_t MonotonicMs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// Standard error as this function writes to it. Where it is a pipe or a terminal, a description of
// its own, opened anew through /proc, that never waits: the waiting flag of standard error's own
// description is shared with the programs that handed it over, and must stay theirs. A file never
// holds a write, and a socket is sent to without waiting. Where no description of its own can be
// had, standard error itself serves, written to only once it says it takes bytes.
struct Destination {
    int fd = STDERR_FILENO;  // -1: closed
    bool own = false;
    bool socket = false;
    bool mayWait = true;

    Destination()
    {
        struct stat info {};
        if (fstat(STDERR_FILENO, &info) != 0) {
            fd = -1;
            return;
        }
        socket = S_ISSOCK(info.st_mode);
        if (S_ISFIFO(info.st_mode) || S_ISCHR(info.st_mode)) {
            const int reopened = open("/proc/self/fd/2", O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
            if (reopened >= 0) {
                fd = reopened;
                own = true;
            }
        }
        mayWait = !own && !socket && !S_ISREG(info.st_mode);
    }
    ~Destination()
    {
        if (own) {
            close(fd);
        }
    }
    Destination(const Destination&) = delete;
    Destination& operator=(const Destination&) = delete;

    ssize_t Write(std::string_view bytes) const
    {
        return socket ? send(fd, bytes.data(), bytes.size(), MSG_DONTWAIT | MSG_NOSIGNAL)
                      : write(fd, bytes.data(), bytes.size());
    }
};

// Until standard error takes bytes; false once the deadline has passed. Looks once at least.
bool AwaitRoom(int fd, int64_t deadline)
{
    for (;;) {
        pollfd room{fd, POLLOUT, 0};
        const int64_t left = deadline - MonotonicMs();
        const int ready = poll(&room, 1, left > 0 ? static_cast<int>(left) : 0);
        if (ready > 0) {
            return true;
        }
        if (ready == 0 || errno != EINTR) {
            return false;
        }
    }
}

}  // namespace

void SayLine(const std::string& text)
{
    WriteStandardError(std::string(program_invocation_short_name) + ": " + text + "\n");
}

void WriteStandardError(std::string_view bytes, int waitMs)
{
    const int saved = errno;
    const Destination destination;
    if (destination.fd < 0) {
        errno = saved;
        return;
    }
    const int64_t deadline = MonotonicMs() + (stalled.load() ? 0 : waitMs);
    bool ready = !destination.mayWait || AwaitRoom(destination.fd, deadline);
    while (ready && !bytes.empty()) {
        const ssize_t written = destination.Write(bytes);
        if (written > 0) {
            bytes.remove_prefix(static_cast<size_t>(written));
            ready = bytes.empty() || !destination.mayWait || AwaitRoom(destination.fd, deadline);
        } else if (written < 0 && errno == EAGAIN) {
            ready = AwaitRoom(destination.fd, deadline);
        } else if (written >= 0 || errno != EINTR) {
            // Closed, or its reader gone: nothing more can be said, and nothing is waited for.
            break;
        }
    }
    stalled.store(!ready);
    errno = saved;
}

}  // namespace platform
