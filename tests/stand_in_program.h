#pragma once
// The small program of this machine the build makes for tests that take a main program apart
// (tools/standin): its bytes, read once.
#include <fstream>
#include <iterator>
#include <string>

inline const std::string& StandInProgramBytes()
{
    static const std::string bytes = [] {
        std::ifstream in(STAND_IN_PROGRAM_PATH, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    return bytes;
}
