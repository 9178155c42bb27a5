#pragma once
#include "platform/file_system.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

// A fresh folder under the test's working folder, removed with everything in it at the end.
// Utf8 paths are for checking the disk directly; Engine paths are what the engine passes.
class TempFolder {
public:
    TempFolder()
    {
        char name[] = "vvtest-XXXXXX";
        if (!mkdtemp(name)) {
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
