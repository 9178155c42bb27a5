/*
 * Sends standard error to /dev/null for the object's life, then restores it from a kept copy.
 */
#include "platform/media/quiet_errors.h"

#include <fcntl.h>
#include <unistd.h>

namespace platform {

QuietErrors::QuietErrors() : saved(fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0))
{
    int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    // Left unredirected when no copy was kept, since it could not be restored.
    if (saved >= 0 && null >= 0) {
        dup2(null, STDERR_FILENO);
    }
    if (null >= 0) {
        close(null);
    }
}

QuietErrors::~QuietErrors()
{
    if (saved >= 0) {
        dup2(saved, STDERR_FILENO);
        close(saved);
    }
}

}  // namespace platform
