#include "platform/system/program_line.h"

#include "platform/system/quiet_errors.h"

#include <cerrno>

namespace platform {

void SayLine(const std::string& text)
{
    // One write, so that lines said at once on two threads never interleave.
    WriteStandardError(std::string(program_invocation_short_name) + ": " + text + "\n");
}

}  // namespace platform
