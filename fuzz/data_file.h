#pragma once
// Targets that read game files, or write the player's, run as the program of a fresh folder of
// their own, made on the first call in memory (under /dev/shm, or /tmp where there is none):
// the engine's own writes flush every file to its disk. Inputs are written without a flush; they
// need not outlive the fuzzer.
#include "chunk_crc.h"
#include "platform/files/program_location.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

// The program's folder (a UTF-8 path): the program's path is set to <folder>/VeskVosk, and its
// data folder <folder>/data is made. A run that ends normally removes it.
inline const std::string& ProgramFolder()
{
    // Never destroyed, so it outlives the removal at exit.
    static const std::string& folder = *new std::string([] {
        std::string path = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
        path += "/vvfuzz-XXXXXX";
        if (!mkdtemp(path.data())) {
            abort();
        }
        platform::SetProgramArgument((path + "/VeskVosk").c_str());
        std::filesystem::create_directories(path + "/data");
        std::atexit([] {
            std::error_code failure;
            std::filesystem::remove_all(ProgramFolder(), failure);
        });
        return path;
    }());
    return folder;
}

// The bytes as the file at path (UTF-8), its folder made when missing.
inline bool WriteInput(const std::string& path, const void* data, size_t size)
{
    std::error_code failure;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), failure);
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        return false;
    }
    const bool written = std::fwrite(data, 1, size, file) == size;
    return std::fclose(file) == 0 && written;
}

// Writes the input (PNG and MNG chunk CRCs put right) as the data file "input" and returns the
// name that loads it.
inline const char* WriteInputFile(const uint8_t* data, size_t size)
{
    static const std::string file = ProgramFolder() + "/data/input";
    std::vector<uint8_t> bytes(data, data + size);
    FixChunkCrcs(bytes);
    WriteInput(file, bytes.data(), bytes.size());
    return "input";
}
