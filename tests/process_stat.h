#pragma once
// What a process's line in /proc (/proc/PID/stat) tells of it, read without any other program.
#include <sstream>
#include <string>

struct ProcessStat {
    std::string name;  // the program's, as the kernel keeps it (cut at 15 bytes)
    char state = 0;    // 'R' running, 'S' sleeping, ..., 'Z' ended but not reaped
    long parent = -1;
    long group = -1;
    long session = -1;
};

// False when the text is not such a line.
inline bool ReadProcessStat(const std::string& stat, ProcessStat& fields)
{
    // The program's name comes second, in parentheses, and may itself hold spaces or parentheses;
    // after it come the state, the parent, the process group and the session.
    const size_t nameStart = stat.find('(');
    const size_t nameEnd = stat.rfind(')');
    if (nameStart == std::string::npos || nameEnd == std::string::npos || nameEnd < nameStart) {
        return false;
    }
    fields.name = stat.substr(nameStart + 1, nameEnd - nameStart - 1);
    std::istringstream after(stat.substr(nameEnd + 1));
    return static_cast<bool>(after >> fields.state >> fields.parent >> fields.group >> fields.session);
}

// The session the process was in, from the text of its /proc/PID/stat; -1 when the text is not
// such a line.
inline long SessionInStat(const std::string& stat)
{
    ProcessStat fields;
    return ReadProcessStat(stat, fields) ? fields.session : -1;
}
