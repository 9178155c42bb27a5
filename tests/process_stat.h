#pragma once
// What a process's line in /proc (/proc/PID/stat) tells of it, read without any other program.
#include <sstream>
#include <string>

// The session the process was in, from the text of its /proc/PID/stat; -1 when the text is not
// such a line.
inline long SessionInStat(const std::string& stat)
{
    // The program's name comes second, in parentheses, and may itself hold spaces or parentheses;
    // after it come the state, the parent, the process group and the session.
    const size_t nameEnd = stat.rfind(')');
    if (nameEnd == std::string::npos) {
        return -1;
    }
    std::istringstream fields(stat.substr(nameEnd + 1));
    std::string state;
    long parent = 0;
    long group = 0;
    long session = -1;
    if (!(fields >> state >> parent >> group >> session)) {
        return -1;
    }
    return session;
}
