/*
 * Gives the programs folder as an engine path: the test variable when it holds an absolute path,
 * else /opt.
 */
#include "platform/files/special_folder.h"

#include "platform/files/file_system.h"

#include <cstdlib>

namespace platform {

std::string GetProgramFilesFolder()
{
    const char* standIn = std::getenv(kProgramFilesTestVariable);
    std::string folder;
    if (!ToEnginePath(standIn && standIn[0] == '/' ? standIn : "/opt", folder)) {
        return {};
    }
    return folder;
}

}  // namespace platform
