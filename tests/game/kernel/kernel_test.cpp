/*
 * Checks the kernel's command routing, choice filtering, selection, expression evaluation and
 * seen-marks against a small configuration loaded before each test. The fixture loads that
 * configuration, resets the kernel system, and hands each test the cKernel singleton. Values set
 * through the kernel are read back through cKernelSystem, so each test covers both sides. Flag
 * records a failure naming the flag when a lookup fails.
 */
#include "game/kernel/kernel.h"

#include "foundation/test_game.h"
#include "game/fresh_game_after.h"
#include "game/kernel/kernel_system.h"
#include "game/test_save_folder.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class KernelTest : public ::testing::Test {
protected:
    KernelTest()
    {
        // The tests rely on these declarations: "x" is the only user value, and EV001, BGM012 and
        // BG01 are the names that MarkSeen can set.
        TestGame::Get().LoadConfig("[UserFlags]\nL001 = x\n[FileFlags]\nG001 = EV001\nG002 = BGM012\nL003 = BG01\n");
        // The system is reset after the configuration is loaded, so each test starts from the same
        // state.
        cKernelSystem::Instance()->Reset("");
    }

    int Flag(const char* name)
    {
        // The value stays -1 when the lookup fails, and a seen-mark never sets -1.
        int value = -1;
        EXPECT_TRUE(cKernelSystem::Instance()->GetValue(name, value)) << name;
        return value;
    }

    TempFolder folder;
    // It is built from folder, so it must be declared after folder.
    TestSaveFolder saves{folder.Engine("save")};
    FreshGameAfter freshGame;
    cKernel* const kernel = cKernel::Instance();
};

}  // namespace

TEST_F(KernelTest, WordsRouteIgnoringCaseAndOnlyImgTakesANumber)
{
    for (const char* word : {"chapter", "Chapter", "CHAPTER"}) {
        ASSERT_TRUE(kernel->Command(word, word));
        EXPECT_EQ(cKernelSystem::Instance()->GetChapter(), word);
    }
    // Only whole words match, in any letter case: a trailing digit, an empty word or a word of
    // digits alone is refused.
    const std::pair<const char*, bool> cases[] = {
        {"chapterX", false}, {"mode", true}, {"MoDe", true}, {"reset", true}, {"bgm", true},
        {"ENV", true},       {"se", true},   {"se2", false}, {"bgm1", false}, {"unknown", false},
        {"", false},         {"2", false},
    };
    for (const auto& [word, routed] : cases) {
        EXPECT_EQ(kernel->Command(word, ""), routed) << word;
    }
    // "reset" ran among the cases and cleared the chapter set in the loop above.
    EXPECT_EQ(cKernelSystem::Instance()->GetChapter(), "");  // "reset" cleared it
}

TEST_F(KernelTest, ChoicesKeepTheirPositionAsTheirNumber)
{
    const std::vector<std::string> lines = {"A", "B x>1", "C", "D\tx = 0"};
    ASSERT_TRUE(kernel->SetValue("x", 0));
    // With x = 0, "B x>1" is dropped, and the rest keep their list positions (1, 3, 4). D's
    // condition after the tab is removed from the text that is offered.
    EXPECT_EQ(OfferedChoices(lines), (std::vector<std::string>{"A\t1", "C\t3", "D\t4"}));
    ASSERT_TRUE(kernel->SetValue("x", 2));
    EXPECT_EQ(OfferedChoices(lines), (std::vector<std::string>{"A\t1", "B\t2", "C\t3"}));
    // A condition on an undeclared name drops the choice.
    EXPECT_EQ(OfferedChoices({"A undeclared"}), std::vector<std::string>{});
}

TEST_F(KernelTest, AnEmptyChoiceIsNoChoiceAndAnUnknownKindCannotBeOffered)
{
    // An empty list gives 0 whatever the kind; only a non-empty list with an unknown kind gives
    // -1.
    EXPECT_EQ(kernel->Select({}, ""), 0);
    EXPECT_EQ(kernel->Select({}, "WRONG"), 0);
    EXPECT_EQ(kernel->Select({"A"}, "WRONG"), -1);
}

TEST_F(KernelTest, ExpressionsThatCannotBeEvaluatedCountAsZero)
{
    ASSERT_TRUE(kernel->SetValue("x", 5));
    EXPECT_EQ(kernel->Evaluate("x * 2 + 1"), 11);
    // EV001 has not been marked seen yet, so it counts as 0 and the sum is 3.
    EXPECT_EQ(kernel->Evaluate("$EV001 + 3"), 3);
    EXPECT_EQ(kernel->Evaluate("1 +"), 0);
    EXPECT_EQ(kernel->Evaluate("undeclared + 1"), 0);
    EXPECT_EQ(kernel->Evaluate(""), 0);
    EXPECT_FALSE(kernel->SetValue("undeclared", 1));
}

TEST_F(KernelTest, SeenMarksNameTheFileWithoutFolderOrExtension)
{
    // The folder, of either slash kind, and the extension are stripped before the name is matched.
    kernel->MarkSeen("img/ev/EV001.png");
    EXPECT_EQ(Flag("$EV001"), 1);
    kernel->MarkSeen("BGM012");
    EXPECT_EQ(Flag("$BGM012"), 1);
    kernel->MarkSeen("bg\\BG01.ogg");
    EXPECT_EQ(Flag("BG01"), 1);
}
