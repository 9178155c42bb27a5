#pragma once
#include "platform/files/program_location.h"

// The program's argv[0] as a test records it, forgotten again when the guard goes: test programs
// record none, so the running file is the program.
class ProgramArgument {
public:
    ProgramArgument() = default;
    explicit ProgramArgument(const char* argv0) { Set(argv0); }
    ~ProgramArgument() { platform::SetProgramArgument(nullptr); }
    ProgramArgument(const ProgramArgument&) = delete;
    ProgramArgument& operator=(const ProgramArgument&) = delete;

    void Set(const char* argv0) const { platform::SetProgramArgument(argv0); }
};
