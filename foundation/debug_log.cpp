#include "foundation/debug_log.h"

#include "platform/text/codepage.h"

#include <cstdio>

int DebugLog(const char*, ...)
{
    return 0;
}

int DebugTrace(const char*, ...)
{
    return 0;
}

void Tell(const std::string& text)
{
    std::string line;
    if (!platform::Cp932ToUtf8(text, line)) {
        line = text;
    }
    std::fprintf(stderr, "VeskVosk: %s\n", line.c_str());
}
