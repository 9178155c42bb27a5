#include "game/kernel/kernel_system.h"

#include "foundation/save.h"
#include "foundation/stream.h"
#include "foundation/test_game.h"
#include "game/fresh_game_after.h"
#include "game/kernel/save_file.h"
#include "game/message/msg_test_support.h"
#include "game/said_lines.h"
#include "game/state_bytes.h"
#include "game/test_save_folder.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using state_bytes::IntNode;

const char kDeclarations[] =
    "[UserFlags]\n"
    "G001 = FLAG_A\n"
    "G007 = SCORE\n"
    "L002 = count\n"
    "g003 = lower\n"
    "L004 = MAXV\n"
    "[FileFlags]\n"
    "G010 = EV001\n"
    "L010 = EV001\n"
    "L011 = BG01\n"
    "[Const]\n"
    "MAXV = 42\n";

// Every global the declarations name, at 0.
const std::string kZeroGlobals = "BaseData" + IntNode({{"FG010", 0}, {"UG001", 0}, {"UG007", 0}});

class KernelSystemTest : public ::testing::Test {
protected:
    KernelSystemTest()
    {
        // Values outlive configuration loads, so each test starts from a file of zeros.
        WriteGlobalData(kZeroGlobals);
        TestGame::Get().LoadConfig(kDeclarations);
        system->Reset("");
        DeleteGlobalData();
    }

    void WriteGlobalData(const std::string& bytes)
    {
        std::filesystem::create_directories(folder.Utf8("save"));
        folder.WriteUtf8("save/global.dat", bytes);
    }
    void DeleteGlobalData() { std::filesystem::remove(folder.Utf8("save/global.dat")); }
    bool HasGlobalData() const { return std::filesystem::exists(folder.Utf8("save/global.dat")); }
    std::string GlobalData() const { return folder.ReadUtf8("save/global.dat"); }

    // The value of name, or "undeclared".
    std::string Read(const char* name)
    {
        int value = -1;
        return system->GetValue(name, value) ? std::to_string(value) : "undeclared";
    }

    TempFolder folder;
    TestSaveFolder saves{folder.Engine("save")};
    FreshGameAfter freshGame;
    cKernelSystem* const system = cKernelSystem::Instance();
};

}  // namespace

TEST_F(KernelSystemTest, NamesReadAsTheirDeclarationsSay)
{
    const std::pair<const char*, const char*> cases[] = {
        {"$FLAG_A", "0"},          {"count", "0"},           {"FLAG_A", "undeclared"},
        {"$count", "undeclared"},  {"lower", "undeclared"},  {"$lower", "undeclared"},
        {"MAXV", "42"},            {"$EV001", "0"},          {"EV001", "0"},
        {"$BG01", "undeclared"},   {"$flag_a", "0"},         {"nothing", "undeclared"},
    };
    for (const auto& [name, value] : cases) {
        EXPECT_EQ(Read(name), value) << name;
    }
}

TEST_F(KernelSystemTest, OnlyVariablesCanBeAssigned)
{
    EXPECT_TRUE(system->SetValue("count", 3));
    EXPECT_TRUE(system->SetValue("$SCORE", 4));
    EXPECT_FALSE(system->SetValue("MAXV", 1));     // a constant, also declared as a local
    EXPECT_FALSE(system->SetValue("$EV001", 1));   // a file flag
    EXPECT_FALSE(system->SetValue("BG01", 1));     // a file flag
    EXPECT_FALSE(system->SetValue("SCORE", 1));    // global without "$"
    EXPECT_FALSE(system->SetValue("$count", 1));   // local with "$"
    EXPECT_EQ(Read("count"), "3");
    EXPECT_EQ(Read("$SCORE"), "4");
    EXPECT_EQ(Read("MAXV"), "42");
    EXPECT_EQ(Read("$EV001"), "0");
}

