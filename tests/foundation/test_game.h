#pragma once
#include "foundation/config.h"
#include "foundation/file_pack.h"
#include "foundation/path.h"
#include "foundation/system.h"
#include "platform/files/file_system.h"
#include "tools/packlib/pack_writer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The game files of this test process: a folder of its own inside the data folder of the test
// program, where ProgramPaths, cFilePack::Instance and the whole-file loader look, so processes
// running side by side never meet. Packs stay mounted for the whole process, so every test names
// its files and entries after itself; a configuration lasts until the end of the test that loaded
// it. Relative names use '\'.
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

    // Writes the file; the logical name that reaches it.
    std::string WriteLiteral(std::string_view relative, std::string_view bytes) const
    {
        Write(relative, bytes);
        return Literal(relative);
    }

    // Writes the pack and mounts it into cFilePack::Instance.
    void MountPack(std::string_view relative, const cPackWriter& writer) const
    {
        std::string error;
        ASSERT_TRUE(writer.Write(Data(relative), error)) << error;
        ASSERT_TRUE(cFilePack::Instance().Open(Name(relative).c_str()));
    }

    // Replaces the configuration with one file of the given text and checks that it loaded; until
    // the end of the running test (see PutConfigBackAtTestEnd).
    void LoadConfig(std::string_view text) const
    {
        PutConfigBackAtTestEnd();
        Write("test_config.ini", text);
        cConfigLoader::Instance().Clear();
        ASSERT_TRUE(cConfigLoader::Instance().Load(("/" + Name("test_config.ini")).c_str()));
    }

    // When the running test ends, the configuration goes back to none, as every test finds it:
    // the sections are dropped, every observer reads that, and the system facts, which keep their
    // values through a load that leaves them out, get back what they held before the test's first
    // load (but for a name or version the test gave where there was none: no configuration sets a
    // value empty). LoadConfig calls this; a test that loads the configuration another way calls it
    // first.
    void PutConfigBackAtTestEnd() const
    {
        if (!systemFactsBefore.empty()) {
            return;
        }
        cSystem& system = cSystem::Instance();
        std::string text = "[System]\nProductID=" + std::string(system.GetProductID()) +
                           "\nStartupScript=" + system.GetStartupScript() +
                           "\nScreenSizeW=" + std::to_string(system.GetScreenSizeW()) +
                           "\nScreenSizeH=" + std::to_string(system.GetScreenSizeH()) +
                           "\nEnableMMX=" + (system.GetEnableMMX() ? "1" : "0") + "\n[Info]\n";
        const std::pair<const char*, const char*> texts[] = {{"Name", system.GetName()},
                                                             {"Vendor", system.GetVendor()},
                                                             {"Version", system.GetVersion()},
                                                             {"Release", system.GetRelease()}};
        for (const auto& [key, value] : texts) {
            text += *value ? std::string(key) + "=" + value + "\n" : "";
        }
        systemFactsBefore = text;
    }

private:
    friend class ConfigPutBack;

    // What PutConfigBackAtTestEnd asked for, when it did: a load of the system facts alone tells
    // every observer, and its sections are dropped after it.
    void PutConfigBack() const
    {
        if (systemFactsBefore.empty()) {
            return;
        }
        Write("config_before.ini", systemFactsBefore);
        systemFactsBefore.clear();
        cConfigLoader& loader = cConfigLoader::Instance();
        loader.Clear();
        if (!loader.Load(("/" + Name("config_before.ini")).c_str())) {
            ADD_FAILURE() << "the configuration could not be put back";
        }
        loader.Clear();
    }

    TestGame() : dataFolder(ProgramPaths::Instance().GetDataFolder())
    {
        made = true;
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
    // The configuration text that gives the system facts back; empty when nothing is to be put back.
    mutable std::string systemFactsBefore;
    static inline bool made = false;
};

// Puts the configuration back at the end of every test, once the fixture has gone. Registered
// once per test program, however many test files include this.
class ConfigPutBack : public ::testing::EmptyTestEventListener {
public:
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        // Nothing was loaded before the test game was made.
        if (TestGame::made) {
            TestGame::Get().PutConfigBack();
        }
    }
};
inline const bool kConfigPutBack = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new ConfigPutBack);
    return true;
}();

// Bytes of a text, for building entries.
inline std::vector<uint8_t> Bytes(std::string_view text)
{
    return std::vector<uint8_t>(text.begin(), text.end());
}
