#pragma once
#include "foundation/config.h"
#include "foundation/path.h"
#include "platform/file_system.h"
#include "platform/program_location.h"
#include "temp_folder.h"
#include "tools/packlib/pack_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

// The game this test process plays. On first use the program path is set to a program in a
// fresh folder, so ProgramPaths, cFilePack::Instance and the whole-file loader all look in its
// "data" folder. Packs stay mounted and the configuration stays loaded for the whole process, so
// every test names its files and entries after itself.
class TestGame {
public:
    static TestGame& Get()
    {
        static TestGame game;
        return game;
    }

    // The folder that holds the program and its data folder.
    std::string ProgramFolder() const { return GetDirectoryPart(GetDirectoryPart(dataFolder)); }

    // Engine path of a name (Shift-JIS, '\' separators) under the data folder.
    std::string Data(std::string_view relative) const { return JoinPath(dataFolder, std::string(relative)); }

    void Write(std::string_view relative, std::string_view bytes) const
    {
        std::string path = Data(relative);
        ASSERT_TRUE(MakeFileDirectory(path) || DirectoryExists(GetDirectoryPart(path))) << path;
        ASSERT_TRUE(platform::WriteWholeFile(path, bytes.data(), bytes.size())) << path;
    }

    void WritePack(std::string_view relative, const cPackWriter& writer) const
    {
        std::string error;
        ASSERT_TRUE(writer.Write(Data(relative), error)) << error;
    }

    // Replaces the configuration with one file of the given text (loose, under a name of its own)
    // and checks that it loaded.
    void LoadConfig(std::string_view text) const
    {
        Write("test_config.ini", text);
        cConfigLoader::Instance().Clear();
        ASSERT_TRUE(cConfigLoader::Instance().Load("/test_config.ini"));
    }

private:
    TestGame()
    {
        platform::SetProgramArgument((folder.Utf8() + "/VeskVosk").c_str());
        dataFolder = ProgramPaths::Instance().GetDataFolder();
        MakeDirectories(dataFolder);
    }

    TempFolder folder;
    std::string dataFolder;
};

// Bytes of a text, for building entries.
inline std::vector<uint8_t> Bytes(std::string_view text)
{
    return std::vector<uint8_t>(text.begin(), text.end());
}