// Changes wait for the next save, which writes them all at once and only when there are any.
TEST_F(KernelSystemTest, GlobalChangesAreWrittenTogetherAtTheNextSave)
{
    for (int i = 1; i <= 5; ++i) {
        ASSERT_TRUE(system->SetValue("$FLAG_A", i));
    }
    ASSERT_TRUE(system->SetValue("$SCORE", -2));
    ASSERT_TRUE(system->MarkSeen("EV001"));
    EXPECT_FALSE(HasGlobalData());
    system->SaveGlobal();
    const std::string expected = "BaseData" + IntNode({{"FG010", 1}, {"UG001", 5}, {"UG007", -2}});
    EXPECT_EQ(GlobalData(), expected);
    DeleteGlobalData();
    system->SaveGlobal();
    EXPECT_FALSE(HasGlobalData());
}

// Changes not written yet are written under the declarations they were made under, before the
// file is read back.
TEST_F(KernelSystemTest, AConfigurationLoadKeepsChangesNotWrittenYet)
{
    ASSERT_TRUE(system->SetValue("$SCORE", 9));
    TestGame::Get().LoadConfig(kDeclarations);
    EXPECT_EQ(Read("$SCORE"), "9");
    EXPECT_EQ(GlobalData(), "BaseData" + IntNode({{"FG010", 0}, {"UG001", 0}, {"UG007", 9}}));
}

TEST_F(KernelSystemTest, ThreeDigitsAtLeastNameTheNumbers)
{
    WriteGlobalData(kZeroGlobals);
    TestGame::Get().LoadConfig("[UserFlags]\nG7 = SEVEN\nG1000 = THOUSAND\n");
    ASSERT_TRUE(system->SetValue("$SEVEN", 1));
    system->SaveGlobal();
    EXPECT_EQ(GlobalData(), "BaseData" + IntNode({{"UG007", 1}, {"UG1000", 0}}));
}

TEST_F(KernelSystemTest, LocalValuesAndUnchangedGlobalsWriteNothing)
{
    ASSERT_TRUE(system->SetValue("count", 3));
    ASSERT_TRUE(system->MarkSeen("BG01"));
    system->SaveGlobal();
    EXPECT_FALSE(HasGlobalData());
    ASSERT_TRUE(system->SetValue("$FLAG_A", 0));
    ASSERT_TRUE(system->MarkSeen("UNDECLARED"));
    system->SaveGlobal();
    EXPECT_FALSE(HasGlobalData());
    ASSERT_TRUE(system->SetValue("$FLAG_A", 1));
    ASSERT_TRUE(system->MarkSeen("EV001"));
    system->SaveGlobal();
    DeleteGlobalData();
    ASSERT_TRUE(system->SetValue("$FLAG_A", 1));
    ASSERT_TRUE(system->MarkSeen("EV001"));
    system->SaveGlobal();
    EXPECT_FALSE(HasGlobalData());
}

TEST_F(KernelSystemTest, GlobalValuesAreReadBackAfterEachConfigurationLoad)
{
    WriteGlobalData("BaseData" + IntNode({{"FG010", 1}, {"UG001", 9}, {"UG007", 70000}}));
    TestGame::Get().LoadConfig(kDeclarations);
    EXPECT_EQ(Read("$FLAG_A"), "9");
    EXPECT_EQ(Read("$SCORE"), "70000");
    EXPECT_EQ(Read("$EV001"), "1");
    EXPECT_EQ(Read("EV001"), "0");  // the local flag of the same name is not global data
}

TEST_F(KernelSystemTest, AForeignOrMissingFileChangesNothing)
{
    ASSERT_TRUE(system->SetValue("$FLAG_A", 3));
    for (const std::string& bytes : {std::string("BaseDat"), "OtherDat" + IntNode({{"UG001", 9}})}) {
        WriteGlobalData(bytes);
        TestGame::Get().LoadConfig(kDeclarations);
        EXPECT_EQ(Read("$FLAG_A"), "3");
    }
    DeleteGlobalData();
    TestGame::Get().LoadConfig(kDeclarations);
    EXPECT_EQ(Read("$FLAG_A"), "3");
}

