#include "platform/system/program_line.h"

#include <unistd.h>

#include <cerrno>

namespace platform {

void SayLine(const std::string& text)
{
    // One write, so that lines said at once on two threads never interleave.
    WriteStandardError(std::string(program_invocation_short_name) + ": " + text + "\n");
}

void WriteStandardError(std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = write(STDERR_FILENO, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return;
        }
        bytes.remove_prefix(static_cast<size_t>(written));
    }
}

}  // namespace platform
