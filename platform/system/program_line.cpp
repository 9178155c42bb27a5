#include "platform/system/program_line.h"

#include <cerrno>
#include <cstdio>

namespace platform {

void SayLine(const std::string& text)
{
    // One write, so that lines said at once on two threads never interleave.
    const std::string line = std::string(program_invocation_short_name) + ": " + text + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
}

}  // namespace platform
