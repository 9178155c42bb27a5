// The program waiting for the player and answering him: a message stands until a click, a choice
// gives the script the row clicked, and the in-game keys work while the game waits.
#include "e2e/game_process.h"
#include "e2e/records.h"
#include "tools/gamebuilder/standard_interface.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using state_bytes::IntNode;

// The player quick-saves while the message waits, then clicks the second row of the choice, each
// click once the program has taken the one before, until the program ends: the first clicks
// finish and leave the message, the next one chooses.
TEST(Player, MessageWaitsAndTheChoiceAnswersWithTheRowClicked)
{
    gamebuilder::Game game;
    gamebuilder::AddStandardInterface(game);
    game.config.Set("UserFlags", "G1", "count");
    game.Script("_start.txt",
                ".chapter 一\n"
                "はい。\n"
                "\n"
                ".SELECT\n"
                "一\n"
                "二\n"
                ".CASE 1\n"
                "?$count = 1\n"
                ".CASE 2\n"
                "?$count = 2\n"
                ".END\n");
    const gamebuilder::Layout choices = gamebuilder::ChoiceBoxLayout();
    const gamebuilder::TitledPicture* rows = nullptr;
    for (const gamebuilder::TitledPicture& frame : choices.Frames()) {
        if (frame.title == "RECT:TEXT2") {
            rows = &frame;
        }
    }
    ASSERT_NE(rows, nullptr);
    const std::string secondRow =
        std::to_string(rows->x + rows->picture.Width() / 2) + " " + std::to_string(rows->y + rows->picture.Height() * 3 / 4);
    GameFolder folder(game);
    std::string input = "await poll 2\n0 key Insert shift\n+300 move " + secondRow + "\n";
    for (int click = 0; click < 8; ++click) {
        input += "+300 click " + secondRow + "\n";
    }
    GameProcess run(folder, input);
    EXPECT_EQ(run.Wait(), 0);
    EXPECT_TRUE(folder.Exists("save/quick1.sav")) << "quick-saved while the message waited";
    EXPECT_EQ(folder.Read("save/global.dat"), kGlobalSignature + IntNode({{"UG001", 2}}));
}

}  // namespace
