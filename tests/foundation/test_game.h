#pragma once
#include "foundation/config.h"
#include "foundation/file_pack.h"
#include "foundation/path.h"
#include "platform/files/file_system.h"
#include "tools/packlib/pack_writer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// The game files of this test process: a folder of its own inside the data folder of the test
// program, where ProgramPaths, cFilePack::Instance and the whole-file loader look, so processes
// running side by side never meet. Packs stay mounted and the configuration stays loaded for the
// whole process, so every test names its files and entries after itself. Relative names use '\'.
class TestGame {
public:
    static TestGame& Get()
    {
        static TestGame game;
        return game;
    }

    // The name of a file of this game relative to the data folder, as the loader and the packs
    // see it ('\' separators).
    std::string Name(std::string_view relative) const { return own + "\\" + std::string(relative); }
    // A logical name that reaches it literally.
    std::string Literal(std::string_view relative) const { return "\\" + Name(relative); }
    // Its engine path.
    std::string Data(std::string_view relative) const { return JoinPath(dataFolder, Name(relative)); }
    // A folder of this process beside the data folder, reached from it as "..\" + OutsideName().
    const std::string& OutsideName() const { return outsideName; }
    std::string Outside(std::string_view relative) const
    {
        return JoinPath(GetDirectoryPart(GetDirectoryPart(dataFolder)), outsideName + "\\" + std::string(relative));
    }

    void Write(std::string_view relative, std::string_view bytes) const
    {
        std::string path = Data(relative);
        ASSERT_TRUE(DirectoryExists(GetDirectoryPart(path)) || MakeFileDirectory(path)) << path;
        ASSERT_TRUE(platform::WriteWholeFile(path, bytes.data(), bytes.size())) << path;
    }

    // Writes the pack and mounts it into cFilePack::Instance.
    void MountPack(std::string_view relative, const cPackWriter& writer) const
    {
        std::string error;
        ASSERT_TRUE(writer.Write(Data(relative), error)) << error;
        ASSERT_TRUE(cFilePack::Instance().Open(Name(relative).c_str()));
    }

    // Replaces the configuration with one file of the given text and checks that it loaded.
    void LoadConfig(std::string_view text) const
    {
        Write("test_config.ini", text);
        cConfigLoader::Instance().Clear();
        ASSERT_TRUE(cConfigLoader::Instance().Load(("/" + Name("test_config.ini")).c_str()));
    }

private:
    TestGame() : dataFolder(ProgramPaths::Instance().GetDataFolder())
    {
        own = MakeFolderIn(dataFolder, "vvgame-XXXXXX");
        outsideName = MakeFolderIn(GetDirectoryPart(GetDirectoryPart(dataFolder)), "vvoutside-XXXXXX");
    }

    ~TestGame()
    {
        std::error_code ignored;
        for (const std::string& folder : created) {
            std::filesystem::remove_all(folder, ignored);
        }
    }

    // A new folder of a unique name in the engine folder parent; its name.
    std::string MakeFolderIn(const std::string& parent, const char* pattern)
    {
        std::string utf8;
        if (!platform::TranslatePath(parent, utf8)) {
            ADD_FAILURE() << "no folder " << parent;
            return {};
        }
        std::error_code ignored;
        std::filesystem::create_directories(utf8, ignored);
        std::string folder = utf8 + "/" + pattern;
        if (!mkdtemp(folder.data())) {
            ADD_FAILURE() << "cannot make " << folder;
            return {};
        }
        created.push_back(folder);
        return folder.substr(folder.rfind('/') + 1);
    }

    std::string dataFolder;
    std::string own;
    std::string outsideName;
    std::vector<std::string> created;  // UTF-8, removed at exit
};

// Bytes of a text, for building entries.
inline std::vector<uint8_t> Bytes(std::string_view text)
{
    return std::vector<uint8_t>(text.begin(), text.end());
}
