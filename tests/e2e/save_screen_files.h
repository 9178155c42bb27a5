#pragma once
// The save and load screen's files for a game of a test's own: the sample game's layouts and
// digits, and a plain badge for the slot saved last.
#include "sample/screens.h"
#include "tools/gamebuilder/game_builder.h"

inline void AddSaveScreen(gamebuilder::Game& game)
{
    game.Image("sys_if_save.mng", sample::SaveLayout(true));
    game.Image("sys_if_load.mng", sample::SaveLayout(false));
    game.Image("sys_if_save_num.mng", sample::SaveDigits());
    game.Image("sys_if_save_new.png", fixtures::Picture(40, 24, fixtures::Colour{220, 60, 50}));
}
