// The save and load screen reached from the running program as a player reaches it: the message
// window's SAVE button and the pop-up menu's load item, with the sample game's screen files.
#include "e2e/game_process.h"
#include "e2e/layout_point.h"
#include "e2e/save_screen_files.h"
#include "game/state_bytes.h"
#include "sample/screens.h"
#include "tools/gamebuilder/standard_interface.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using state_bytes::IntNode;

constexpr int kMenuLoad = 18;  // the pop-up menu's load item

}  // namespace

// Saved at the first message, the game moves on past a global count, then loads that slot from
// the pop-up menu: the count, which no slot holds, is raised again as the game replays from the
// saved message.
TEST(SaveScreen, SavedFromTheMessageWindowAndLoadedFromThePopUpMenu)
{
    gamebuilder::Game game = gamebuilder::MinimalGame();
    game.config.Set("UserFlags", "G1", "count");
    AddSaveScreen(game);
    game.Script("_start.txt",
                ".img0 bg.png\n"
                ".chapter 第一章\n"
                "一つ目の文。\n"
                "\n"
                "?$count = $count + 1\n"
                "二つ目の文。\n"
                "\n");
    GameFolder folder(game);

    const std::string text = "400 520";
    const gamebuilder::Layout save = sample::SaveLayout(true);
    const gamebuilder::Layout load = sample::SaveLayout(false);
    const std::string input =
        "menu " + std::to_string(kMenuLoad) + "\n" +
        "+1500 click " + MiddleOf(gamebuilder::MessageWindowLayout(), "SPOT:SAVE:mask") + "\n" +
        "+1500 click " + MiddleOf(save, "RECT:F0") + "\n" +
        "+1500 click " + MiddleOf(save, "SPOT:EXIT:mask") + "\n" +
        "+1500 click " + text + "\n" +       // on to the count and the second message
        "+1500 click 400 300 right\n" +      // the pop-up menu, answered with its load item
        "+1500 click " + MiddleOf(load, "RECT:F0") + "\n" +
        "+1500 click " + text + "\n" +      // the first message again, then the count
        "+1500 click " + text + "\n";       // past the second message: the script ends
    GameProcess run(folder, input);
    EXPECT_EQ(run.Wait(), 0);

    const std::string slot = folder.Read("save/save000.sav");
    const std::string title = "第一章";
    constexpr size_t kTitleOffset = 8 + 260 * 195 * 3;
    ASSERT_GT(slot.size(), kTitleOffset + 1 + title.size());
    EXPECT_EQ(slot.substr(0, 8), "VeskVosk");
    EXPECT_EQ(slot.substr(kTitleOffset + 1, title.size()), title);
    EXPECT_EQ(folder.Read("save/global.dat"), "BaseData" + IntNode({{"UG001", 2}}));
}
