#include "platform/system/quiet_errors.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <mutex>

namespace platform {

namespace {

struct Quiet {
    std::mutex lock;
    int holders = 0;
    int saved = -1;      // standard error as it was, while it goes nowhere
    bool ended = false;  // the exit processing has begun: nothing quiets it any more
};

// Never destroyed: holders on other threads may outlive the exit processing.
Quiet& GetQuiet()
{
    static Quiet* quiet = new Quiet;
    return *quiet;
}

// With the lock held.
void PutBack(Quiet& quiet)
{
    if (quiet.saved >= 0) {
        dup2(quiet.saved, STDERR_FILENO);
        close(quiet.saved);
        quiet.saved = -1;
    }
}

void PutBackForTheEnd()
{
    Quiet& quiet = GetQuiet();
    std::lock_guard guard(quiet.lock);
    PutBack(quiet);
    quiet.ended = true;
}

}  // namespace

QuietErrors::QuietErrors()
{
    Quiet& quiet = GetQuiet();
    std::lock_guard guard(quiet.lock);
    if (quiet.holders++ > 0 || quiet.ended) {
        return;
    }
    // Registered as the first quiet begins, so that it comes early in the exit processing: the
    // functions registered before it run after it.
    static const bool registered = std::atexit(PutBackForTheEnd) == 0;
    (void)registered;
    quiet.saved = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (quiet.saved >= 0 && null >= 0) {
        dup2(null, STDERR_FILENO);
    } else if (quiet.saved >= 0) {
        close(quiet.saved);
        quiet.saved = -1;
    }
    if (null >= 0) {
        close(null);
    }
}

QuietErrors::~QuietErrors()
{
    Quiet& quiet = GetQuiet();
    std::lock_guard guard(quiet.lock);
    if (--quiet.holders == 0) {
        PutBack(quiet);
    }
}

void WriteStandardError(std::string_view bytes)
{
    Quiet& quiet = GetQuiet();
    std::lock_guard guard(quiet.lock);
    const int fd = quiet.saved >= 0 ? quiet.saved : STDERR_FILENO;
    while (!bytes.empty()) {
        const ssize_t written = write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return;
        }
        bytes.remove_prefix(static_cast<size_t>(written));
    }
}

int DuplicateStandardError()
{
    Quiet& quiet = GetQuiet();
    std::lock_guard guard(quiet.lock);
    return fcntl(quiet.saved >= 0 ? quiet.saved : STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
}

}  // namespace platform
