#pragma once
// Targets that load game files by name store each input as the file "input" in the data folder
// of a fresh program folder under /tmp, made on the first call.
#include "chunk_crc.h"
#include "foundation/path.h"
#include "platform/files/file_system.h"
#include "platform/files/program_location.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

// Writes the input (PNG and MNG chunk CRCs put right) and returns the name that loads it.
inline const char* WriteInputFile(const uint8_t* data, size_t size)
{
    static const std::string file = [] {
        char folder[] = "/tmp/vvfuzz-XXXXXX";
        platform::SetProgramArgument((std::string(mkdtemp(folder)) + "/VeskVosk").c_str());
        MakeDirectories(ProgramPaths::Instance().GetDataFolder());
        return JoinPath(ProgramPaths::Instance().GetDataFolder(), "input");
    }();
    std::vector<uint8_t> bytes(data, data + size);
    FixChunkCrcs(bytes);
    platform::WriteWholeFile(file, bytes.data(), bytes.size());
    return "input";
}
