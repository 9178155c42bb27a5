/*
 * Checks how LoadWholeFile and LoadMappedFile find a name: a loose file under the data folder
 * first, then the packs mounted into cFilePack::Instance, with the [PathMap] rules of the loaded
 * configuration turning a name into its target. Load gives the text or nothing, MountPack builds
 * and mounts a pack holding the game's own names, and Slashed writes a name the way scripts do.
 * The last test shows that names leading out of the data folder find nothing.
 */
#include "foundation/whole_file.h"

#include "foundation/buf.h"
#include "test_game.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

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

// Mounts a pack of the game's files (relative name, text).
void MountPack(const std::string& fileName, std::initializer_list<std::pair<const char*, const char*>> files)
{
    TestGame& game = TestGame::Get();
    cPackWriter writer(0);
    for (const auto& [relative, text] : files) {
        std::string name = game.Name(relative);
        // Each entry carries the key that KeyFor gives for its own name.
        writer.AddData(name, Bytes(text), cPackWriter::KeyFor(name));
    }
    game.MountPack(fileName, writer);
}

// The game's name with '/' separators, as scripts write names.
std::string Slashed(const std::string& relative)
{
    std::string name = TestGame::Get().Name(relative);
    std::replace(name.begin(), name.end(), '\\', '/');
    return name;
}

TEST(WholeFile, LooseFileWinsOverThePacksWhichAnswerTheRest)
{
    TestGame& game = TestGame::Get();
    game.LoadConfig("[System]\n");
    MountPack("wf_loose.dat", {{"wf_loose\\a.txt", "pack a"}, {"wf_loose\\b.txt", "pack b"}});
    game.Write("wf_loose\\a.txt", "loose a");
    EXPECT_EQ(Load(Slashed("wf_loose\\a.txt")), "loose a");
    // A name in another case and the literal form both reach the pack entry.
    EXPECT_EQ(Load(Slashed("WF_LOOSE\\B.TXT")), "pack b");
    EXPECT_EQ(Load(game.Literal("wf_loose\\b.txt")), "pack b");
    EXPECT_EQ(Load(Slashed("wf_loose\\c.txt")), std::nullopt);
    cBuf buffer;
    EXPECT_FALSE(LoadWholeFile(buffer, nullptr));
}

TEST(WholeFile, EmptyLooseFileHidesThePackEntryButAFolderDoesNot)
{
    TestGame& game = TestGame::Get();
    game.LoadConfig("[System]\n");
    MountPack("wf_empty.dat", {{"wf_empty\\hidden.txt", "pack"}, {"wf_empty\\dir", "entry"}});
    game.Write("wf_empty\\hidden.txt", "");
    game.Write("wf_empty\\dir\\inside.txt", "x");
    // An empty loose file makes the load fail, rather than giving empty text or falling through to
    // the pack, while a loose folder with the entry's name leaves the pack to answer.
    EXPECT_EQ(Load(Slashed("wf_empty\\hidden.txt")), std::nullopt);
    EXPECT_EQ(Load(Slashed("wf_empty\\dir")), "entry");
}

TEST(WholeFile, RuleTargetIsLookedForLooseAndInPacks)
{
    TestGame& game = TestGame::Get();
    game.LoadConfig("[PathMap]\n*.wfm = " + Slashed("wf_map") + "/\\1.txt\n");
    MountPack("wf_map.dat", {{"wf_map\\packed.txt", "packed"}});
    game.Write("wf_map\\loose.txt", "loose");
    // The rule turns loose.wfm into its target in wf_map, which is found loose; Packed.WFM matches
    // the rule in another case, and its target is found in the pack.
    EXPECT_EQ(Load("loose.wfm"), "loose");
    EXPECT_EQ(Load("Packed.WFM"), "packed");
    // A name that already carries the folder finds nothing.
    EXPECT_EQ(Load(Slashed("wf_map\\loose.wfm")), std::nullopt);
}

TEST(WholeFile, RuleTargetBeginningWithASeparatorIsStillALooseFile)
{
    TestGame& game = TestGame::Get();
    game.LoadConfig("[PathMap]\n*.wfs = /" + Slashed("wf_sep") + "/\\1.txt\n");
    game.Write("wf_sep\\loose.txt", "loose");
    EXPECT_EQ(Load("loose.wfs"), "loose");
    cBuf buffer;
    // A target led by two '\' also reads the loose file, whose five bytes are "loose".
    ASSERT_TRUE(LoadMappedFile(buffer, "", ("\\\\" + game.Name("wf_sep\\loose.txt")).c_str()));
    EXPECT_EQ(buffer.GetSize(), 5u);
}

TEST(WholeFile, NamesReachingOutsideTheDataFolderAreNotReadFromDisk)
{
    TestGame& game = TestGame::Get();
    std::string secret = game.Outside("secret.txt");
    ASSERT_TRUE(platform::WriteWholeFile(secret, "secret", 6));
    std::string up = "../" + game.OutsideName() + "/secret.txt";
    game.LoadConfig("[PathMap]\n*.esc = " + up + "\n");
    game.Write("inside.txt", "inside");
    EXPECT_EQ(Load(Slashed("inside.txt")), "inside");
    // The inside file loads, so each failure comes from where the name leads: up out of the data
    // folder after a leading separator or a "\.\" prefix, through the rule, or by the outside
    // file's absolute path.
    for (const std::string& name : {"/" + up, "\\.\\" + up, std::string("secret.esc"), "//" + secret.substr(1), "/" + secret}) {
        EXPECT_EQ(Load(name), std::nullopt) << name;
    }
}

}  // namespace
