/*
 * Both printf-style diagnostic sinks are no-ops that return 0, while Tell writes a line for the
 * user, converting CP932 text to UTF-8 first.
 */
#include "foundation/debug_log.h"

#include "foundation/path.h"
#include "platform/system/program_line.h"
#include "platform/text/codepage.h"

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
        // Text that fails to convert is shown as given.
        line = text;
    }
    platform::SayLine(line);
}

void TellUnwritten(const std::string& what, const std::string& path)
{
    Tell(what + " cannot be written to " + GetShownPath(path));
}
