#include "foundation/whole_file.h"

#include "foundation/buf.h"
#include "foundation/file_pack.h"
#include "test_game.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// The text the loader returns for name, or nothing when it fails.
std::optional<std::string> Load(const std::string& name)
{
    cBuf buffer;
    if (!LoadWholeFile(buffer, name.c_str())) {
        return std::nullopt;
    }
    return std::string(static_cast<const char*>(buffer.GetData()), buffer.GetSize());
}

// Mounts a pack of the given entries (name, text) under the test game's data folder.
void MountPack(const std::string& fileName, uint32_t priority,
               std::initializer_list<std::pair<const char*, const char*>> entries)
{
    cPackWriter writer(priority);
    for (const auto& [name, text] : entries) {
        writer.AddData(name, Bytes(text), cPackWriter::KeyFor(name));
    }
    TestGame::Get().WritePack(fileName, writer);
    ASSERT_TRUE(cFilePack::Instance().Open(fileName.c_str()));
}

TEST(WholeFile, LooseFileWinsOverThePacksWhichAnswerTheRest)
{
    TestGame& game = TestGame::Get();
    game.LoadConfig("[System]\n");
    MountPack("wf_loose.dat", 0, {{"wf_loose\\a.txt", "pack a"}, {"wf_loose\\b.txt", "pack b"}});
    game.Write("wf_loose\\a.txt", "loose a");
    EXPECT_EQ(Load("wf_loose/a.txt"), "loose a");
    EXPECT_EQ(Load("WF_LOOSE/B.TXT"), "pack b");
    EXPECT_EQ(Load("/wf_loose\\b.txt"), "pack b");
    EXPECT_EQ(Load("wf_loose/c.txt"), std::nullopt);
    cBuf buffer;
    EXPECT_FALSE(LoadWholeFile(buffer, nullptr));
}

TEST(WholeFile, EmptyLooseFileHidesThePackEntryButAFolderDoesNot)
{
    TestGame& game = TestGame::Get();
    game.LoadConfig("[System]\n");
    MountPack("wf_empty.dat", 0, {{"wf_empty\\hidden.txt", "pack"}, {"wf_empty\\dir", "entry"}});
    game.Write("wf_empty\\hidden.txt", "");
    game.Write("wf_empty\\dir\\inside.txt", "x");
    EXPECT_EQ(Load("wf_empty/hidden.txt"), std::nullopt);
    EXPECT_EQ(Load("wf_empty/dir"), "entry");
}

TEST(WholeFile, RuleTargetIsLookedForLooseAndInPacks)
{
    TestGame& game = TestGame::Get();
    game.LoadConfig("[PathMap]\n*.wfm = wf_map/\\1.txt\n");
    MountPack("wf_map.dat", 0, {{"wf_map\\packed.txt", "packed"}});
    game.Write("wf_map\\loose.txt", "loose");
    EXPECT_EQ(Load("loose.wfm"), "loose");
    EXPECT_EQ(Load("Packed.WFM"), "packed");
    EXPECT_EQ(Load("wf_map/loose.wfm"), std::nullopt);
}

TEST(WholeFile, NamesReachingOutsideTheDataFolderAreNotReadFromDisk)
{
    TestGame& game = TestGame::Get();
    game.LoadConfig("[PathMap]\n*.esc = ../\\1.txt\n");
    std::string secret = JoinPath(game.ProgramFolder(), "secret.txt");
    ASSERT_TRUE(platform::WriteWholeFile(secret, "secret", 6));
    game.Write("inside.txt", "inside");
    // The data folder's own files are reachable under plain names only.
    EXPECT_EQ(Load("inside.txt"), "inside");
    for (const std::string& name : {std::string("/../secret.txt"), std::string("\\..\\secret.txt"),
                                    std::string("secret.esc"), std::string("/./../secret.txt"),
                                    std::string("//") + secret.substr(1), std::string("/") + secret}) {
        EXPECT_EQ(Load(name), std::nullopt) << name;
    }
}

}  // namespace
