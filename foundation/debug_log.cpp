#include "foundation/debug_log.h"

int DebugLog(const char*, ...)
{
    return 0;
}

int DebugTrace(const char*, ...)
{
    return 0;
}