TEST_F(KernelSystemTest, ADamagedFileKeepsWhatItHoldsAndZeroesNothingItLost)
{
    ASSERT_TRUE(system->SetValue("$SCORE", 4));
    system->SaveGlobal();
    // Three entries announced; the third breaks off inside its value.
    std::string node = IntNode({{"FG010", 1}, {"UG001", 7}, {"UG007", 8}});
    WriteGlobalData("BaseData" + node.substr(0, node.size() - 10));
    TestGame::Get().LoadConfig(kDeclarations);
    EXPECT_EQ(Read("$EV001"), "1");
    EXPECT_EQ(Read("$FLAG_A"), "7");
    EXPECT_EQ(Read("$SCORE"), "4");
    ASSERT_TRUE(system->SetValue("$FLAG_A", 6));
    system->SaveGlobal();
    EXPECT_EQ(GlobalData(), "BaseData" + IntNode({{"FG010", 1}, {"UG001", 6}, {"UG007", 4}}));
}

// The changes a failed write could not keep are written by the next save.
TEST_F(KernelSystemTest, AFailedWriteKeepsThePreviousFile)
{
    ASSERT_TRUE(system->SetValue("$FLAG_A", 1));
    system->SaveGlobal();
    const std::string before = GlobalData();
    {
        FileSizeLimit limit(8);
        ASSERT_TRUE(system->SetValue("$FLAG_A", 2));
        system->SaveGlobal();
    }
    EXPECT_EQ(GlobalData(), before);
    EXPECT_EQ(CountEntries(folder.Utf8("save")), 1);
    system->SaveGlobal();
    EXPECT_EQ(GlobalData(), "BaseData" + IntNode({{"FG010", 0}, {"UG001", 2}, {"UG007", 0}}));
}

// A failed write is told once, and told again only once a write has succeeded since: the next
// attempts of the same failure say nothing more, and a later failure is not lost.
TEST_F(KernelSystemTest, AFailedWriteIsToldOnceUntilAWriteSucceeds)
{
    const std::string path = folder.Utf8("save/global.dat");
    const std::string told = UnwrittenLine("the global data", path);
    const auto save = [&] { return SaidWhile([&] { system->SaveGlobal(); }); };
    // A folder in the file's place.
    ASSERT_TRUE(std::filesystem::create_directories(path));
    ASSERT_TRUE(system->SetValue("$FLAG_A", 1));
    EXPECT_EQ(save(), told);
    EXPECT_EQ(save(), "");
    std::filesystem::remove(path);
    EXPECT_EQ(save(), "");
    EXPECT_EQ(GlobalData(), "BaseData" + IntNode({{"FG010", 0}, {"UG001", 1}, {"UG007", 0}}));

    std::filesystem::remove(path);
    ASSERT_TRUE(std::filesystem::create_directories(path));
    ASSERT_TRUE(system->SetValue("$FLAG_A", 2));
    EXPECT_EQ(save(), told);
    std::filesystem::remove(path);
    EXPECT_EQ(save(), "");
}

TEST_F(KernelSystemTest, SeenMarksSetTheGlobalAndTheLocalFlag)
{
    ASSERT_TRUE(system->MarkSeen("EV001"));
    EXPECT_EQ(Read("$EV001"), "1");
    EXPECT_EQ(Read("EV001"), "1");
    EXPECT_TRUE(system->MarkSeen("BG01"));
    EXPECT_EQ(Read("BG01"), "1");
}

