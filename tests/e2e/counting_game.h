#pragma once
// A game with one global variable, count (UG001), so the end of a run shows which lines ran.
#include "e2e/records.h"
#include "tools/gamebuilder/game_builder.h"

#include <cstdint>
#include <string>

inline gamebuilder::Game CountingGame(const std::string& script)
{
    gamebuilder::Game game;
    game.config.Set("UserFlags", "G1", "count");
    game.Script("_start.txt", script);
    return game;
}

// The global data a run leaves with count at that value.
inline std::string Count(int32_t count)
{
    return kGlobalSignature + state_bytes::IntNode({{"UG001", count}});
}
