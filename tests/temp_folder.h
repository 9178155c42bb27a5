#pragma once
#include "platform/file_system.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

// A fresh folder under the test's working folder, removed with everything in it at the end.
// Utf8 paths are for checking the disk directly; Engine paths are what the engine passes.
class TempFolder {
public:
    // Under the current folder, or under base when given.
    explicit TempFolder(const std::string& base = {})
    {
        std::string name = (base.empty() ? "" : base + "/") + "vvtest-XXXXXX";
        if (!mkdtemp(name.data())) {
            ADD_FAILURE() << "cannot make a temporary folder";
            return;
        }
        utf8 = std::filesystem::absolute(name).string();
        if (!platform::ToEnginePath(utf8, engine)) {
            ADD_FAILURE() << "temporary folder has no engine path: " << utf8;
        }
    }
    ~TempFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(utf8, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::string Utf8(std::string_view relative = {}) const
    {
        return relative.empty() ? utf8 : utf8 + "/" + std::string(relative);
    }
    // relative uses '\' and holds engine bytes.
    std::string Engine(std::string_view relative = {}) const
    {
        return relative.empty() ? engine : engine + "\\" + std::string(relative);
    }

    void WriteUtf8(std::string_view relative, std::string_view bytes) const
    {
        std::ofstream(Utf8(relative), std::ios::binary) << bytes;
    }
    std::string ReadUtf8(std::string_view relative) const
    {
        std::ifstream in(Utf8(relative), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

private:
    std::string utf8;
    std::string engine;
};

// Lowers the file size limit of the process while it lives: writes past it fail with EFBIG
// instead of raising SIGXFSZ. Stands in for a full disk.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &previous);
        rlimit lowered = previous;
        lowered.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &lowered);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &previous);
        std::signal(SIGXFSZ, previousHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit previous{};
    void (*previousHandler)(int) = nullptr;
};

// The number of entries in a folder ("." and ".." not counted).
inline int CountEntries(const std::string& utf8Folder)
{
    int entries = 0;
    for ([[maybe_unused]] auto& entry : std::filesystem::directory_iterator(utf8Folder)) {
        ++entries;
    }
    return entries;
}
