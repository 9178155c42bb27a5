#pragma once
// The save and load screen's files for a game of a test's own: the sample game's layouts and
// digits, and a plain badge for the slot saved last.
#include "sample/screens.h"
#include "tools/gamebuilder/game_builder.h"
#include "tools/gamebuilder/standard_interface.h"

inline void AddSaveScreen(gamebuilder::Game& game)
{
    game.Image("sys_if_save.mng", sample::SaveLayout(true));
    game.Image("sys_if_load.mng", sample::SaveLayout(false));
    game.Image("sys_if_save_num.mng", sample::SaveDigits());
    game.Image("sys_if_save_new.png", fixtures::Picture(40, 24, fixtures::Colour{220, 60, 50}));
}

// The minimal game with the sample game's save and load screens, a chapter title and a global
// count that the second message raises.
inline gamebuilder::Game SaveScreenGame()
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
    return game;
}
