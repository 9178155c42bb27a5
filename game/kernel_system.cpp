#include "game/kernel_system.h"

// No script can set a chapter title yet.
const char* cKernelSystem::GetChapter()
{
    return "";
}
