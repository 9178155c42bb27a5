#pragma once
// What the game says on standard error while a test makes it work, or in a run of the program.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>

// Everything said on standard error while work ran.
template <class Work>
std::string SaidWhile(Work work)
{
    testing::internal::CaptureStderr();
    work();
    return testing::internal::GetCapturedStderr();
}

// The lines of text a program said (those it begins with its name and ": "), without what the
// libraries it uses said around them.
inline std::string ProgramLines(const std::string& text, const std::string& program = program_invocation_short_name)
{
    const std::string own = program + ": ";
    std::string lines;
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        end = end == std::string::npos ? text.size() : end + 1;
        if (text.compare(start, own.size(), own) == 0) {
            lines += text.substr(start, end - start);
        }
        start = end;
    }
    return lines;
}

// The line for a file of the player's that cannot be written: what it holds, and where.
inline std::string UnwrittenLine(const std::string& what, const std::string& utf8Path)
{
    return std::string(program_invocation_short_name) + ": " + what + " cannot be written to " + utf8Path + "\n";
}
