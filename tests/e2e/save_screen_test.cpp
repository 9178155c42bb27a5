// The save and load screen reached from the running program as a player reaches it: the message
// window's SAVE button and the pop-up menu's load item, with the sample game's screen files.
#include "e2e/game_process.h"
#include "e2e/layout_point.h"
#include "e2e/save_screen_files.h"
#include "game/state_bytes.h"
#include "sample/screens.h"
#include "shift_jis_names.h"
#include "test_bound.h"
#include "tools/gamebuilder/standard_interface.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using state_bytes::IntNode;

constexpr int kMenuLoad = 18;  // the pop-up menu's load item

// Saved in slot 00 at the first message, the game moves on past the count, then loads from the
// pop-up menu. With a file named, the saved game is also exported to it through the save screen's
// file slot, and the load imports that file instead of reading the slot.
std::string SaveMoveOnAndLoad(const std::string& exported = {})
{
    const gamebuilder::Layout save = sample::SaveLayout(true);
    const gamebuilder::Layout load = sample::SaveLayout(false);
    const std::string text = "400 520";  // a click on the message goes on
    const bool file = !exported.empty();
    std::string input = "menu " + std::to_string(kMenuLoad) + "\n";
    if (file) {
        input += "file " + exported + "\nfile " + exported + "\n";  // the export's answer, then the import's
    }
    input += "+1500 click " + MiddleOf(gamebuilder::MessageWindowLayout(), "SPOT:SAVE:mask") + "\n" +
             "+1500 click " + MiddleOf(save, "RECT:F0") + "\n";
    if (file) {
        input += "+1500 click " + MiddleOf(save, "RECT:EX") + "\n";
    }
    return input + "+1500 click " + MiddleOf(save, "SPOT:EXIT:mask") + "\n" +
           "+1500 click " + text + "\n" +       // on to the count and the second message
           "+1500 click 400 300 right\n" +      // the pop-up menu, answered with its load item
           "+1500 click " + MiddleOf(load, file ? "RECT:EX" : "RECT:F0") + "\n" +
           "+1500 click " + text + "\n" +       // the first message again, then the count
           "+1500 click " + text + "\n";        // past the second message: the script ends
}

// A slot file of the game: its signature and the chapter title.
void ExpectSlot(const std::string& slot, const std::string& what)
{
    const std::string title = "第一章";
    constexpr size_t kTitleOffset = 8 + 260 * 195 * 3;
    ASSERT_GT(slot.size(), kTitleOffset + 1 + title.size()) << what;
    EXPECT_EQ(slot.substr(0, 8), "VeskVosk") << what;
    EXPECT_EQ(slot.substr(kTitleOffset + 1, title.size()), title) << what;
}

}  // namespace

// The tests' bound: a run of SaveMoveOnAndLoad is a quarter of a minute of paced input, and a whole
// test takes about seventeen seconds on a fast machine, four times as long on a small one.
constexpr int kBoundSeconds = 300;

// Saved at the first message, the game moves on past a global count, then loads that slot from
// the pop-up menu: the count, which no slot holds, is raised again as the game replays from the
// saved message.
TEST(SaveScreen, SavedFromTheMessageWindowAndLoadedFromThePopUpMenu)
{
    SetTestBound(kBoundSeconds);
    GameFolder folder(SaveScreenGame());
    GameProcess run(folder, SaveMoveOnAndLoad());
    EXPECT_EQ(run.Wait(), 0);

    ExpectSlot(folder.Read("save/save000.sav"), "slot 00");
    EXPECT_EQ(folder.Read("save/global.dat"), "BaseData" + IntNode({{"UG001", 2}}));
}

// A game unpacked into a folder named in Shift-JIS bytes, not UTF-8, whatever their trail bytes:
// it starts, saves in a slot, exports that game to a file beside it through the file dialog,
// moves on, and imports the file again, which replays from the saved message. Every file is
// written into that folder, under the bytes of its name.
class SaveScreenInAFolderNamedInShiftJis : public testing::TestWithParam<ShiftJisName> {};

TEST_P(SaveScreenInAFolderNamedInShiftJis, SavesExportsAndImports)
{
    SetTestBound(kBoundSeconds);
    GameFolder folder(SaveScreenGame(), GetParam().bytes);
    GameProcess run(folder, SaveMoveOnAndLoad(folder.Path("書き出し.sav")));
    EXPECT_EQ(run.Wait(), 0) << run.ErrorOutput();

    ExpectSlot(folder.Read("save/save000.sav"), "slot 00");
    ExpectSlot(folder.Read("書き出し.sav"), "the exported file");
    // The count was raised once before the import and once after it.
    EXPECT_EQ(folder.Read("save/global.dat"), "BaseData" + IntNode({{"UG001", 2}}));
    EXPECT_TRUE(folder.Exists("save/readed.dat"));
    EXPECT_EQ(run.ErrorOutput(), "");
    EXPECT_EQ(SortedNames(folder.Parent()), std::vector<std::string>{GetParam().bytes}) << "written elsewhere";
}

INSTANTIATE_TEST_SUITE_P(Names, SaveScreenInAFolderNamedInShiftJis, testing::ValuesIn(kShiftJisNames),
                         ShiftJisLabel());