TEST_F(KernelSystemTest, ASlotKeepsTheChapterAndTheLocalValues)
{
    ASSERT_TRUE(system->SetChapter("第一話 出会い"));
    ASSERT_TRUE(system->SetValue("count", 12));
    ASSERT_TRUE(system->MarkSeen("BG01"));
    ASSERT_TRUE(system->SetValue("$FLAG_A", 5));
    cSave node;
    system->Serialize(node, false);
    const cSave::cData& data = node.GetData();
    EXPECT_EQ(data.GetString("Chapter"), "第一話 出会い");
    // One entry per local name: MAXV is a constant first but also a local variable.
    EXPECT_EQ(data.ints, (std::map<std::string, int32_t>{{"FL010", 0}, {"FL011", 1}, {"UL002", 12}, {"UL004", 0}}));

    ASSERT_TRUE(system->Reset(""));
    EXPECT_EQ(system->GetChapter(), "");
    EXPECT_EQ(Read("count"), "0");
    EXPECT_EQ(Read("BG01"), "0");
    EXPECT_EQ(Read("$FLAG_A"), "5");

    node.GetData().ints.erase("FL011");
    node.SetLoading(true);
    system->Serialize(node, true);
    EXPECT_EQ(system->GetChapter(), "第一話 出会い");
    EXPECT_EQ(Read("count"), "12");
    EXPECT_EQ(Read("BG01"), "0");
}

// A new game state takes the old game's last message with it: its window's text is cleared, so a
// choice asked next stands over an empty window, and a redraw brings nothing of it back.
TEST_F(KernelSystemTest, AResetTakesTheLastMessageWithIt)
{
    StandInMsgBox box;
    cMsg::Instance()->SetMessage("名前", "最後の文。", "", false);
    box.calls.clear();
    EXPECT_TRUE(system->Reset(""));
    EXPECT_EQ(box.Only("clear"), std::vector<std::string>{"clear"});
    EXPECT_EQ(Redrawn(box), (std::vector<std::string>{"name ", "draw"}));
}

TEST_F(KernelSystemTest, ChapterTakesTheWholeArgumentAndAnEmptyOneClearsIt)
{
    ASSERT_TRUE(system->SetChapter("  two  words "));
    EXPECT_EQ(system->GetChapter(), "  two  words ");
    ASSERT_TRUE(system->SetChapter(""));
    EXPECT_EQ(system->GetChapter(), "");
    EXPECT_TRUE(system->SetMode("anything"));
}

TEST_F(KernelSystemTest, TheSaveFolderIsMadeWhenMissing)
{
    std::filesystem::remove_all(folder.Utf8("save"));
    ASSERT_TRUE(system->SetValue("$FLAG_A", 1));
    system->SaveGlobal();
    EXPECT_TRUE(HasGlobalData());
}

// 4096 global numbers, one more than the file's node holds: the configuration is reported once on
// standard error, and the file keeps all but the last key in byte order ("UG999").
TEST_F(KernelSystemTest, GlobalsBeyondWhatTheFileHoldsAreReportedAndTheRestKept)
{
    std::string declarations = "[UserFlags]\n";
    for (int n = 1; n <= 4096; ++n) {
        declarations += "G" + std::to_string(n) + " = N" + std::to_string(n) + "\n";
    }
    testing::internal::CaptureStderr();
    TestGame::Get().LoadConfig(declarations);
    TestGame::Get().LoadConfig(declarations);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("4096 global values"), std::string::npos) << said;
    EXPECT_NE(said.find("UG999"), std::string::npos) << said;
    EXPECT_EQ(said.find('\n'), said.size() - 1) << said;

    ASSERT_TRUE(system->SetValue("$N1", 1));
    ASSERT_TRUE(system->SetValue("$N4096", 2));
    ASSERT_TRUE(system->SetValue("$N999", 3));
    system->SaveGlobal();
    cStream bytes;
    ASSERT_TRUE(ReadSaveFile(GetSaveFilePath("global.dat"), bytes));
    char signature[8];
    ASSERT_TRUE(bytes.Read(signature, sizeof signature));
    cSave root;
    ASSERT_TRUE(root.Load(bytes));
    EXPECT_EQ(root.GetData().ints.size(), 4095u);
    EXPECT_EQ(root.GetData().GetInt("UG001"), 1);
    EXPECT_EQ(root.GetData().GetInt("UG4096"), 2);
    EXPECT_EQ(root.GetData().ints.count("UG999"), 0u);
}
